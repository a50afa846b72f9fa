// The edit box: its text read and written with CR LF line ends, inserts by
// character position, editing with keys, mouse and clipboard over whole GBK
// characters, a view that follows the caret, lines far longer than it
// shows, and typing through an input method.
#include "platform/skin/edit_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QWheelEvent>
#include <functional>
#include <string>

#include "input.h"
#include "kit_window.h"
#include "platform/skin/commands.h"

namespace {

using namespace skin;

// A box of the information box's size, known as "box".
class EditBoxTest : public KitWindow {
 protected:
  void SetUp() override {
    KitWindow::SetUp();
    box_ = make<EditBox>("EditboxEx", "box", QRect(14, 208, 290, 72));
  }

  // The middle of the left end of the box's `row`-th shown row, counted from
  // 0 (the text starts inside a one-pixel frame and a four-pixel margin).
  QPoint row_start(int row) const {
    const int height = QFontMetrics(box_->font()).height();
    return QPoint(6, 5 + row * height + height / 2);
  }

  // What an input method sends while the user composes, and when it commits
  // `text` in place of `replaced` characters from `replaced_from` on (counted
  // from the caret).
  void compose(const QString& preedit) {
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(box_, &event);
  }
  void commit(const QString& text, int replaced_from = 0, int replaced = 0) {
    QInputMethodEvent event;
    event.setCommitString(text, replaced_from, replaced);
    QApplication::sendEvent(box_, &event);
  }

  // The box's answer to an input method's question.
  QVariant ask(Qt::InputMethodQuery query) {
    QInputMethodQueryEvent event(query);
    QApplication::sendEvent(box_, &event);
    return event.value(query);
  }

