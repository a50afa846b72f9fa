#include "resolver/handlers.h"

#include <string_view>

#include "base/ascii.h"
#include "platform/clipboard/clipboard.h"
#include "platform/framework/handlers.h"
#include "platform/skin/commands.h"
#include "resolver/main_window.h"
#include "web/http_fetch.h"
#include "web/markers.h"
#include "web/numbers.h"

int resolved_row = 0;

namespace {

using main_window::information_box;
using main_window::link_box;
using main_window::list;
using main_window::status_label;

// The texts the handlers write, in GBK.
constexpr std::string_view kAddressTitle =
    "\xd2\xd1\xbd\xe2\xce\xf6\xb5\xc4\xcf\xc2\xd4\xd8\xb5\xd8\xd6\xb7";  // 已解析的下载地址
constexpr std::string_view kStatusTitle = "\xbd\xe2\xce\xf6\xd7\xb4\xcc\xac";        // 解析状态
constexpr std::string_view kNameLabel = "\xce\xc4\xbc\xfe\xc3\xfb\xb3\xc6\xa3\xba";  // 文件名称：
constexpr std::string_view kSizeLabel = "\xce\xc4\xbc\xfe\xb4\xf3\xd0\xa1\xa3\xba";  // 文件大小：
constexpr std::string_view kMd5Label = "MD5\xa3\xba";                                // MD5：
constexpr std::string_view kResolved = "\xbd\xe2\xce\xf6\xcd\xea\xb1\xcf\xa3\xa1";  // 解析完毕！
constexpr std::string_view kNotResolved = "\xbd\xe2\xce\xf6\xca\xa7\xb0\xdc\xa3\xa1";  // 解析失败！
constexpr std::string_view kCopied =  // 地址已复制至剪辑版！
    "\xb5\xd8\xd6\xb7\xd2\xd1\xb8\xb4\xd6\xc6\xd6\xc1\xbc\xf4\xbc\xad\xb0\xe6\xa3\xa1";
constexpr std::string_view kNotCopied =
    "\xb5\xd8\xd6\xb7\xb8\xb4\xd6\xc6\xca\xa7\xb0\xdc\xa3\xa1";  // 地址复制失败！

// Every byte outside A-Z, a-z, 0-9 and "-._~" as %XX, so that the resolver
// receives the link exactly as it was typed.
Text encode_query_value(std::string_view value) {
  return percent_encode(value, [](unsigned char byte) {
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    return !unreserved;
  });
}

// `text` without its control bytes (below 0x20, and 0x7F). A well-formed
// reply escapes them, so any it holds are not part of a value; removing them
// keeps line breaks and terminal controls off the screen and the clipboard.
// No GBK character holds such a byte (a second byte is 0x40 or more, never
// 0x7F), so every character around them stays whole.
Text without_control_bytes(Text text) {
  std::erase_if(text, [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
  });
  return text;
}

// The value of a quoted field "key": "value" anywhere in the reply.
Text reply_field(std::string_view reply, std::string_view start_marker) {
  return without_control_bytes(text_between(reply, start_marker, "\""));
}

// Appends one line, ended by CR LF, to the information box, piece by piece,
// so that a long value is not copied once more into a line of its own.
void append_info_line(std::string_view label, std::string_view value) {
  for (std::string_view piece : {label, value, std::string_view("\r\n")}) {
    skin::editbox_insert_text(information_box, -1, piece);
  }
}

}  // namespace

void on_main_window_created() {
  skin::listbox_insert_column(list, 0, 350, kAddressTitle, 1);
  skin::listbox_insert_column(list, 0, 70, kStatusTitle, 1, 1);
  skin::listbox_redraw(list);
}

void on_resolve_clicked() {
  skin::set_control_text(information_box, "");
  const Text link = skin::control_text(link_box);
  const Text reply = http_fetch(resolver_endpoint + "/baidu/?url=" + encode_query_value(link));

  append_info_line(kNameLabel, reply_field(reply, "name\": \""));
  const double megabytes = to_number(reply_field(reply, "size\": \"")) / 1048576.0;
  append_info_line(kSizeLabel, to_text(round_number(megabytes, 3)) + "M");
  append_info_line(kMd5Label, reply_field(reply, "md5\": \""));

  resolved_row = skin::listbox_insert_row(list);
  const Text download = reply_field(reply, "download\": \"");
  skin::listbox_set_cell_text(list, resolved_row, 1, download);
  // An empty address is a failed resolve, not a finished one.
  skin::listbox_set_cell_text(list, resolved_row, 2, download.empty() ? kNotResolved : kResolved);
}

void on_clear_clicked() {
  skin::listbox_delete_all_rows(list);
  skin::set_control_text(information_box, "");
}

void on_list_double_clicked(int /*row*/, int /*column*/) {
  const int row = skin::listbox_current_row(list);
  const Text address = remove_all_spaces(skin::listbox_get_cell_text(list, row, 1));
  skin::set_control_text(status_label, set_clipboard_text(address) ? kCopied : kNotCopied);
}

bool set_clipboard_text(std::string_view text) {
  if (!clipboard::open()) return false;
  clipboard::empty();
  const bool copied = clipboard::set_text(text);
  clipboard::close();
  return copied;
}

void register_main_window_handlers() {
  framework::register_handler("on_main_window_created", [](int, int) { on_main_window_created(); });
  framework::register_handler("on_resolve_clicked", [](int, int) { on_resolve_clicked(); });
  framework::register_handler("on_clear_clicked", [](int, int) { on_clear_clicked(); });
  framework::register_handler("on_list_double_clicked", on_list_double_clicked);
}
