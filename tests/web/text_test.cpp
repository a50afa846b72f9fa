#include "web/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "tests/support/reference_search.h"
#include "tests/support/sparse_text.h"
#include "web/numbers.h"
#include "web/search.h"

namespace {

// GBK: 中文 (two two-byte characters).
constexpr std::string_view kChinese = "\xD6\xD0\xCE\xC4";
// GBK: the full-width space.
constexpr std::string_view kWideSpace = "\xA1\xA1";

TEST(TextCut, CountsBytesAndClipsCounts) {
  struct {
    Text got, want;
  } cases[] = {
      {text_left("abc", 2), "ab"},
      {text_left("abc", 10), "abc"},
      {text_left("abc", 0), ""},
      {text_left("abc", -1), ""},
      {text_right("abc", 2), "bc"},
      {text_right("abc", 10), "abc"},
      {text_right("abc", -1), ""},
      {text_mid("abcd", 2, 2), "bc"},
      {text_mid("abcd", 3, 10), "cd"},
      {text_mid("abcd", 0, 2), ""},
      {text_mid("abcd", 5, 1), ""},
      {text_mid("abcd", 1, 0), ""},
      {text_mid("", 1, 1), ""},
      // A cut by count can split a two-byte character.
      {text_left(kChinese, 3), "\xD6\xD0\xCE"},
      {text_right(kChinese, 1), "\xC4"},
      {text_mid(kChinese, 2, 2), "\xD0\xCE"},
      {blank_text(3), "   "},
      {blank_text(0), ""},
      {blank_text(-2), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(text_length(kChinese), 4);
  EXPECT_EQ(text_length(""), 0);
}

struct FindCase {
  std::string_view text, sought;
  int start;
  bool ignore_case;
  int want;
};

TEST(FindText, StepsByCharactersFromTheStartPosition) {
  const FindCase cases[] = {
      {"abcabc", "c", 0, false, 3},
      {"abcabc", "c", 4, false, 6},
      {"abcabc", "c", -5, false, 3},
      {"abcabc", "c", 7, false, -1},
      {"abcabc", "x", 0, false, -1},
      {"abc", "abcd", 0, false, -1},
      {"", "a", 0, false, -1},
      // The empty sought text is found at 1 whenever the searched part has a byte.
      {"abc", "", 3, false, 1},
      {"abc", "", 4, false, -1},
      {"", "", 0, false, -1},
      // GBK: 中文A.
      {"\xD6\xD0\xCE\xC4"
       "A",
       "A", 0, false, 5},
      // A match never starts on a second byte.
      {"\x81\x41", "A", 0, false, -1},
      {"\x81\x41"
       "A",
       "A", 0, false, 3},
      {"\x81\x41\x81\x41\x81", "\x41\x81", 0, false, -1},
      {"x\xB0\xA1\xB0\xA1\xB0\xA1", "\xA1\xB0", 0, false, -1},
      // The characters are counted from the start position, not from the first byte.
      {"a\xB0\xA1\xB0"
       "A",
       "A", 0, false, -1},
      {"a\xB0\xA1\xB0"
       "A",
       "A", 3, false, 5},
      // A lone lead byte at the end is the last candidate.
      {"ab\xD6", "\xD6", 0, false, 3},
      {"User-Agent: x", "user-agent:", 0, true, 1},
      {"User-Agent: x", "user-agent:", 0, false, -1},
      // Folding reaches A-Z also where it is a second byte, and nothing else.
      {"\x81\x41", "\x81\x61", 0, true, 1},
      {"\x81\x41", "\x81\x61", 0, false, -1},
      {"\xA3\xC1", "\xA3\xE1", 0, true, -1},  // Ａ against ａ
      {"[@`{", "[@`{", 0, true, 1},
      {"{", "[", 0, true, -1},
      {"x@", "`", 0, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' '" << c.sought << "' from " << c.start
                                    << (c.ignore_case ? " ignoring case" : ""));
    EXPECT_EQ(find_text(c.text, c.sought, c.start, c.ignore_case), c.want);
  }
}

TEST(FindText, LongTextsMatchOnlyAtCharacterStarts) {
  // Long enough that the blockwise screening sees the near misses.
  Text text;
  for (int i = 0; i < 40; ++i) text += "\xB0\xA1";
  text += "user-agenT \x81U user-agen";
  const int expected = text_length(text) + 1;
  text += "USER-AGENT:";
  EXPECT_EQ(find_text(text, "user-agent:", 0, true), expected);
  EXPECT_EQ(find_text(text, "user-agent:", 0, false), -1);
  EXPECT_EQ(find_text(text, "\xA1\xB0", 0, true), -1);
  EXPECT_EQ(find_text(text, "\xA1\xB0", 2, true), 2);
  EXPECT_EQ(find_text(text, "U", 0, false), expected);
}

// Positions are ints: in a text longer than INT_MAX bytes, an occurrence past
// position INT_MAX is not found, and the length stays at INT_MAX.
TEST(FindText, OccurrencesPastIntMaxAreNotFound) {
  SparseText text(std::size_t{INT_MAX} + 16);
  text.put(INT_MAX - 1, "xy");  // x at position INT_MAX, y at INT_MAX + 1
  const std::string_view view = text.view();
  const int near_end = INT_MAX - 100;  // spares a search all but the last bytes
  EXPECT_EQ(text_length(view), INT_MAX);
  EXPECT_EQ(find_text(view, "xy", near_end), INT_MAX);
  EXPECT_EQ(find_text(view, "XY", near_end, true), INT_MAX);
  EXPECT_EQ(find_text(view, "y", near_end), -1);
  EXPECT_EQ(find_text(view, "Y", near_end, true), -1);
  EXPECT_EQ(find_text_from_end(view, "x"), INT_MAX);
  EXPECT_EQ(find_text_from_end(view, "y"), -1);
}

TEST(FindTextFromEnd, FindsTheLastOccurrenceBeforeTheStart) {
  struct {
    std::string_view text, sought;
    std::optional<int> start;
    bool ignore_case;
    int want;
  } cases[] = {
      {"abcabc", "c", std::nullopt, false, 6},
      {"a:b:c", ":", 4, false, 2},
      {"a:b:c", ":", 5, false, 4},
      {"a:b:c", ":", 100, false, 4},
      // Only occurrences lying wholly before the start count.
      {"abcabc", "bc", 6, false, 2},
      {"abcabc", "bc", 7, false, 5},
      {"abc", "a", 1, false, -1},
      {"abc", "a", 0, false, -1},
      {"aaa", "aa", std::nullopt, false, 2},
      {"abc", "", std::nullopt, false, 1},
      {"abc", "", 2, false, 1},
      {"abc", "", 1, false, -1},
      {"", "a", std::nullopt, false, -1},
      {"\x81\x41"
       "A",
       "A", std::nullopt, false, 3},
      {"A\x81\x41", "A", std::nullopt, false, 1},
      {"aXbx", "X", std::nullopt, true, 4},
      {"aXbx", "X", std::nullopt, false, 2},
      // GBK: 中文 cut before its last byte leaves a lone lead byte.
      {kChinese, "\xCE", 4, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "'" << c.text << "' '" << c.sought << "' before " << c.start.value_or(0));
    EXPECT_EQ(find_text_from_end(c.text, c.sought, c.start, c.ignore_case), c.want);
  }
}

TEST(FindText, SearchesAndReplacesAsThePlainDefinitionOnRandomTexts) {
  std::mt19937 random(20240611);
  const std::string_view alphabet = "aAbB \x81\xC1\xE1";
  auto pick = [&](std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += alphabet[random() % alphabet.size()];
    return out;
  };
  for (int round = 0; round < 5000; ++round) {
    const std::string text = pick(random() % 90);
    const std::string sought = pick(random() % 4);
    const int start = int(random() % 100) - 5;
    const bool ignore_case = random() % 2;
    SCOPED_TRACE(testing::Message() << "'" << text << "' '" << sought << "' " << start);
    ASSERT_EQ(find_text(text, sought, start, ignore_case),
              reference::find_text(text, sought, start, ignore_case));
    ASSERT_EQ(find_text_from_end(text, sought, start, ignore_case),
              reference::find_text_from_end(text, sought, start, ignore_case));
    const int count = int(random() % 4) - 1;
    ASSERT_EQ(replace_text(text, sought, "#", start, count, !ignore_case),
              reference::replace_text(text, sought, "#", start, count, !ignore_case));
  }
}

TEST(TextSpaces, FoldTrimAndRemoveStepByCharacters) {
  struct {
    Text got, want;
  } cases[] = {
      {to_lower_case("ABC xyz-Q"), "abc xyz-q"},
      // The A after 0x81 is a second byte and stays; a full-width Ａ stays.
      {to_lower_case("\x81\x41"
                     "B\xA3\xC1"),
       "\x81\x41"
       "b\xA3\xC1"},
      {to_lower_case("A\xC1"), "a\xC1"},
      {to_lower_case(""), ""},

      {trim_spaces("\ta\t"), "\ta\t"},
      {trim_spaces(Text(kWideSpace) + "a "), "a"},
      {trim_spaces("  a b  "), "a b"},
      {trim_spaces("   "), ""},
      {trim_spaces(""), ""},
      // A lone lead byte at the end is cut off, and the spaces before it stay.
      {trim_spaces("ab \xC1"), "ab "},
      {trim_spaces(" \xA1"), ""},
      // 0xA1 0xA1 counts only where it begins a character.
      {trim_spaces("\xB0\xA1\xA1\xA1"), "\xB0\xA1"},
      {trim_spaces(" \xB0\xA1 "), "\xB0\xA1"},
      {trim_spaces("\x81 "), "\x81 "},

      {remove_all_spaces(" a" + Text(kWideSpace) + "b c "), "abc"},
      {remove_all_spaces("a\tb\r\nc"), "a\tb\r\nc"},
      {remove_all_spaces("\x81 x"), "\x81 x"},
      {remove_all_spaces("a \xC1"), "a"},
      {remove_all_spaces(""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ReplaceText, ReplacesFromTheStartUpToTheCount) {
  struct {
    std::string_view text, old_text, new_text;
    int start;
    std::optional<int> count;
    bool case_sensitive;
    Text want;
  } cases[] = {
      {"aXbx", "x", "y", 0, 1, false, "aybx"},
      {"aXbx", "x", "y", 0, std::nullopt, false, "ayby"},
      {"aXbx", "x", "y", 0, std::nullopt, true, "aXby"},
      {"aXbx", "x", "y", 0, -3, false, "ayby"},
      {"aXbx", "x", "y", 0, INT_MIN, false, "ayby"},
      {"aXbx", "x", "y", 0, 0, false, "aXbx"},
      {"xaxa", "x", "y", 2, std::nullopt, false, "xaya"},
      {"xaxa", "x", "y", 5, std::nullopt, false, "xaxa"},
      {"a-b-c", "-", "", 0, std::nullopt, false, "abc"},
      {"abc", "", "y", 0, std::nullopt, false, "abc"},
      {"", "a", "y", 0, std::nullopt, false, ""},
      // Replacements never overlap, and what was written is not scanned again.
      {"aaaa", "aa", "a", 0, std::nullopt, false, "aa"},
      {"ab", "a", "aa", 0, std::nullopt, false, "aab"},
      // Only at character starts.
      {"\x81\x41"
       "A",
       "a", "z", 0, std::nullopt, false,
       "\x81\x41"
       "z"},
      // A lone lead byte met by the scan is left out; one the scan does not reach stays.
      {"ab\xC1", "a", "x", 0, std::nullopt, false, "xb"},
      {"ab\xC1", "a", "x", 0, 1, false, "xb\xC1"},
      {"ab\xC1", "ab", "x", 0, std::nullopt, false, "x\xC1"},
      {"ab\xC1", "\xC1", "x", 0, std::nullopt, false, "abx"},
      // GBK: 中 replaced inside 中文.
      {kChinese, "\xD6\xD0", "-", 0, std::nullopt, false, "-\xCE\xC4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' '" << c.old_text << "'");
    EXPECT_EQ(replace_text(c.text, c.old_text, c.new_text, c.start, c.count, c.case_sensitive),
              c.want);
  }
}

TEST(SplitText, CutsAtSeparatorsThatBeginCharacters) {
  struct {
    std::string_view text, separator;
    std::optional<int> maximum;
    TextList want;
  } cases[] = {
      {"a,,b", ",", std::nullopt, {"a", "", "b"}},
      {",a", ",", std::nullopt, {"", "a"}},
      {"a,b,", ",", std::nullopt, {"a", "b"}},
      {",", ",", std::nullopt, {""}},
      {"a,b,c", ",", 2, {"a", "b"}},
      {"a,b,c", ",", 3, {"a", "b", "c"}},
      {"a,b,c", ",", 0, {}},
      {"a,b,c", ",", -1, {}},
      {"", ",", std::nullopt, {}},
      {"x", "", std::nullopt, {"x"}},
      {"abc", ",", std::nullopt, {"abc"}},
      {"x=1; y=2", "; ", std::nullopt, {"x=1", "y=2"}},
      // Case counts, and a separator byte inside a two-byte character is no separator.
      {"aXbxc", "x", std::nullopt, {"aXb", "c"}},
      {"\x81\x41"
       "AbA",
       "A",
       std::nullopt,
       {"\x81\x41", "b"}},
      {"a,\xC1", ",", std::nullopt, {"a", "\xC1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' at '" << c.separator << "'");
    EXPECT_EQ(split_text(c.text, c.separator, c.maximum), c.want);
  }
  EXPECT_EQ(split_text("p,q"), (TextList{"p", "q"}));
}

TEST(ByteArrays, CutSearchAndConvertByteForByte) {
  const Bytes with_zero("ab\0c", 4);
  struct {
    Bytes bytes;
    std::string_view sought;
    int start, want;
  } finds[] = {
      {with_zero, std::string_view("\0c", 2), 0, 3},
      {with_zero, "c", 4, 4},
      {with_zero, "c", 5, -1},
      {with_zero, "", 0, -1},
      {Bytes(std::string("\x81\x41")), "A", 0, 2},  // no character steps
      {Bytes(std::string("aA")), "a", 2, -1},       // no letter-case folding
      {Bytes(), "a", 0, -1},
  };
  for (const auto& c : finds) {
    SCOPED_TRACE(testing::Message() << "'" << c.sought << "' from " << c.start);
    EXPECT_EQ(find_bytes(c.bytes, c.sought, c.start), c.want);
  }

  EXPECT_EQ(bytes_length(with_zero), 4);
  EXPECT_EQ(bytes_left(with_zero, 3), Bytes("ab\0", 3));
  EXPECT_EQ(bytes_left(with_zero, 9), with_zero);
  EXPECT_TRUE(bytes_left(with_zero, 0).empty());
  EXPECT_EQ(blank_bytes(2), Bytes("\0\0", 2));
  EXPECT_TRUE(blank_bytes(-1).empty());
  EXPECT_EQ(text_to_bytes(kChinese), Bytes(std::string(kChinese)));

  // A text ends at the first zero byte.
  EXPECT_EQ(to_text(with_zero), "ab");
  EXPECT_EQ(to_text(Bytes(with_zero)), "ab");
  EXPECT_EQ(to_text(Bytes(std::string("abc"))), "abc");
  EXPECT_EQ(to_text(Bytes()), "");
  EXPECT_EQ(to_text(std::string_view(kChinese)), kChinese);
}

TEST(ToNumber, ReadsTheLeadingDecimalNumber) {
  struct {
    std::string_view text;
    double want;
  } cases[] = {
      {"  12.5abc", 12.5},
      {"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 12.5},  // １２．５
      {"\xA1\xA1\xA3\xAD\xA3\xB3", -3},            // full-width space, －３
      {"1d3", 1000},
      {"1D-2", 0.01},
      {"2E+2", 200},
      {"1e", 1},
      {"1e+", 1},
      {"1ex5", 1},
      {".5", 0.5},
      {"5.", 5},
      {"-.5x", -0.5},
      {"+7", 7},
      {"1.2.3", 1.2},
      {"\t\n\v\f\r 4", 4},
      {"1 2", 1},
      {"0.1", 0.1},
      {"007.50", 7.5},
      {"9007199254740993", 9007199254740992.0},  // halfway: the even neighbour
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"1e400", HUGE_VAL},
      {"1e-400", 0},
      {"0.000000000000000000000000000001e330", 1e300},
      {"abc", 0},
      {".", 0},
      // Without a digit there is no number, so no sign either.
      {"-", 0},
      {"-abc", 0},
      {"-.e5", 0},
      {"-0", -0.0},
      {"-0.000", -0.0},
      {"-1e-400", -0.0},
      {"", 0},
      {"\xD6\xD0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const double got = to_number(c.text);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(std::signbit(got), std::signbit(c.want));
  }
}

TEST(ToInteger, ReadsDigitsAndWrapsIn32Bits) {
  struct {
    std::string_view text;
    int want;
  } cases[] = {
      {"\xA3\xB8\xA3\xB0", 80},  // ８０
      {" -7x", -7},
      {"+12", 12},
      {"12.9", 12},
      {"1e3", 1},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MIN},
      {"-2147483648", INT_MIN},
      {"4294967295", -1},
      {"4294967296", 0},
      {"99999999999", 1215752191},
      {"", 0},
      {"-", 0},
      {"x1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(to_integer(c.text), c.want);
  }
}

TEST(RoundNumber, RoundsHalvesAwayFromZeroAfterTheNudge) {
  struct {
    double value;
    int places;
    double want;
  } cases[] = {
      {2.5, 0, 3},
      {-2.5, 0, -3},
      {2.4, 0, 2},
      {1.0005, 3, 1.001},  // its double lies just below 1.0005
      {1.2345, 2, 1.23},
      {1234.5678, -2, 1200},
      {1250, -2, 1300},
      {524.0 / 1048576, 3, 0},
      {525.0 / 1048576, 3, 0.001},
      {0.4999999999999995, 0, 1},
      {0.4999999999, 0, 0},
      {0, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << c.places);
    EXPECT_EQ(round_number(c.value, c.places), c.want);
  }
  EXPECT_TRUE(std::signbit(round_number(-0.0001)));
  EXPECT_TRUE(std::isnan(round_number(NAN, 2)));
}

TEST(ToText, PrintsThirteenDigitsWithHalvesUp) {
  struct {
    double value;
    std::string_view want;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-1e-300, "-1e-300"},
      {1.5, "1.5"},
      {-2.5, "-2.5"},
      {100, "100"},
      {117.738, "117.738"},
      {1.0 / 3, "0.3333333333333"},
      {0.1 + 0.2, "0.3"},
      {0.0001, "0.0001"},
      {0.00001, "1e-005"},
      {1e12, "1000000000000"},
      {1e13, "1e+013"},
      {1e15, "1e+015"},
      {1.25e-300, "1.25e-300"},
      {123456.789, "123456.789"},
      // Exact halves at the 13th digit go up, not to the even digit.
      {1234567890122.5, "1234567890123"},
      {12345678901225.0, "1.234567890123e+013"},
      {9.5367431640625e-07, "9.536743164063e-007"},  // 2^-20
      {9999999999999.5, "1e+013"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(to_text(c.value), c.want);
  }
  EXPECT_EQ(to_text(0), "0");
  EXPECT_EQ(to_text(-7), "-7");
  EXPECT_EQ(to_text(INT_MIN), "-2147483648");
}

}  // namespace
