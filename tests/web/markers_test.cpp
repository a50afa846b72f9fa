#include "web/markers.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/support/sparse_text.h"

namespace {

// GBK: #引号, which a marker writes for a double quote.
#define QUOTE_WORD "#\xD2\xFD\xBA\xC5"

TEST(TextBetween, CutsFromAfterTheStartMarkerToTheNextEndMarker) {
  const std::string_view reply = R"({"name": "a.zip", "size": "1048576", "md5": "9e1c"})";
  struct {
    std::string_view text, start_marker, end_marker;
    int start_position;
    bool case_sensitive;
    std::string_view want;
  } cases[] = {
      {reply, R"(name": ")", "\"", 0, false, "a.zip"},
      {reply, R"(size": ")", "\"", 0, false, "1048576"},
      {reply, R"(md5": ")", "\"", 0, false, "9e1c"},
      {reply, R"(download": ")", "\"", 0, false, ""},
      // The first occurrence wins, even inside a longer key.
      {R"({"filename": "x.rar", "name": "y.rar"})", R"(name": ")", "\"", 0, false, "x.rar"},
      {R"({"name": "a\"b"})", R"(name": ")", "\"", 0, false, "a\\"},
      {R"({"NAME": "Q"})", R"(name": ")", "\"", 0, false, "Q"},
      {R"({"NAME": "Q"})", R"(name": ")", "\"", 0, true, ""},
      {reply, QUOTE_WORD "name" QUOTE_WORD ": " QUOTE_WORD, QUOTE_WORD, 0, false, "a.zip"},
      // Only the exact five bytes are rewritten, and only where a character begins.
      {"a#\xD2\xFD[v]", "#\xD2\xFD[", "]", 0, false, "v"},
      {"\x81" QUOTE_WORD "v]", "\x81" QUOTE_WORD, "]", 0, true, "v"},
      {"Accept: */*\r\nUser-Agent: Tool/1.0\r\n", "User-Agent:", "\r\n", 0, false, " Tool/1.0"},
      {"Accept: */*\r\nUser-Agent: Tool/1.0", "User-Agent:", "\r\n", 0, false, ""},
      {"abc[", "[", "]", 0, false, ""},
      {"a[]b", "[", "]", 0, false, ""},
      {"a[b]", "[", "", 0, false, ""},
      {"ab]c", "", "]", 0, false, "ab"},
      {"ab]c", "", "]", 3, false, "ab"},
      {"ab]c", "", "]", 5, false, ""},
      {"x]a[b]", "[", "]", 0, false, "b"},
      {"[a][b]", "[", "]", 2, false, "b"},
      {"[a][b]", "[", "]", 7, false, ""},
      {"", "[", "]", 0, false, ""},
      {"", "", "", 0, false, ""},
      // GBK: 名:中文; and a marker byte that is a second byte.
      {"\xC3\xFB:\xD6\xD0\xCE\xC4;", "\xC3\xFB:", ";", 0, false, "\xD6\xD0\xCE\xC4"},
      {"\x81[a][b]", "[", "]", 0, false, "b"},
      // Ignoring case folds A-Z only: ａ never meets Ａ.
      {"\xA3\xC1=1;", "\xA3\xE1=", ";", 0, false, ""},
      {"\xA3\xC1=1;", "\xA3\xC1=", ";", 0, false, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' between '" << c.start_marker << "' and '"
                                    << c.end_marker << "' from " << c.start_position);
    EXPECT_EQ(
        text_between(c.text, c.start_marker, c.end_marker, c.start_position, c.case_sensitive),
        c.want);
  }
}

// In a text longer than INT_MAX bytes, a value whose position would not fit
// in an int is not found.
TEST(TextBetween, ValuesPastIntMaxAreNotFound) {
  SparseText text(std::size_t{INT_MAX} + 16);
  text.put(INT_MAX - 5, "<ab>");  // > at position INT_MAX - 1
  text.put(INT_MAX - 1, "[v]");   // [ at position INT_MAX, v just past it
  const int near_end = INT_MAX - 100;
  EXPECT_EQ(text_between(text.view(), "<", ">", near_end), "ab");
  EXPECT_EQ(text_between(text.view(), "[", "]", near_end), "");
}

TEST(ValueAfterColon, TrimsWhatFollowsTheFirstColon) {
  struct {
    std::string_view text, want;
  } cases[] = {
      {"Location: /next", "/next"},
      {"a:b:c", "b:c"},
      {"abc", ""},
      {"Key:", ""},
      {"", ""},
      {"Key:\xA1\xA1v w\xA1\xA1 ", "v w"},  // full-width spaces
      {"Key:\tv ", "\tv"},
      {"\x81:a:b", "b"},  // the first colon is a second byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(value_after_colon(c.text), c.want);
  }
}

}  // namespace
