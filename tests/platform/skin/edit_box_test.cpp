// The edit box: its text read and written with CR LF line ends, inserts by
// character position, editing with keys, mouse and clipboard over whole GBK
// characters, a view that follows the caret, lines far longer than it
// shows, and typing through an input method.
#include "platform/skin/edit_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <functional>
#include <string>

#include "input.h"
#include "kit_window.h"
#include "platform/skin/commands.h"
#include "platform/skin/gbk.h"

namespace {

using namespace skin;

// A box of the information box's size, known as "box".
class EditBoxTest : public KitWindow {
 protected:
  // Each test starts with a fresh box of 290 by 72 at (14, 208), reached as "box" through the
  // commands.
  void SetUp() override {
    KitWindow::SetUp();
    box_ = make<EditBox>("EditboxEx", "box", QRect(14, 208, 290, 72));
  }

  // The middle of the left end of the box's `row`-th shown row, counted from
  // 0 (the text starts inside a one-pixel frame and a four-pixel margin).
  QPoint row_start(int row) const {
    // With a row height of 17, row 1's point is at y = 5 + 17 + 8 = 30; x 6 is one pixel into the
    // text.
    const int height = QFontMetrics(box_->font()).height();
    return QPoint(6, 5 + row * height + height / 2);
  }

  // What an input method sends while the user composes, and when it commits
  // `text` in place of `replaced` characters from `replaced_from` on (counted
  // from the caret).
  void compose(const QString& preedit) {
    // A preedit with no attributes; an empty one ends the composition, as a user giving up would.
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(box_, &event);
  }
  void commit(const QString& text, int replaced_from = 0, int replaced = 0) {
    // A negative replaced_from reaches back before the caret: -1 with 1 replaces the character
    // just before it.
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

  // A turn of the wheel over the box, in eighths of a degree, positive away
  // from the user.
  void turn_wheel(int units, Qt::KeyboardModifiers modifiers = {}) {
    // Sent straight to the box with an angle delta of (0, units) and no pixel delta; 120 is one
    // notch of the wheel.
    QWheelEvent turn(QPointF(50, 30), box_->mapToGlobal(QPointF(50, 30)), QPoint(),
                     QPoint(0, units), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box_, &turn);
  }

  // The caret to the end of a first line followed by the line "b": End
  // would stop at the end of the line's first row.
  void to_end_of_first_line() {
    // Ctrl+End puts the caret after "b"; the first Left goes before "b", the second over the line
    // break to the end of the first line.
    QTest::keyClick(box_, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box_, Qt::Key_Left);
    QTest::keyClick(box_, Qt::Key_Left);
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
  // A lone LF and a lone CR both read back as CR LF; the lead byte 0xD6 before an LF stays alone
  // and the break stays a break; a zero byte cuts the text, so "ab\0cd" reads "ab".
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
  // The cases run on one box in turn, each from the previous result. Positions count characters:
  // CR and LF one each, a GBK pair one. In "<ab\r\n|cd\r\n", 4 falls between CR and LF and the
  // insert goes after the break, before "|"; 99 lies past the end and appends, as -1 does.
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
  // Return goes into the text as CR LF.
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
         // A key event with no known key that carries the text of one Chinese character, as the
         // typing of a character without a key code.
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
  // The steps run in order on one box, each from where the last left text and caret. In "a中b", End
  // and Left put the caret between 中 and b, Backspace takes both of 中's bytes and leaves the caret
  // after "a" for the typed 文, and Shift+Left then selects 文 whole.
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
  // The clipboard gets Unicode with LF between lines, not GBK bytes or CR LF.
  EXPECT_EQ(clipboard->text(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\nx"));

  QTest::keyClick(box_, Qt::Key_End, Qt::ControlModifier);
  clipboard->setText(QStringLiteral("a\r\nb"));
  QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
  // A pasted CR LF stays a single line break.
  EXPECT_EQ(control_text("box"), "\xD6\xD0\xCE\xC4\r\nxa\r\nb");

  clipboard->setText(QString::fromUtf16(u"c\0d", 3));  // ends at its zero character
  QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(control_text("box"), "\xD6\xD0\xCE\xC4\r\nxa\r\nbc");

  QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(control_text("box"), "");
  // Cut empties the box and leaves the whole text, joined by LF, on the clipboard.
  EXPECT_EQ(clipboard->text(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\nxa\nbc"));
}

TEST_F(EditBoxTest, APressPutsTheCaretWhereItFallsAlsoInAWrappedRow) {
  show();
  const Text long_line(100, 'a');  // wider than the box: wraps onto further rows
  set_control_text("box", long_line + "\r\nb");
  // Row 1 is the second row of the wrapped first line, so the X lands inside that line, neither at
  // its start nor in "b".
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

  // Three rows a notch, and no more than a box of rows at once: two notches
  // up bring line 1 back to the top.
  for (int notch = 0; notch < 2; ++notch) turn_wheel(120);
  input::click(box_, row_start(0));
  QTest::keyClicks(box_, "Y");
  EXPECT_EQ(control_text("box").substr(0, 2), "Y1");
}

TEST_F(EditBoxTest, ALineOfManyMegabytesIsKeptWholeAndEditedAtItsEnd) {
  show();
  // 16 << 20 is 16777216 bytes on a single line.
  const Text long_line(16 << 20, 'a');
  set_control_text("box", long_line + "\r\nb");
  // A non-null grab shows the box still paints with that line in view.
  EXPECT_FALSE(box_->grab().isNull());
  to_end_of_first_line();
  QTest::keyClicks(box_, "z");
  // Editing at the line's end keeps all 16777216 bytes and puts "z" before the line break.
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
  // Each case starts from its text with the caret at the end, runs its keys, composes "zi" and
  // commits; the result shows where the commit went. U+0E01 has no GBK form and goes in as '?'; -1
  // with 1 replaces the one character 中, two GBK bytes, before the caret.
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
  // The caret between "a" and "b"; this picture and caret rectangle are the baseline for what
  // follows.
  const QImage plain = box_->grab().toImage();
  const qreal caret = ask(Qt::ImCursorRectangle).toRectF().left();

  compose(QStringLiteral("zhong"));
  EXPECT_EQ(control_text("box"), "ab");
  // The preedit changes the picture but not the text.
  EXPECT_NE(box_->grab().toImage(), plain);
  // The caret stands after the preedit, which pushes the rest of the line on.
  EXPECT_NEAR(ask(Qt::ImCursorRectangle).toRectF().left() - caret,
              QFontMetricsF(box_->font()).horizontalAdvance(QStringLiteral("zhong")), 1);

  compose(QString());  // given up
  // Giving up restores the picture pixel for pixel.
  EXPECT_EQ(box_->grab().toImage(), plain);

  // A caret moved while composing takes the preedit along.
  const qreal zh = QFontMetricsF(box_->font()).horizontalAdvance(QStringLiteral("zh"));
  compose(QStringLiteral("zh"));
  EXPECT_NEAR(ask(Qt::ImCursorRectangle).toRectF().left(), caret + zh, 1);
  QTest::keyClick(box_, Qt::Key_Home);
  // 5 is the frame and margin: after Home the caret, with the preedit ahead of it, stands at 5
  // plus the width of "zh".
  EXPECT_NEAR(ask(Qt::ImCursorRectangle).toRectF().left(), 5 + zh, 1);
  commit(QString::fromUtf8("\xE4\xB8\xAD"));  // 中
  QTest::keyClicks(box_, "c");                // the caret is after the committed text
  // The commit goes in at the start where the preedit stood, so 中 comes first, then the typed "c",
  // then "ab".
  EXPECT_EQ(control_text("box"),
            "\xD6\xD0"
            "cab");
}

TEST_F(EditBoxTest, AnInputMethodIsToldWhereTheCaretIsAndTheTextOfItsLine) {
  // The box accepts input methods and asks for multi-line input.
  EXPECT_TRUE(ask(Qt::ImEnabled).toBool());
  EXPECT_TRUE(ask(Qt::ImHints).value<Qt::InputMethodHints>() & Qt::ImhMultiLine);

  set_control_text("box", "ab\r\n\xD6\xD0x\r\ncd");  // ab, 中x, cd
  QTest::keyClick(box_, Qt::Key_Down);
  QTest::keyClick(box_, Qt::Key_Right);
  // Only the caret's own line is told, in Unicode, and the caret is 1 UTF-16 unit into it, after
  // 中.
  EXPECT_EQ(ask(Qt::ImSurroundingText).toString(), QString::fromUtf8("\xE4\xB8\xADx"));
  EXPECT_EQ(ask(Qt::ImCursorPosition).toInt(), 1);
  // After 中 on the second row, inside the frame and margin.
  const QRectF caret = ask(Qt::ImCursorRectangle).toRectF();
  const QFontMetricsF metrics(box_->font());
  EXPECT_NEAR(caret.left(), 5 + metrics.horizontalAdvance(QString::fromUtf8("\xE4\xB8\xAD")), 1);
  // The top is one row below the text's start at 5, within 2 pixels.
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
         // 8 << 20 byte pairs make a line of 16777216 bytes, the same size as the letters.
         for (int i = 0; i < 8 << 20; ++i) line += "\xD6\xD0";  // 中
         return line;
       }(),
       QString::fromUtf8("\xE4\xB8\xAD")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set_control_text("box", c.line + "\r\nb");
    to_end_of_first_line();
    const QString surrounding = ask(Qt::ImSurroundingText).toString();
    // Between 100 and 1000 characters around the caret, not the whole line.
    EXPECT_GT(surrounding.size(), 100);
    EXPECT_LT(surrounding.size(), 1000);
    EXPECT_TRUE(surrounding.endsWith(c.last));
    // The caret stands at the very end of the text told, as it stands at the end of the line.
    EXPECT_EQ(ask(Qt::ImCursorPosition).toInt(), surrounding.size());

    commit(QString::fromUtf8("\xE6\x96\x87"));  // 文
    // The commit still goes in at the caret of the full line, before its break.
    EXPECT_EQ(control_text("box"), c.line + "\xCE\xC4\r\nb");
  }
}

}  // namespace

// The box beside the desktop's stock text box, of the same size, font and
// frame: the same keys and clicks leave both with the same text, selection
// and caret.
class EditBoxAsStockTest : public EditBoxTest {
 protected:
  void SetUp() override {
    EditBoxTest::SetUp();
    // The stock box sits above ours at (14, 120) with the same size; a plain one-pixel box frame
    // and no scroll bars leave both the same width for text.
    stock_ = new QPlainTextEdit(window_.get());
    stock_->setGeometry(14, 120, 290, 72);
    stock_->setFont(box_->font());
    stock_->setFrameStyle(QFrame::Box | QFrame::Plain);
    stock_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    show();
  }

  // What a box holds after `steps`: the selected text, then the text with
  // "|" typed in place of the selection, so that the caret shows too.
  QString outcome(QWidget* box, const std::function<QString()>& text,
                  const std::function<void(QWidget*)>& steps) {
    // Clearing first means a step that selects nothing copies nothing, so `selected` stays empty
    // rather than holding an earlier case's text.
    steps(box);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    const QString selected = clipboard->text();
    // Typing "|" replaces any selection, so the returned text marks where the caret ended up.
    QTest::keyClicks(box, "|");
    return selected + QStringLiteral(" => ") + text();
  }

  // Starts both boxes with `text` (\n between lines), runs `steps` on each
  // and compares what they hold.
  void compare(const QString& text, const std::function<void(QWidget*)>& steps) {
    stock_->setPlainText(text);
    // Ours gets the same text as GBK; what it reads back is turned into Unicode with LF line ends
    // before the comparison.
    set_control_text("box", to_gbk(text));
    const QString stock = outcome(
        stock_, [this] { return stock_->toPlainText(); }, steps);
    const QString ours = outcome(
        box_,
        [] {
          return from_gbk(control_text("box"))
              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        },
        steps);
    // Compared as std::string, which gtest prints on a mismatch.
    EXPECT_EQ(ours.toStdString(), stock.toStdString());
  }

  QPlainTextEdit* stock_ = nullptr;
};

// Steps that press keys, each with its modifiers.
std::function<void(QWidget*)> keys(
    std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> pressed) {
  // The pairs are copied out of the initializer_list, whose array lives only until the call ends,
  // so the returned step still has them when run later.
  const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> all(pressed);
  return [all](QWidget* box) {
    for (const auto& [key, modifiers] : all) QTest::keyClick(box, key, modifiers);
  };
}

// Short names for the modifiers in the case tables below.
constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

TEST_F(EditBoxAsStockTest, KeysMoveSelectAndDeleteAsInTheStockBox) {
  const QString words =
      QStringLiteral("pan.baidu.com/s/1abc  ?pwd=x9z  next, word;\nshort\nlast line here");
  const QString wrapped = QStringLiteral(
      "a line of many words that wraps onto a second and a third row of the box, "
      "and on to a fourth\nend");
  QString many_lines;
  // Twenty lines, each ending in \n, far more than the box shows at once, for the page keys.
  for (int line = 1; line <= 20; ++line) many_lines += QStringLiteral("line %1\n").arg(line);
  const struct {
    const char* what;
    QString text;
    std::function<void(QWidget*)> steps;
  } cases[] = {
      {"Ctrl+Right by words", words,
       keys({{Qt::Key_Right, ctrl},
             {Qt::Key_Right, ctrl},
             {Qt::Key_Right, ctrl},
             {Qt::Key_Right, ctrl}})},
      {"Ctrl+Right over the line's end", words,
       keys({{Qt::Key_End, none}, {Qt::Key_Right, ctrl}, {Qt::Key_Right, ctrl}})},
      {"Ctrl+Left by words", words,
       keys({{Qt::Key_Down, none},
             {Qt::Key_Left, ctrl},
             {Qt::Key_Left, ctrl},
             {Qt::Key_Left, ctrl}})},
      {"Ctrl+Shift+Right selects words", words,
       keys({{Qt::Key_Right, ctrl | shift}, {Qt::Key_Right, ctrl | shift}})},
      {"Ctrl+Backspace deletes a word", words,
       keys({{Qt::Key_End, none}, {Qt::Key_Backspace, ctrl}, {Qt::Key_Backspace, ctrl}})},
      {"Ctrl+Delete deletes a word", words, keys({{Qt::Key_Delete, ctrl}, {Qt::Key_Delete, ctrl}})},
      {"Ctrl+Backspace with a selection deletes it", words,
       keys({{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Backspace, ctrl}})},
      {"Left with a selection goes to its start", words,
       keys({{Qt::Key_Right, none},
             {Qt::Key_Right, shift},
             {Qt::Key_Right, shift},
             {Qt::Key_Left, none}})},
      {"Right with a selection goes to its end", words,
       keys({{Qt::Key_Right, ctrl},
             {Qt::Key_Left, shift},
             {Qt::Key_Left, shift},
             {Qt::Key_Right, none}})},
      {"Up Up past a short line keeps the column", words,
       keys({{Qt::Key_End, ctrl},
             {Qt::Key_Home, none},
             {Qt::Key_Right, ctrl},
             {Qt::Key_Right, ctrl},
             {Qt::Key_Up, none},
             {Qt::Key_Up, none}})},
      {"Down Down past a short line keeps the column", words,
       keys({{Qt::Key_End, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}})},
      {"Home and End of a wrapped row", wrapped,
       keys({{Qt::Key_Down, none},
             {Qt::Key_Right, none},
             {Qt::Key_End, none},
             {Qt::Key_Home, shift}})},
      {"End of the first row", wrapped, keys({{Qt::Key_End, none}, {Qt::Key_End, shift}})},
      {"Shift+Down on the last row selects to the end", words,
       keys({{Qt::Key_End, ctrl}, {Qt::Key_Home, none}, {Qt::Key_Down, shift}})},
      {"Shift+Up on the first row selects to the start", words,
       keys({{Qt::Key_Right, none}, {Qt::Key_Up, shift}})},
      {"Up on the first row stays", words, keys({{Qt::Key_Right, none}, {Qt::Key_Up, none}})},
      {"PageDown", many_lines, keys({{Qt::Key_Right, none}, {Qt::Key_PageDown, none}})},
      {"PageDown twice, PageUp", many_lines,
       keys({{Qt::Key_PageDown, none}, {Qt::Key_PageDown, none}, {Qt::Key_PageUp, none}})},
      {"PageDown to the end", many_lines,
       keys({{Qt::Key_End, ctrl},
             {Qt::Key_Up, none},
             {Qt::Key_Up, none},
             {Qt::Key_PageDown, none}})},
      {"PageUp to the start", many_lines,
       keys({{Qt::Key_Down, none}, {Qt::Key_End, none}, {Qt::Key_PageUp, none}})},
      {"Shift+PageDown selects", many_lines, keys({{Qt::Key_PageDown, shift}})},
      {"Ctrl+Z takes back a run of typing", words,
       [](QWidget* box) {
         QTest::keyClicks(box, "abc def");
         QTest::keyClick(box, Qt::Key_Z, ctrl);
       }},
      {"Ctrl+Z after typing and Backspaces", words,
       [](QWidget* box) {
         QTest::keyClicks(box, "abc");
         QTest::keyClick(box, Qt::Key_Backspace);
         QTest::keyClick(box, Qt::Key_Backspace);
         QTest::keyClick(box, Qt::Key_Z, ctrl);
       }},
      {"Ctrl+Z twice after typing and Backspaces", words,
       [](QWidget* box) {
         QTest::keyClicks(box, "abc");
         QTest::keyClick(box, Qt::Key_Backspace);
         QTest::keyClick(box, Qt::Key_Z, ctrl);
         QTest::keyClick(box, Qt::Key_Z, ctrl);
       }},
      {"Ctrl+Z of Deletes", words,
       keys({{Qt::Key_Delete, none},
             {Qt::Key_Delete, none},
             {Qt::Key_Delete, none},
             {Qt::Key_Z, ctrl}})},
      {"Ctrl+Z of a line break", words,
       [](QWidget* box) {
         QTest::keyClicks(box, "ab");
         QTest::keyClick(box, Qt::Key_Return);
         QTest::keyClicks(box, "cd");
         QTest::keyClick(box, Qt::Key_Z, ctrl);
         QTest::keyClick(box, Qt::Key_Z, ctrl);
       }},
      {"Ctrl+Z, Ctrl+Y", words,
       [](QWidget* box) {
         QTest::keyClicks(box, "abc");
         QTest::keyClick(box, Qt::Key_Z, ctrl);
         QTest::keyClick(box, Qt::Key_Y, ctrl);
       }},
      {"Ctrl+Z, Ctrl+Shift+Z", words,
       [](QWidget* box) {
         QTest::keyClicks(box, "abc");
         QTest::keyClick(box, Qt::Key_Z, ctrl);
         QTest::keyClick(box, Qt::Key_Z, ctrl | shift);
       }},
      {"typing over a selection, then Ctrl+Z", words,
       [](QWidget* box) {
         QTest::keyClick(box, Qt::Key_Right, ctrl | shift);
         QTest::keyClicks(box, "xy");
         QTest::keyClick(box, Qt::Key_Z, ctrl);
       }},
      {"Ctrl+Z of a word deleted", words, keys({{Qt::Key_Delete, ctrl}, {Qt::Key_Z, ctrl}})},
      {"Tab is typed", words, keys({{Qt::Key_Tab, none}})},
  };
  // Each case compares the selection, text and caret the stock box and ours reach after the same
  // keys, undo and redo included.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    compare(c.text, c.steps);
  }
}

TEST_F(EditBoxAsStockTest, DoubleAndTripleClicksSelectAsInTheStockBox) {
  // Four lines, the third of them empty.
  const QString text = QStringLiteral("first words, and more\nsecond line  here\n\nlast");
  const struct {
    const char* what;
    QPoint at;
    int clicks;
  } cases[] = {
      {"a word", QPoint(20, 12), 2},
      {"a word further on", QPoint(60, 12), 2},
      {"spaces after a word", QPoint(90, 29), 2},
      {"an empty line", QPoint(20, 46), 2},
      {"a line", QPoint(20, 12), 3},
      {"the last line", QPoint(20, 63), 3},
  };
  // The points step down 17 pixels a row: y 12 in the first line, 29 in the second, 46 on the
  // empty third, 63 on the last. A triple click is a double click and one more click at the same
  // point.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    compare(text, [&c](QWidget* box) {
      input::double_click(box, c.at);
      if (c.clicks == 3) input::click(box, c.at);
    });
  }
}

