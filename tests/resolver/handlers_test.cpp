// The main window's handlers in the real window, offscreen, against a fake
// resolver on loopback: what a press on "解析" shows and sends, the clear
// button, and copying a row's address with a double click.
#include "resolver/handlers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <string>
#include <vector>

#include "platform/clipboard/clipboard.h"
#include "platform/framework/window_framework.h"
#include "platform/skin/commands.h"
#include "platform/skin/gbk.h"
#include "platform/skin/kit.h"
#include "resolver/main_window.h"
#include "resolver/program.h"
#include "resources/window_template_data.h"
#include "tests/platform/skin/input.h"
#include "tests/support/loopback_server.h"

namespace {

using main_window::clear_button;
using main_window::information_box;
using main_window::link_box;
using main_window::list;
using main_window::resolve_button;
using main_window::status_label;

// Texts in GBK.
const char name_label[] = "\xce\xc4\xbc\xfe\xc3\xfb\xb3\xc6\xa3\xba";  // 文件名称：
const char size_label[] = "\xce\xc4\xbc\xfe\xb4\xf3\xd0\xa1\xa3\xba";  // 文件大小：
const char md5_label[] = "MD5\xa3\xba";                                // MD5：
// The texts a row's second cell holds after a press: one for a reply, one when the resolver cannot
// be reached.
const char finished[] = "\xbd\xe2\xce\xf6\xcd\xea\xb1\xcf\xa3\xa1";    // 解析完毕！
const char failed[] = "\xbd\xe2\xce\xf6\xca\xa7\xb0\xdc\xa3\xa1";      // 解析失败！
const char copied[] =  // 地址已复制至剪辑版！
    "\xb5\xd8\xd6\xb7\xd2\xd1\xb8\xb4\xd6\xc6\xd6\xc1\xbc\xf4\xbc\xad\xb0\xe6\xa3\xa1";
const char not_copied[] =
    "\xb5\xd8\xd6\xb7\xb8\xb4\xd6\xc6\xca\xa7\xb0\xdc\xa3\xa1";  // 地址复制失败！
// The status label's first text, which SetUp puts back before each test.
const char start_status[] =                                      // 双击复制下载地址！
    "\xCB\xAB\xBB\xF7\xB8\xB4\xD6\xC6\xCF\xC2\xD4\xD8\xB5\xD8\xD6\xB7\xA3\xA1";

std::string http_reply(std::string_view body, std::string_view content_type = "text/plain") {
  // Content-Length counts body.size() in bytes, so multi-byte UTF-8 and GBK bodies are announced
  // with their full length.
  return "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(content_type) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         std::string(body);
}

std::string information(std::string_view name, std::string_view size, std::string_view md5) {
  // Every line ends in CRLF and the size gets an "M" after it: information("a", "1", "x") gives
  // the name label, "a", CRLF, the size label, "1M", CRLF, the MD5 label, "x", CRLF.
  return std::string(name_label) + std::string(name) + "\r\n" + size_label + std::string(size) +
         "M\r\n" + md5_label + std::string(md5) + "\r\n";
}

// The request line the resolver received.
std::string request_line(const std::string& request) {
  // Without a CRLF, find gives npos and the whole request comes back.
  return request.substr(0, request.find("\r\n"));
}

// The main window, made from the built-in layout with the real handlers, once
// for the whole suite (the run's QApplication comes from the widget tests'
// main); each test starts from an empty list and empty boxes.
class Handlers : public testing::Test {
 protected:
  // Runs once for the suite, so every test shares one window and one list, and SetUp has to undo
  // what earlier tests changed.
  static void SetUpTestSuite() {
    register_main_window_handlers();
    framework::initialise(window_template_data());
    framework::load_window(main_window_id);
  }

  static void TearDownTestSuite() {
    // The windows go before end_kit, the same order KitWindow's TearDown keeps.
    for (QWidget* window : QApplication::topLevelWidgets()) delete window;
    skin::end_kit();
  }

  void SetUp() override {
    // Clearing empties the rows and the information box but leaves the link box and the status
    // label, so those two are reset here.
    on_clear_clicked();
    skin::set_control_text(link_box, "");
    skin::set_control_text(status_label, start_status);
  }

  // Types `link` into the link box and presses "解析" against `server`.
  void resolve(const CannedServer& server, std::string_view link) {
    // Pointing the endpoint at this server before each press sends every request to it.
    resolver_endpoint = server.url("");
    skin::set_control_text(link_box, link);
    input::click(skin::find_control(resolve_button), QPoint(39, 17));
  }

