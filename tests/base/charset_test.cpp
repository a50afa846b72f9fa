/*
 * Tests lenient charset conversion. convert_leniently is run over a table of short cases.
 * LenientConverter is run twice, through one instance, on inputs over 16 MiB. A charset name that
 * does not exist must yield no result. Each table case gives the source and target charsets, the
 * replacement and the exact bytes expected.
 */
#include "base/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Charset names as handed to the converter.
constexpr char kUtf8[] = "UTF-8";
constexpr char kUtf16[] = "UTF-16LE";
const std::string kFffd = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The outputs are those the converter gave when each call of iconv still
// read all the input left.
TEST(LenientConverter, ReplacesWhatItCannotConvert) {
  // The fields are std::string, so literals with the s suffix keep their zero bytes. Literals are
  // split where a letter that is also a hex digit follows a \x escape, since the escape would
  // otherwise absorb it.
  struct {
    const char* label;
    const char* from;
    const char* to;
    std::string replacement, input, output;
  } cases[] = {
      {"empty", kUtf8, kGbk, "?", "", ""},
      {"ordinary text", kUtf8, kGbk, "?", "\xE4\xB8\xAD\xE6\x96\x87 abc\xEF\xBC\x8C",
       "\xD6\xD0\xCE\xC4 abc\xA3\xAC"},
      {"characters GBK lacks", kUtf8, kGbk, "?", "\xF0\x9F\x98\x80\xC5\xBF\xEF\xBF\xBD", "???"},
      {"bytes that are no character", kUtf8, kGbk, "?",
       "\xFF\x80\x80\xC0\xAF\xED\xA0\x80\xE4"
       "A\xF8\x88\x80\x80\x80",
       "?????????A?????"},
      {"numbers beyond Unicode", kUtf8, kGbk, "?",
       "\xF4\x90\x80\x80"
       "a\xF8\x88\x80\x80\x80",
       "????a?????"},
      {"numbers beyond Unicode where the target holds them", kUtf8, kUtf8, kFffd,
       "\xF4\x90\x80\x80"
       "a\xF8\x88\x80\x80\x80\xFF",
       "\xF4\x90\x80\x80"
       "a\xF8\x88\x80\x80\x80\xEF\xBF\xBD"},
      {"a character cut off at the end", kUtf8, kGbk, "?", "a\xF0\x9F\x98", "a?"},
      {"byte order mark", kUtf8, kGbk, "?",
       "\xEF\xBB\xBF"
       "a",
       "?a"},
      {"zero bytes", kUtf8, kGbk, "?", "a\0\xE4\xB8\xAD\0"s, "a\0\xD6\xD0\0"s},
      {"mixed", kUtf8, kGbk, "?",
       "\xEF\xBB\xBF\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF"
       "a\0\xE4"
       "b\xC5\xBF\xE6\x96"s,
       "?\xD6\xD0??a\0?b??"s},
      {"mixed, a replacement of two bytes", kUtf8, kGbk, "\xA3\xBF",
       "\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF"
       "a\0\xE4\xB8"s,
       "\xD6\xD0\xA3\xBF\xA3\xBF"
       "a\0\xA3\xBF"s},

      {"GBK, empty", kGbk, kUtf8, kFffd, "", ""},
      {"GBK, ordinary text", kGbk, kUtf8, kFffd, "\xD6\xD0\xCE\xC4 abc\x80\x88\xD2",
       "\xE4\xB8\xAD\xE6\x96\x87 abc\xE2\x82\xAC\xE5\xA0\x83"},
      {"GBK, bytes that are no character", kGbk, kUtf8, kFffd, "\xFF\x81 \x81\xFF\xA1\x7F",
       "\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x7F"},
      {"GBK, a character cut off at the end", kGbk, kUtf8, kFffd, "a\xD6", "a\xEF\xBF\xBD"},
      {"GBK, the bytes of a UTF-8 byte order mark", kGbk, kUtf8, kFffd,
       "\xEF\xBB\xBF"
       "a",
       "\xE9\x94\x98\xE7\xB8\x9C"},
      {"GBK, zero bytes", kGbk, kUtf8, kFffd, "a\0\xD6\xD0\0"s, "a\0\xE4\xB8\xAD\0"s},
      {"GBK, mixed", kGbk, kUtf8, "?",
       "\xD6\xD0\xFF\x81 \0\x80"
       "a\xFF\xFF\xCE"s,
       "\xE4\xB8\xAD?? \0\xE2\x82\xAC"
       "a???"s},

      {"to UTF-16", kUtf8, kUtf16, "?\0"s,
       "\xE4\xB8\xAD\xFF"
       "a\xF0\x9F\x98\x80\xE4",
       "-N?\0a\0=\xD8\x00\xDE?\0"s},
      {"from UTF-16: a lone surrogate, then one byte on", kUtf16, kGbk, "?",
       "-N\0\xDC"
       "a\0=\xD8\0\xDE=\xD8"
       "b"s,
       "\xD6\xD0?\x91\xB8???\xBE\xD0"},
      {"GBK to UTF-16", kGbk, kUtf16, "?\0"s, "\xD6\xD0\xFF\x61\x81", "-N?\0a\0?\0"s},
  };
  // SCOPED_TRACE adds the case's label to any failure message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(convert_leniently(c.input, c.from, c.to, c.replacement), c.output);
  }
}