TEST_F(EditBoxAsStockTest, TheMouseAndTheWheelSelectAndScrollAsInTheStockBox) {
  QString many_lines;
  for (int line = 1; line <= 20; ++line)
    many_lines += QStringLiteral("line %1 of text\n").arg(line);
  const auto wheel = [](int turns, int units) {
    return [turns, units](QWidget* box) {
      for (int turn = 0; turn < turns; ++turn) {
        // Each turn is sent as an angle delta of `units`; 120 is one notch.
        QWheelEvent event(QPointF(50, 30), box->mapToGlobal(QPointF(50, 30)), QPoint(),
                          QPoint(0, units), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The stock box takes the wheel on its viewport.
        auto* scroll_area = qobject_cast<QAbstractScrollArea*>(box);
        QApplication::sendEvent(scroll_area ? scroll_area->viewport() : box, &event);
      }
      input::click(box, QPoint(30, 8));  // on the top row shown
    };
  };
  const struct {
    const char* what;
    std::function<void(QWidget*)> steps;
  } cases[] = {
      {"a notch down", wheel(1, -120)},
      {"sixteen small turns add up", wheel(16, -15)},
      {"seven small turns make less than a row", wheel(2, -15)},
      {"a long turn scrolls a box of rows at most", wheel(1, -1200)},
      {"a drag selects",
       [](QWidget* box) {
         input::press(box, QPoint(20, 8));
         input::move(box, QPoint(60, 40));
         input::release(box, QPoint(60, 40));
       }},
      {"Shift and a click select from the caret",
       [](QWidget* box) {
         input::click(box, QPoint(20, 8));
         QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                           input::in_window(box, QPoint(50, 40)));
       }},
      {"a click in the selection puts the caret there",
       [](QWidget* box) {
         QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
         input::click(box, QPoint(30, 8));
       }},
  };
  // Sixteen turns of 15 add up to 240, two notches; two turns of 15 to 30; a single turn of 1200
  // is ten notches. The wheel steps end with a click on the top row shown, so the typed "|" shows
  // how far each box scrolled.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    compare(many_lines, c.steps);
  }
}

