#include "platform/skin/gbk.h"

#include <gtest/gtest.h>

namespace {

TEST(Gbk, RoundTripsTextsBetweenGbkAndUnicode) {
  const struct {
    const char* gbk;
    const char16_t* unicode;
  } cases[] = {
      {"", u""},
      {"abc 123", u"abc 123"},
      {"\xBD\xE2\xCE\xF6", u"\u89E3\u6790"},                        // 解析
      {"\xCE\xC4\xBC\xFE\xC3\xFB\xB3\xC6\xA3\xBA", u"文件名称："},  // full-width colon
      {"a\r\nb", u"a\r\nb"},
      {"\x80", u"\u20AC"},  // the code page's euro sign
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gbk);
    EXPECT_EQ(skin::from_gbk(c.gbk), QString::fromUtf16(c.unicode));
    EXPECT_EQ(skin::to_gbk(QString::fromUtf16(c.unicode)), c.gbk);
  }
}

TEST(Gbk, ReplacesWhatCannotBeConvertedAndGoesOn) {
  // A lead byte without its second byte, in the middle and at the end.
  EXPECT_EQ(skin::from_gbk("a\x81\x20"
                           "b\xB0"),
            QString::fromUtf16(u"a\uFFFD b\uFFFD"));
  // Characters outside GBK, one of them outside the basic plane.
  EXPECT_EQ(skin::to_gbk(QStringLiteral(u"x\u0E01y\U0001F600z")), "x?y?z");
}

TEST(Gbk, TextFromAControlEndsAtItsFirstZeroCharacter) {
  const struct {
    QString unicode;
    std::string_view gbk;
  } cases[] = {
      {QString::fromUtf16(u"ab\0cd", 5), "ab"},
      {QString::fromUtf16(u"\0x", 2), ""},
      {QString::fromUtf16(u"\u89E3\0\u6790\0", 4), "\xBD\xE2"},  // 解, then 析 after the zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unicode.toStdString());
    EXPECT_EQ(skin::to_gbk(c.unicode), c.gbk);
  }
}

}  // namespace
