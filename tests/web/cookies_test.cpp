/*
 * Tests the cookie-text helpers. merge_cookies folds reply cookies into a stored list and rewrites
 * both of its arguments. cookie_name takes the trimmed text before the first '='. cookie_listed
 * matches items by that name. Alongside them are the generic list helpers remove_duplicate_items
 * and index_of_item. Each table row gives input text and the exact text expected back.
 */
#include "web/cookies.h"

#include <gtest/gtest.h>

namespace {

// Traced on the first row: the new items come first ("b=3"). Old items whose names are not among
// them follow ("a=1"). An item whose value is exactly lower-case "deleted" is dropped. The new
// list comes back with its separators closed up ("b=3;c=deleted"). Spaces inside items are removed
// (full-width ones too), and a later old item with a name already taken is dropped.
TEST(MergeCookies, ReplyItemsReplaceOldOnesOfTheirName) {
  struct {
    std::string_view cookies, new_cookies, merged, new_cookies_after;
  } cases[] = {
      {"a=1; b=2", "b=3; c=deleted", "b=3; a=1", "b=3;c=deleted"},
      {"", "", "", ""},
      {"x=1; y=2", "", "x=1; y=2", ""},
      {"", "x=1; y=2", "x=1; y=2", "x=1;y=2"},
      {"a=1; b=2", "a=deleted", "b=2", "a=deleted"},
      {"a=1; a=2; b=3", "", "a=1; b=3", ""},
      {"", "a=1; a=1; a=2", "a=1; a=2", "a=1;a=1;a=2"},
      {"a=1;", "b=2;", "b=2; a=1", "b=2;"},
      {"a=1;;b=2", "c=3", "c=3; a=1; ; b=2", "c=3"},
      {"", ";a=1", "; a=1", ";a=1"},
      {"", "a=1;;", "a=1", "a=1;;"},
      {"flag; a=1", "flag=2", "flag=2; a=1", "flag=2"},
      {"flag=2; a=1", "flag", "flag; a=1", "flag"},
      {"a=1", "a=DELETED", "a=DELETED", "a=DELETED"},
      {"a=1", "a=x=deleted", "", "a=x=deleted"},
      {"a=deleted; b=1", "", "b=1", ""},
      {"s=hello world", "", "s=helloworld", ""},
      // Full-width spaces go too; tabs stay.
      {"s=\xA1\xA1v\tw", "t=\xA1\xA1 1", "t=1; s=v\tw", "t=1"},
      // GBK: 名=中文.
      {"\xC3\xFB=\xD6\xD0", "\xC3\xFB=\xCE\xC4", "\xC3\xFB=\xCE\xC4", "\xC3\xFB=\xCE\xC4"},
  };
  // Each row checks the return value and both in-out arguments, since merge_cookies rewrites the
  // two variables as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.cookies << "' + '" << c.new_cookies << "'");
    Text cookies(c.cookies), new_cookies(c.new_cookies);
    EXPECT_EQ(merge_cookies(cookies, new_cookies), c.merged);
    EXPECT_EQ(cookies, c.merged);
    EXPECT_EQ(new_cookies, c.new_cookies_after);
  }
}

// Full-width spaces are trimmed like ASCII ones. Text without '=' is a name on its own.
TEST(CookieNames, AreTheTrimmedTextBeforeTheFirstEqualsSign) {
  struct {
    std::string_view item, name;
  } cases[] = {
      {" a =1", "a"},
      {"=x", ""},
      {"a=b=c", "a"},
      {"flag", "flag"},
      {"", ""},
      {"a=", "a"},
      {"\xA1\xA1k\xA1\xA1=v", "k"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(cookie_name(c.item), c.name);
  }

  // Names are compared exactly and with case. The empty name matches the item "=x", and an empty
  // list matches nothing.
  const TextList list = {"a=1", "=x"};
  EXPECT_TRUE(cookie_listed(list, ""));
  EXPECT_TRUE(cookie_listed(list, "a"));
  EXPECT_FALSE(cookie_listed(list, "A"));
  EXPECT_FALSE(cookie_listed({}, ""));
}

// The first occurrence of each item is kept, with case. The separator may be longer than one byte.
// An empty separator leaves the text whole.
TEST(ItemLists, KeepFirstOccurrencesAndFindItemsExactly) {
  struct {
    std::string_view text, separator, want;
  } cases[] = {
      {"a,b,a,c", ",", "a,b,c"}, {"a,b,", ",", "a,b"}, {",a,,a", ",", ",a"}, {"A,a", ",", "A,a"},
      {"x; y; x", "; ", "x; y"}, {"abc", "", "abc"},   {"abc", ",", "abc"},  {"", ",", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' at '" << c.separator << "'");
    EXPECT_EQ(remove_duplicate_items(c.text, c.separator), c.want);
  }

  // Positions count from 1, so the empty second item is at 2. A missing item gives -1.
  const TextList list = {"a", "", "b"};
  EXPECT_EQ(index_of_item(list, ""), 2);
  EXPECT_EQ(index_of_item(list, "b"), 3);
  EXPECT_EQ(index_of_item(list, "B"), -1);
  EXPECT_EQ(index_of_item(list, "c"), -1);
  EXPECT_EQ(index_of_item({}, ""), -1);
}

}  // namespace