TEST_F(EditBoxAsStockTest, TheContextMenuOffersWhatTheStockBoxOffers) {
  // The menu's items, with their shortcuts, and which can be chosen.
  const auto items = [](QMenu* menu) {
    // Separators show as "--" and disabled items get " (off)", so the comparison covers order,
    // text with shortcuts and what can be chosen; the menu is deleted once read.
    QStringList shown;
    for (QAction* action : menu->actions()) {
      shown += action->isSeparator() ? QStringLiteral("--")
                                     : action->text() + (action->isEnabled() ? "" : " (off)");
    }
    delete menu;
    return shown.join(u'|').toStdString();
  };
  const auto ours = [this] {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            box_->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(box_, &event);
    // The box shows its menu as the active popup, and it is taken from there.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  };
  const struct {
    const char* what;
    QString text;
    std::function<void(QWidget*)> steps;
    QString clipboard;
  } cases[] = {
      {"empty, nothing to paste", "", [](QWidget*) {}, ""},
      {"text, a selection and something to paste", "some text",
       keys({{Qt::Key_Right, Qt::ShiftModifier}}), "pasted"},
      {"after typing, undo and redo", "x",
       [](QWidget* box) {
         QTest::keyClicks(box, "ab");
         QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stock_->setPlainText(c.text);
    set_control_text("box", to_gbk(c.text));
    // The steps run on both boxes before the clipboard is set, so the paste item reflects the
    // case's clipboard.
    c.steps(stock_);
    c.steps(box_);
    QGuiApplication::clipboard()->setText(c.clipboard);
    EXPECT_EQ(items(ours()), items(stock_->createStandardContextMenu()));
  }
}

TEST_F(EditBoxTest, HeldBelowTheBoxTheSelectionGoesOnScrolling) {
  show();
  QString many_lines;
  for (int line = 1; line <= 40; ++line) many_lines += QStringLiteral("line %1\n").arg(line);
  // Forty lines and "last", far more than the box shows.
  set_control_text("box", to_gbk(many_lines + "last"));
  input::press(box_, row_start(0));
  // Below the box, right of the text, and held still there.
  input::move(box_, QPoint(280, 80));
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto selected_to_the_end = [&] {
    QTest::keyClick(box_, Qt::Key_C, Qt::ControlModifier);
    return clipboard->text().endsWith(QStringLiteral("last"));
  };
  // Holding the button below the box keeps extending the selection without further moves; the
  // check copies and polls for up to 10 seconds until the copy ends with "last".
  QTRY_VERIFY_WITH_TIMEOUT(selected_to_the_end(), 10000);
  input::release(box_, QPoint(280, 80));
}

TEST_F(EditBoxTest, TypedAndDroppedTextGoesInAsGbk) {
  show();
  set_control_text("box", "ab");
  // A character GBK lacks, typed, is '?' as a pasted one is; a tab is typed.
  QTest::keyClick(box_, Qt::Key_End);
  // A character GBK lacks goes in as '?'.
  QTest::sendKeyEvent(QTest::Click, box_, Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x98\x80"),
                      Qt::NoModifier);
  QTest::keyClick(box_, Qt::Key_Tab);
  EXPECT_EQ(control_text("box"), "ab?\t");
  // Tab goes into the text rather than moving focus; focus is checked only while the window is
  // active.
  EXPECT_TRUE(box_->hasFocus() || !box_->isActiveWindow());

  // Text dropped from another program goes in where it is dropped.
  QMimeData dropped;
  dropped.setText(QString::fromUtf8("\xE4\xB8\xAD"));  // 中
  const QPoint at(6, row_start(0).y());                // before "a"
  QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box_, &enter);
  QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box_, &drop);
  // The drop is accepted and 中 goes in as GBK before "a".
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(control_text("box"),
            "\xD6\xD0"
            "ab?\t");
}

TEST_F(EditBoxTest, SettingTheTextEndsAComposition) {
  set_control_text("box", "ab");
  compose(QStringLiteral("zhong"));
  set_control_text("box", "cd");
  // Setting the text drops the preedit and puts the caret at the start, at the margin's x of 5,
  // where "x" then goes.
  EXPECT_NEAR(ask(Qt::ImCursorRectangle).toRectF().left(), 5, 1);
  QTest::keyClicks(box_, "x");
  EXPECT_EQ(control_text("box"), "xcd");
}
