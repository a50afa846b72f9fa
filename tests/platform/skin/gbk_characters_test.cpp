// Stepping over GBK characters as the controls do, and each character shown
// as one Unicode character.
#include "platform/skin/gbk_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using namespace skin;

// The starts of the characters of `text`, found forwards.
std::vector<std::size_t> starts(std::string_view text) {
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at < text.size(); at = character_end(text, at)) found.push_back(at);
  return found;
}

TEST(GbkCharacters, StepOverWholeCharactersForwardsAndBack) {
  const struct {
    std::string_view text;
    std::vector<std::size_t> starts;
  } cases[] = {
      {"ab", {0, 1}},
      {"\xD6\xD0\xCE\xC4", {0, 2}},         // 中文
      {"\x81\x40\x81\x7E.", {0, 2, 4}},     // second bytes below 0x80
      {"\xD6\n\xD6\r", {0, 1, 2, 3}},       // a line break is never a second byte
      {"\xD6\x7F\xD6\x30", {0, 1, 2, 3}},   // nor are 0x7F and bytes below 0x40
      {"\x80\x41\xFF\x41", {0, 1, 2, 3}},   // 0x80 and 0xFF begin no pair
      {"\xB0\xB0\xB0\xB0\xB0", {0, 2, 4}},  // a run of bytes that can be both
      {"a\xB0", {0, 1}},                    // a first byte at the end stands alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(starts(c.text), c.starts);
    for (std::size_t at = 0; at < c.text.size(); ++at) {
      const std::size_t start = character_start(c.text, at);
      EXPECT_LE(start, at);
      EXPECT_GT(character_end(c.text, start), at);
      EXPECT_TRUE(std::count(c.starts.begin(), c.starts.end(), start)) << at;
    }
  }
}

TEST(GbkCharacters, EachShowsAsOneUnicodeCharacter) {
  const struct {
    std::string_view character;
    char16_t shown;
  } cases[] = {
      {"a", u'a'},
      {"\n", u'\n'},
      {"\xD6\xD0", u'\u4E2D'},  // 中
      {"\x81\x40", u'\u4E02'},  // 丂
      {"\x80", u'\u20AC'},      // the code page's euro sign
      {"\xA2\xA0", u'\uFFFD'},  // a pair GBK leaves empty
      {"\xFF", u'\uFFFD'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.character)));
    EXPECT_EQ(shown_character(c.character), QChar(c.shown));
  }
}

}  // namespace