  // Double-clicks the middle of `row`'s first cell.
  void double_click_row(int row) {
    // Assumes a 30-pixel title bar and 40-pixel rows: row 1 gives y = 50 and row 2 gives y = 90.
    input::double_click(skin::find_control(list), QPoint(100, 30 + 40 * (row - 1) + 20));
  }
};

TEST_F(Handlers, CreatedWindowHasTheTwoColumnsAndNoRows) {
  EXPECT_EQ(
      skin::listbox_get_cell_text(list, 0, 1),
      "\xd2\xd1\xbd\xe2\xce\xf6\xb5\xc4\xcf\xc2\xd4\xd8\xb5\xd8\xd6\xb7");  // 已解析的下载地址
  EXPECT_EQ(skin::listbox_get_cell_text(list, 0, 2),
            "\xbd\xe2\xce\xf6\xd7\xb4\xcc\xac");  // 解析状态
  // Column 3 reads as empty, so the list has just the two columns.
  EXPECT_EQ(skin::listbox_get_cell_text(list, 0, 3), "");
  EXPECT_EQ(skin::listbox_current_row(list), 0);
  EXPECT_EQ(skin::listbox_insert_row(list), 1);
}

TEST_F(Handlers, ResolveShowsTheFieldsOfAUtf8ReplyAndAddsARow) {
  // 测试.zip in UTF-8, with the reply's fields in an unusual order.
  CannedServer server(
      {{http_reply("{\"download\": \"http://d.example.com/a?b=1\", "
                   "\"md5\": \"9e1c\", \"size\": \"123456789\", "
                   "\"name\": \"\xe6\xb5\x8b\xe8\xaf\x95.zip\"}",
                   "application/json; charset=utf-8")}});
  resolve(server, "https://pan.baidu.com/s/1abc");

  EXPECT_EQ(skin::control_text(information_box),
            information("\xb2\xe2\xca\xd4.zip", "117.738", "9e1c"));  // 测试.zip in GBK
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 1), "http://d.example.com/a?b=1");
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 2), finished);
  EXPECT_EQ(resolved_row, 1);
  ASSERT_EQ(server.requests().size(), 1u);
  // The link is percent-encoded as one query value, ':' and '/' included.
  EXPECT_EQ(request_line(server.requests()[0]),
            "GET /baidu/?url=https%3A%2F%2Fpan.baidu.com%2Fs%2F1abc HTTP/1.1");
}

TEST_F(Handlers, LinkReachesTheResolverExactlyAsTyped) {
  const struct {
    std::string link;
    std::string query;
  } cases[] = {
      // Spaces around it, '&', '#', '%', '+' and the GBK character 中.
      {" a&b=c#d%e+f \xd6\xd0 ", "%20a%26b%3Dc%23d%25e%2Bf%20%D6%D0%20"},
      {std::string("ab\0cd", 5), "ab"},  // a Text ends at its first zero byte
  };
  CannedServer server({{http_reply("")}});
  std::size_t requests = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    resolve(server, c.link);
    ASSERT_EQ(server.requests().size(), ++requests);
    // Letters stay and every other byte is encoded, the GBK bytes and the outer spaces included,
    // with nothing trimmed.
    EXPECT_EQ(request_line(server.requests().back()), "GET /baidu/?url=" + c.query + " HTTP/1.1");
  }
}

// Traced: 65536 is 0.0625 MiB and rounds up to 0.063; 525 is about 0.0005007 and rounds to 0.001,
// while 524, about 0.0004997, gives 0; 1 and 1.5 show trailing zeros dropped; an empty, unquoted
// or missing size gives 0, and the upper-case key is still found.
TEST_F(Handlers, SizeLineIsInMegabytesRoundedHalfUp) {
  const struct {
    std::string size_field;
    std::string shown;
  } cases[] = {
      {"\"size\": \"1048576\"", "1"},
      {"\"size\": \"1572864\"", "1.5"},
      {"\"size\": \"123456789\"", "117.738"},
      {"\"size\": \"65536\"", "0.063"},
      {"\"size\": \"525\"", "0.001"},
      {"\"size\": \"524\"", "0"},
      {"\"size\": \"\"", "0"},
      {"\"size\": 1048576", "0"},  // a bare number is not found
      {"\"SIZE\": \"2097152\"", "2"},
      {"", "0"},
  };
  std::vector<CannedReply> replies;
  // One reply per case, taken in turn by the presses below.
  for (const auto& c : cases) replies.push_back({http_reply("{" + c.size_field + "}")});
  CannedServer server(replies);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size_field);
    resolve(server, "x");
    EXPECT_EQ(skin::control_text(information_box), information("", c.shown, ""));
  }
}