// 16 MiB of a mixed piece, its characters falling across every boundary of
// the converter's own steps, then a character cut off by the end.
TEST(LenientConverter, LongMixedTextsConvertAsTheirPieces) {
  // piece is repeated to build the input and converted_piece to build the expected output. cut_off
  // is an incomplete character placed at the very end, expected as a single replacement.
  struct {
    const char* label;
    const char* from;
    const char* to;
    std::string replacement, piece, converted_piece, cut_off;
  } cases[] = {
      {"UTF-8 to GBK", kUtf8, kGbk, "?",
       "\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF"
       "a\0\xE4"
       "b\xEF\xBB\xBF\xC5\xBF\xF4\x90\x80\x80\x80\x80\xE6\x96\x87"s,
       "\xD6\xD0??a\0?b????????\xCE\xC4"s, "\xE4\xB8"},
      {"GBK to UTF-8", kGbk, kUtf8, kFffd,
       "\xD6\xD0\xFF\x81 \x80"
       "a\0\xCE\xC4\xFF\xFF"s,
       "\xE4\xB8\xAD\xEF\xBF\xBD\xEF\xBF\xBD \xE2\x82\xAC"
       "a\0\xE6\x96\x87\xEF\xBF\xBD\xEF\xBF\xBD"s,
       "\xD6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string input, expected;
    // 16u << 20 is 16,777,216 bytes. Only whole pieces are added, so the input reaches at least
    // that size and cut_off follows a complete piece.
    while (input.size() < (16u << 20)) {
      input += c.piece;
      expected += c.converted_piece;
    }
    input += c.cut_off;
    expected += c.replacement;
    // One const converter serves both rounds, so convert must work on a const object. The second
    // round must match the first.
    const LenientConverter converter(c.from, c.to, c.replacement);
    // Twice through one converter: the cut-off end leaves nothing behind.
    for (int round = 0; round < 2; ++round) {
      // The output is not empty at the start: convert must append after the existing text, not
      // overwrite it.
      std::string output = "kept";
      ASSERT_TRUE(converter.convert(input, output));
      // Comparing with == inside EXPECT_TRUE means a failure reports the round rather than
      // printing two strings of 16 MiB.
      EXPECT_TRUE(output == "kept" + expected) << "round " << round;
    }
  }
}

// An unknown source charset makes the converter unusable. Both forms of convert then fail, and the
// appending form leaves its output as it was. An unknown target charset also gives nullopt.
TEST(LenientConverter, AnUnknownCharsetConvertsNothing) {
  const LenientConverter unknown("no-such-charset", kGbk, "?");
  EXPECT_FALSE(unknown.usable());
  EXPECT_EQ(unknown.convert("a"), std::nullopt);
  std::string output = "kept";
  EXPECT_FALSE(unknown.convert("a", output));
  EXPECT_EQ(output, "kept");
  EXPECT_EQ(convert_leniently("a", kGbk, "no-such-charset", "?"), std::nullopt);
}

}  // namespace
