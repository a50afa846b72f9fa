// The clipboard through Qt's offscreen platform: one opener at a time, the
// former content dropped, and a text reported as set only when the clipboard
// holds it unchanged.
#include "platform/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/platform/clipboard/copy.h"

namespace {

QString desktop_text() { return QGuiApplication::clipboard()->text(); }

TEST(Clipboard, OneOpenerAtATimeAndNothingSetWhileClosed) {
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  ASSERT_TRUE(clipboard::open());
  EXPECT_FALSE(clipboard::open());
  clipboard::close();

  EXPECT_FALSE(clipboard::set_text("x"));
  EXPECT_EQ(desktop_text(), QStringLiteral("before"));
  EXPECT_TRUE(copy("after"));
  EXPECT_EQ(desktop_text(), QStringLiteral("after"));
}

TEST(Clipboard, EmptyingDropsTheFormerContent) {
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  ASSERT_TRUE(clipboard::open());
  clipboard::empty();
  EXPECT_EQ(desktop_text(), QString());
  clipboard::close();
}

TEST(Clipboard, AGbkTextReachesItAsUnicode) {
  const struct {
    const char* gbk;
    QString unicode;
  } cases[] = {
      {"", QString()},
      {"http://d/a?b=1&c", QStringLiteral("http://d/a?b=1&c")},
      {"\xD6\xD0\xCE\xC4 a\xA1\xA1", QString::fromUtf8("中文 a\u3000")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gbk);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_TRUE(copy(c.gbk));
    EXPECT_EQ(desktop_text(), c.unicode);
  }
}

TEST(Clipboard, ATextThatUnicodeCannotCarryIsReportedAsNotSet) {
  const char* cases[] = {
      "http://d/\xFF",          // a byte that begins no GBK character
      "http://d/\xD6",          // a first byte without its second
      "http://d/\xD6\x30/abc",  // a first byte before a byte no GBK character ends with
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(copy(text));
  }
}

}  // namespace