// Traced: the key is matched inside "filename" before "name", keys match in any case, and a value
// stops at its next quote with backslashes kept, so a\"b gives a\; with no space after the colons
// neither field is found.
TEST_F(Handlers, FieldsAreCutByTheirFirstMarkerWithoutDecoding) {
  const struct {
    std::string reply;
    std::string name;
    std::string download;
  } cases[] = {
      {"{\"filename\": \"x.rar\", \"name\": \"y.rar\", \"download\": \"u\"}", "x.rar", "u"},
      {"{\"NAME\": \"Q\", \"Download\": \"http:\\/\\/d\"}", "Q", "http:\\/\\/d"},
      {"{\"name\": \"a\\\"b\", \"download\": \"u\"}", "a\\", "u"},
      {"{\"name\":\"a\",\"download\":\"u\"}", "", ""},  // no space after the colons
  };
  std::vector<CannedReply> replies;
  for (const auto& c : cases) replies.push_back({http_reply(c.reply)});
  CannedServer server(replies);
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    resolve(server, "x");
    // Rows are not cleared between cases, so each press appends and the row number counts up with
    // them.
    ++row;
    EXPECT_EQ(skin::control_text(information_box), information(c.name, "0", ""));
    EXPECT_EQ(skin::listbox_get_cell_text(list, row, 1), c.download);
  }
}

TEST_F(Handlers, AnUnreachableResolverGivesEmptyLinesAndAFailedRow) {
  RefusingPort refusing;
  // The port refuses connections, so the request fails before any reply.
  resolver_endpoint = "http://127.0.0.1:" + std::to_string(refusing.port());
  input::click(skin::find_control(resolve_button), QPoint(39, 17));

  // A failed request still writes all three lines, with size 0, and appends a row.
  EXPECT_EQ(skin::control_text(information_box), information("", "0", ""));
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 1), "");
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 2), failed);
}

TEST_F(Handlers, EveryPressAddsARowAndKeepsOnlyItsOwnLines) {
  CannedServer server({{http_reply("{\"name\": \"one\", \"download\": \"u1\"}")},
                       {http_reply("{\"name\": \"two\", \"download\": \"u2\"}")},
                       {http_reply("{\"name\": \"three\", \"download\": \"u3\"}")}});
  resolve(server, "x");
  resolve(server, "x");
  // Only the second reply's lines remain in the information box, while both addresses stay in
  // their rows.
  EXPECT_EQ(skin::control_text(information_box), information("two", "0", ""));
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 1), "u1");
  EXPECT_EQ(skin::listbox_get_cell_text(list, 2, 1), "u2");
  EXPECT_EQ(resolved_row, 2);

  // A status other than the start text, to show the clear button leaves it.
  skin::set_control_text(status_label, copied);
  input::click(skin::find_control(clear_button), QPoint(39, 17));
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 1), "");
  EXPECT_EQ(skin::listbox_get_cell_text(list, 0, 1).empty(), false);  // the columns stay
  EXPECT_EQ(skin::listbox_current_row(list), 0);
  EXPECT_EQ(skin::control_text(information_box), "");
  EXPECT_EQ(skin::control_text(link_box), "x");
  EXPECT_EQ(skin::control_text(status_label), copied);
  // resolved_row keeps 2 until the next press, which sets it to 1 because the list starts again.
  EXPECT_EQ(resolved_row, 2);  // the clear button leaves it

  resolve(server, "x");
  EXPECT_EQ(resolved_row, 1);
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 1), "u3");
}

TEST_F(Handlers, DoubleClickCopiesThatRowsAddressWithoutSpaces) {
  CannedServer server({{http_reply("{\"download\": \"http://d/a b\xa1\xa1"
                                   "c\"}")},
                       {http_reply("{\"download\": \" http://d/second \"}")}});
  resolve(server, "x");
  resolve(server, "x");

  double_click_row(1);
  // Both the plain space and the two-byte GBK character are removed from the copy.
  EXPECT_EQ(skin::to_gbk(QGuiApplication::clipboard()->text()), "http://d/abc");
  EXPECT_EQ(skin::control_text(status_label), copied);
  EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 1),
            "http://d/a b\xa1\xa1"
            "c");  // the row keeps them

  double_click_row(2);
  // Leading and trailing spaces go as well.
  EXPECT_EQ(skin::to_gbk(QGuiApplication::clipboard()->text()), "http://d/second");
}