  EditBox* box_ = nullptr;
};

TEST_F(EditBoxTest, TextReadsAndWritesWithCrLfLineEnds) {
  const struct {
    std::string_view written;
    std::string_view read;
  } cases[] = {
      {"", ""},
      {"one line", "one line"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb\rc", "a\r\nb\r\nc"},
      {"\xCE\xC4\xBC\xFE\r\n\r\n", "\xCE\xC4\xBC\xFE\r\n\r\n"},  // 文件
      {"\xD6\n\xD6", "\xD6\r\n\xD6"},         // a lone first byte does not take the line break
      {std::string_view("ab\0cd", 5), "ab"},  // a text ends at its first zero byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    set_control_text("box", c.written);
    EXPECT_EQ(control_text("box"), c.read);
  }
}

TEST_F(EditBoxTest, InsertsAtACharacterPositionOrAtTheEnd) {
  const struct {
    int position;
    const char* inserted;
    const char* result;
  } cases[] = {
      {-1, "ab\r\n", "ab\r\n"},
      {-1, "cd\r\n", "ab\r\ncd\r\n"},
      {0, "<", "<ab\r\ncd\r\n"},
      {5, "|", "<ab\r\n|cd\r\n"},
      {4, "^", "<ab\r\n^|cd\r\n"},  // between CR and LF: after the line break
      {99, "!", "<ab\r\n^|cd\r\n!"},
      {0, "\xD6\xD0", "\xD6\xD0<ab\r\n^|cd\r\n!"},  // 中
      {1, "-", "\xD6\xD0-<ab\r\n^|cd\r\n!"},        // one character, two bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    editbox_insert_text("box", c.position, c.inserted);
    EXPECT_EQ(control_text("box"), c.result);
  }
}

TEST_F(EditBoxTest, TypedTextAndEnterReadBackInTheClear) {
  show();
  box_->setFocus();
  QTest::keyClicks(box_, "pan");
  QTest::keyClick(box_, Qt::Key_Return);
  QTest::keyClicks(box_, "link");
  EXPECT_EQ(control_text("box"), "pan\r\nlink");
}

TEST_F(EditBoxTest, KeysEditWholeCharacters) {
  show();
  box_->setFocus();
  set_control_text("box",
                   "a\xD6\xD0"
                   "b\r\nc");  // a中b, c
  const struct {
    const char* what;
    std::function<void()> keys;
    const char* text;
  } steps[] = {
      {"Backspace after 中 takes both its bytes",
       [this] {
         QTest::keyClick(box_, Qt::Key_End);
         QTest::keyClick(box_, Qt::Key_Left);
         QTest::keyClick(box_, Qt::Key_Backspace);
       },
       "ab\r\nc"},
      {"typed Chinese goes in as GBK",
       [this] {
         QTest::sendKeyEvent(QTest::Click, box_, Qt::Key_unknown, QString::fromUtf8("\xE6\x96\x87"),
                             Qt::NoModifier);
       },
       "a\xCE\xC4"
       "b\r\nc"},  // 文
      {"Shift+Left selects the whole character, typing replaces it",
       [this] {
         QTest::keyClick(box_, Qt::Key_Left, Qt::ShiftModifier);
         QTest::keyClicks(box_, "x");
       },
       "axb\r\nc"},
      {"Delete at the end of a line joins the next",
       [this] {
         QTest::keyClick(box_, Qt::Key_End);
         QTest::keyClick(box_, Qt::Key_Delete);
       },
       "axbc"},
      {"Enter breaks the line at the caret", [this] { QTest::keyClick(box_, Qt::Key_Return); },
       "axb\r\nc"},
      {"Up goes to the row above, Home to its start",
       [this] {
         QTest::keyClick(box_, Qt::Key_Up);
         QTest::keyClick(box_, Qt::Key_Home);
         QTest::keyClicks(box_, ">");
       },
       ">axb\r\nc"},
      {"all selected and deleted",
       [this] {
         QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(box_, Qt::Key_Delete);
       },
       ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.keys();
    EXPECT_EQ(control_text("box"), step.text);
  }
}

TEST_F(EditBoxTest, CopyCutAndPasteCarryUnicodeThroughTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  set_control_text("box", "\xD6\xD0\xCE\xC4\r\nx");  // 中文, x
  QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\nx"));

  QTest::keyClick(box_, Qt::Key_End, Qt::ControlModifier);
  clipboard->setText(QStringLiteral("a\r\nb"));
  QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(control_text("box"), "\xD6\xD0\xCE\xC4\r\nxa\r\nb");

  clipboard->setText(QString::fromUtf16(u"c\0d", 3));  // ends at its zero character
  QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(control_text("box"), "\xD6\xD0\xCE\xC4\r\nxa\r\nbc");

  QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(control_text("box"), "");
  EXPECT_EQ(clipboard->text(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\nxa\nbc"));
}

TEST_F(EditBoxTest, APressPutsTheCaretWhereItFallsAlsoInAWrappedRow) {
  show();
  const Text long_line(100, 'a');  // wider than the box: wraps onto further rows
  set_control_text("box", long_line + "\r\nb");
  input::click(box_, row_start(1));
  QTest::keyClicks(box_, "X");
  Text text = control_text("box");
  const std::size_t at = text.find('X');
  EXPECT_GT(at, 0u);
  EXPECT_LT(at, 100u);
  EXPECT_EQ(text.erase(at, 1), long_line + "\r\nb");

  // Below the last row: the end of the text.
  input::click(box_, QPoint(100, 68));
  QTest::keyClicks(box_, "Y");
  EXPECT_EQ(control_text("box").back(), 'Y');
}

TEST_F(EditBoxTest, TheViewFollowsTheCaretAndTheWheel) {
  show();
  set_control_text("box", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
  // The caret to the last line, then a press on the top row shown: not line 1.
  QTest::keyClick(box_, Qt::Key_End, Qt::ControlModifier);
  input::click(box_, row_start(0));
  QTest::keyClicks(box_, "X");
  const Text scrolled = control_text("box");
  EXPECT_GT(scrolled.find('X'), scrolled.find('5'));

  // Three rows a notch: two notches up bring line 1 back to the top.
  QWheelEvent up(QPointF(50, 30), box_->mapToGlobal(QPointF(50, 30)), QPoint(), QPoint(0, 240),
                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box_, &up);
  input::click(box_, row_start(0));
  QTest::keyClicks(box_, "Y");
  EXPECT_EQ(control_text("box").substr(0, 2), "Y1");
}

TEST_F(EditBoxTest, ALineOfManyMegabytesIsKeptWholeAndEditedAtItsEnd) {
  show();
  const Text long_line(16 << 20, 'a');
  set_control_text("box", long_line + "\r\nb");
  EXPECT_FALSE(box_->grab().isNull());
  QTest::keyClick(box_, Qt::Key_End);
  QTest::keyClicks(box_, "z");
  EXPECT_EQ(control_text("box"), long_line + "z\r\nb");
}

TEST_F(EditBoxTest, AnInputMethodsTextGoesInAtTheCaretAsTypedTextDoes) {
  const struct {
    const char* what;
    const char* text;
    std::function<void()> keys;
    QString committed;
    int replaced_from, replaced;
    const char* result;
  } cases[] = {
      {"Chinese at the caret", "ab", [this] { QTest::keyClick(box_, Qt::Key_Left); },
       QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"), 0, 0,
       "a\xD6\xD0\xCE\xC4"
       "b"},                                              // 中文
      {"in place of the selection", "a\xD6\xD0\xCE\xC4",  // a中文
       [this] { QTest::keyClick(box_, Qt::Key_Left, Qt::ShiftModifier); },
       QString::fromUtf8("\xE5\xAD\x97"), 0, 0, "a\xD6\xD0\xD7\xD6"},  // a中字
      {"a character GBK lacks as '?'", "", [] {}, QStringLiteral(u"x\u0E01y"), 0, 0, "x?y"},
      {"in place of the character before the caret, as the input method asks", "b\r\na\xD6\xD0",
       [] {}, QString::fromUtf8("\xE6\x96\x87"), -1, 1, "b\r\na\xCE\xC4"},  // b, a文
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set_control_text("box", c.text);
    QTest::keyClick(box_, Qt::Key_End, Qt::ControlModifier);
    c.keys();
    compose(QStringLiteral("zi"));  // as the user types, before choosing
    commit(c.committed, c.replaced_from, c.replaced);
    EXPECT_EQ(control_text("box"), c.result);
  }
}

TEST_F(EditBoxTest, WhatAnInputMethodComposesShowsAtTheCaretUntilItCommits) {
  set_control_text("box", "ab");
  QTest::keyClick(box_, Qt::Key_End);
  QTest::keyClick(box_, Qt::Key_Left);
  const QImage plain = box_->grab().toImage();
  const qreal caret = ask(Qt::ImCursorRectangle).toRectF().left();

  compose(QStringLiteral("zhong"));
  EXPECT_EQ(control_text("box"), "ab");
  EXPECT_NE(box_->grab().toImage(), plain);
  // The caret stands after the preedit, which pushes the rest of the line on.
  EXPECT_NEAR(ask(Qt::ImCursorRectangle).toRectF().left() - caret,
              QFontMetricsF(box_->font()).horizontalAdvance(QStringLiteral("zhong")), 1);

  compose(QString());  // given up
  EXPECT_EQ(box_->grab().toImage(), plain);

  // A caret moved while composing takes the preedit along.
  const qreal zh = QFontMetricsF(box_->font()).horizontalAdvance(QStringLiteral("zh"));
  compose(QStringLiteral("zh"));
  EXPECT_NEAR(ask(Qt::ImCursorRectangle).toRectF().left(), caret + zh, 1);
  QTest::keyClick(box_, Qt::Key_Home);
  EXPECT_NEAR(ask(Qt::ImCursorRectangle).toRectF().left(), 5 + zh, 1);
  commit(QString::fromUtf8("\xE4\xB8\xAD"));  // 中
  QTest::keyClicks(box_, "c");                // the caret is after the committed text
  EXPECT_EQ(control_text("box"),
            "\xD6\xD0"
            "cab");
}

TEST_F(EditBoxTest, AnInputMethodIsToldWhereTheCaretIsAndTheTextOfItsLine) {
  EXPECT_TRUE(ask(Qt::ImEnabled).toBool());
  EXPECT_TRUE(ask(Qt::ImHints).value<Qt::InputMethodHints>() & Qt::ImhMultiLine);

  set_control_text("box", "ab\r\n\xD6\xD0x\r\ncd");  // ab, 中x, cd
  QTest::keyClick(box_, Qt::Key_Down);
  QTest::keyClick(box_, Qt::Key_Right);
  EXPECT_EQ(ask(Qt::ImSurroundingText).toString(), QString::fromUtf8("\xE4\xB8\xADx"));
  EXPECT_EQ(ask(Qt::ImCursorPosition).toInt(), 1);
  // After 中 on the second row, inside the frame and margin.
  const QRectF caret = ask(Qt::ImCursorRectangle).toRectF();
  const QFontMetricsF metrics(box_->font());
  EXPECT_NEAR(caret.left(), 5 + metrics.horizontalAdvance(QString::fromUtf8("\xE4\xB8\xAD")), 1);
  EXPECT_NEAR(caret.top(), 5 + metrics.height(), 2);
  EXPECT_GT(caret.height(), metrics.height() / 2);
}

TEST_F(EditBoxTest, OfALineOfManyMegabytesAnInputMethodIsToldOnlyTheTextNearTheCaret) {
  const struct {
    const char* what;
    Text line;
    QString last;
  } cases[] = {
      {"letters", Text(16 << 20, 'a'), QStringLiteral("a")},
      {"Chinese characters",
       [] {
         Text line;
         for (int i = 0; i < 8 << 20; ++i) line += "\xD6\xD0";  // 中
         return line;
       }(),
       QString::fromUtf8("\xE4\xB8\xAD")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set_control_text("box", c.line + "\r\nb");
    QTest::keyClick(box_, Qt::Key_End);
    const QString surrounding = ask(Qt::ImSurroundingText).toString();
    EXPECT_GT(surrounding.size(), 100);
    EXPECT_LT(surrounding.size(), 1000);
    EXPECT_TRUE(surrounding.endsWith(c.last));
    EXPECT_EQ(ask(Qt::ImCursorPosition).toInt(), surrounding.size());

    commit(QString::fromUtf8("\xE6\x96\x87"));  // 文
    EXPECT_EQ(control_text("box"), c.line + "\xCE\xC4\r\nb");
  }
}

}  // namespace
