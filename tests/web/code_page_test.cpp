/*
 * Checks convert_code_page byte for byte. It covers the default charset names it writes into empty
 * name variables, and the optional read position that skips bytes of the re-encoded output,
 * including a leading byte-order mark. It also covers the GBK stage every text passes through,
 * where a zero character cuts the text and malformed or unmappable characters become '?', what an
 * unknown charset name gives, and COM being set up only for the length of one call.
 */
#include "web/code_page.h"

#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace {

// UTF-8 input for most cases; kChineseGbk below is the GBK output the default conversion must give
// for it.
const Bytes kChineseUtf8("\xE4\xB8\xAD\xE6\x96\x87");  // 中文
const Bytes kChineseGbk("\xD6\xD0\xCE\xC4");

// With both charset names left out, the conversion runs from UTF-8 to GBK.
TEST(ConvertCodePage, LeftOutOptionsTurnUtf8IntoGbk) {
  EXPECT_EQ(convert_code_page(kChineseUtf8), kChineseGbk);
  // An empty array still goes through every call and comes out empty.
  EXPECT_EQ(convert_code_page(Bytes()), Bytes());
}

// Empty name variables come back holding the defaults. Given names, even in lower case, are used
// as they are and left unchanged.
TEST(ConvertCodePage, WritesTheDefaultNamesBackAndKeepsGivenOnes) {
  Text from, to;
  EXPECT_EQ(convert_code_page(kChineseUtf8, from, to), kChineseGbk);
  EXPECT_EQ(from, "UTF-8");
  EXPECT_EQ(to, "GBK");

  Text lower_from = "utf-8", lower_to = "gbk";
  EXPECT_EQ(convert_code_page(kChineseUtf8, lower_from, lower_to), kChineseGbk);
  EXPECT_EQ(lower_from, "utf-8");
  EXPECT_EQ(lower_to, "gbk");
}

// The position counts bytes of the output, not of the input. UTF-8 output starts with a three-byte
// mark, so 3 skips just the mark. "Unicode" output starts with a two-byte mark, so 2 leaves the
// two-byte characters. A position past the end gives an empty array.
TEST(ConvertCodePage, ReadPositionCountsBytesOfTheReEncodedText) {
  struct {
    const char* label;
    Text to_charset;
    std::optional<int> read_position;
    Bytes result;
  } cases[] = {
      {"GBK, left out", "GBK", std::nullopt, kChineseGbk},
      {"GBK, 0", "GBK", 0, kChineseGbk},
      {"GBK, 2", "GBK", 2, Bytes("\xCE\xC4")},
      {"GBK, past the end", "GBK", 9, Bytes()},
      {"UTF-8 keeps its mark", "UTF-8", std::nullopt,
       Bytes("\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87")},
      {"UTF-8, 3 skips the mark", "UTF-8", 3, kChineseUtf8},
      {"Unicode, 2 skips the mark", "Unicode", 2, Bytes("\x2D\x4E\x87\x65")},
  };
  // Every case reads UTF-8, so only the target charset and the read position vary.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Text from = "UTF-8", to = c.to_charset;
    EXPECT_EQ(convert_code_page(kChineseUtf8, from, to, c.read_position), c.result);
  }
}

// A character beyond GBK becomes '?' even from UTF-8 to UTF-8. Input stops at its first zero
// character, and malformed bytes become '?'. UTF-8 output still gains its three-byte mark.
TEST(ConvertCodePage, TheTextInBetweenIsGbkEndingAtItsFirstZeroCharacter) {
  struct {
    const char* label;
    Bytes data;
    Text from_charset, to_charset;
    Bytes result;
  } cases[] = {
      // ſ is beyond GBK, so it is lost even on the way to UTF-8.
      {"beyond GBK",
       Bytes("a\xC5\xBF"
             "b"),
       "UTF-8", "UTF-8",
       Bytes("\xEF\xBB\xBF"
             "a?b")},
      {"zero character", Bytes("a\0\xE4\xB8\xAD", 5), "UTF-8", "GBK", Bytes("a")},
      {"malformed bytes",
       Bytes("\xFF"
             "a\xE4\xB8"),
       "UTF-8", "GBK", Bytes("?a?")},
      {"GBK to UTF-8", kChineseGbk, "GBK", "UTF-8", Bytes("\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87")},
      {"GBK to UTF-8, zero character", Bytes("\xD6\xD0\0\xCE\xC4", 5), "GBK", "UTF-8",
       Bytes("\xEF\xBB\xBF\xE4\xB8\xAD")},
      {"GBK to GBK, zero character", Bytes("\xD6\xD0\0\xCE\xC4", 5), "GBK", "GBK",
       Bytes("\xD6\xD0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Text from = c.from_charset, to = c.to_charset;
    EXPECT_EQ(convert_code_page(c.data, from, to), c.result);
  }
}

TEST(ConvertCodePage, AChineseTextSurvivesTheRoundTrip) {
  const Bytes gbk("\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7 \x88\xD2 abc");  // 你好，世界 堃 abc
  Text gbk_name = "GBK", utf8_name = "UTF-8";
  // Reading from 3 drops the mark, so converting back yields the starting GBK bytes exactly.
  Bytes utf8 = convert_code_page(gbk, gbk_name, utf8_name, 3);
  EXPECT_EQ(utf8,
            Bytes("\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C \xE5\xA0\x83 abc"));
  EXPECT_EQ(convert_code_page(utf8, utf8_name, gbk_name), gbk);
}

// An unknown name on either side gives an empty array, and the unknown name is not rewritten.
TEST(ConvertCodePage, AnUnknownCharsetGivesNothing) {
  Text unknown = "no-such-charset", gbk = "GBK", utf8 = "UTF-8";
  EXPECT_EQ(convert_code_page(kChineseUtf8, unknown, gbk), Bytes());
  EXPECT_EQ(convert_code_page(kChineseUtf8, utf8, unknown), Bytes());
  EXPECT_EQ(unknown, "no-such-charset");
}

// After the call, the stream object can no longer be created on this thread. This shows COM was
// released once the conversion ended.
TEST(ConvertCodePage, InitialisesComOnlyForTheConversion) {
  convert_code_page(kChineseUtf8);
  EXPECT_FALSE(Object::create("Adodb.Stream"));
  // Without COM there is no stream object, and so no result.
  EXPECT_EQ(stream_convert(kChineseUtf8, "UTF-8", "GBK", std::nullopt), Bytes());
}

}  // namespace