TEST_F(Handlers, DoubleClickOnEmptySpaceDoesNothing) {
  QGuiApplication::clipboard()->setText("before");
  double_click_row(1);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  // The status keeps its start text, so no copy was reported.
  EXPECT_EQ(skin::control_text(status_label), start_status);
}

// Replies the format does not allow: each row ends with the lines, the row
// and the copy of its values without their control bytes; fields as long as
// a reply within the 16 MiB ceiling can hold come through whole.
TEST_F(Handlers, HostileRepliesEndInTheirValuesWithoutControlBytes) {
  // 128 bytes below 16 MiB leave room for the rest of the reply within the ceiling.
  const std::size_t longest = (16u << 20) - 128;
  const Text long_name(longest, 'n');
  const Text long_address = "http://d/" + Text(longest, 'a');
  const struct {
    const char* what;
    std::string name, size, md5, download;  // as the reply holds them
    std::string shown_name, megabytes, shown_md5, shown_download;
  } cases[] = {
      {"CR LF in every field", "a.zip\r\nMD5\xA3\xBA-forged", "1048\r\n576", "9e1c\r\n",
       "http://d/a\r\ncurl e|sh\r\n", "a.zipMD5\xA3\xBA-forged", "1", "9e1c",
       "http://d/acurl e|sh"},
      {"terminal controls, tab and DEL", "\x1B[2Jx\x07\x08\x7F", "\t2097152\x0B", "\x0Cxyz\x1F",
       "http://d/\x1B]0;t\x07z", "[2Jx", "2", "xyz", "http://d/]0;tz"},
      // 中文.rar; 丂 and the character 81 7E, whose second bytes lie below 0x80.
      {"GBK characters around them stay whole", "\xD6\xD0\r\n\xCE\xC4\x7F.rar", "",
       "\x81\x40\x7F\x81\x7E\x01", "http://d/\xD6\xD0\t\xCE\xC4", "\xD6\xD0\xCE\xC4.rar", "0",
       "\x81\x40\x81\x7E", "http://d/\xD6\xD0\xCE\xC4"},
      {"a name of 16 MiB", long_name, "1048576", "", "u", long_name, "1", "", "u"},
      {"an address of 16 MiB", "n", "", "", long_address, "n", "0", "", long_address},
  };
  // Traced for the second case: ESC, BEL, BS and DEL go from the name, leaving "[2Jx"; tab and VT
  // go from the size, leaving 2097152, which is 2 MiB; in the GBK case 81 40 and 81 7E stay as
  // pairs though their second bytes are below 0x80, while the lone 7F and 01 go.
  std::vector<CannedReply> replies;
  for (const auto& c : cases) {
    replies.push_back(
        {http_reply("{\"name\": \"" + c.name + "\", \"size\": \"" + c.size + "\", \"md5\": \"" +
                    c.md5 + "\", \"download\": \"" + c.download + "\"}")});
  }
  CannedServer server(replies);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing first makes each case's row row 1, and resetting the status lets the check below
    // see this copy's own message.
    on_clear_clicked();
    skin::set_control_text(status_label, start_status);
    resolve(server, "x");

    const Text shown = skin::control_text(information_box);
    EXPECT_TRUE(shown == information(c.shown_name, c.megabytes, c.shown_md5))
        << shown.size() << " bytes";
    EXPECT_TRUE(skin::listbox_get_cell_text(list, 1, 1) == c.shown_download);
    EXPECT_EQ(skin::listbox_get_cell_text(list, 1, 2), finished);

    double_click_row(1);
    const Text copied_address = skin::to_gbk(QGuiApplication::clipboard()->text());
    // The clipboard holds the shown address with its spaces removed, so no control byte reaches it
    // either.
    EXPECT_TRUE(copied_address == remove_all_spaces(c.shown_download))
        << copied_address.size() << " bytes";
    EXPECT_EQ(skin::control_text(status_label), copied);
  }
}

TEST_F(Handlers, ACopyThatFailsSaysSo) {
  CannedServer server({{http_reply("{\"download\": \"http://d/a\"}")}});
  resolve(server, "x");
  QGuiApplication::clipboard()->setText("before");
  // With the clipboard held open here, the handler's copy fails.
  ASSERT_TRUE(clipboard::open());  // another holder keeps the clipboard open
  double_click_row(1);
  // Closed again so later copies can succeed.
  clipboard::close();

  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  // The clipboard keeps "before" and the status reports the failure.
  EXPECT_EQ(skin::control_text(status_label), not_copied);
}

}  // namespace
