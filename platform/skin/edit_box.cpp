/*
 * Implements a multi-line text box over GBK bytes. text_ keeps the bytes, caret, selection and
 * undo history, and layout_ wraps them into rows. EditBox turns keys, mouse, drags, wheel and
 * input-method events into caret moves and edits. Every edit passes through edited(), which hands
 * the returned change to the layout and the top row and then scrolls the caret into view. The
 * scroll position is a Row (line start and row within that line), not a pixel offset. Outgoing
 * text travels as GbkMimeData.
 */
#include "platform/skin/edit_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleHints>
#include <QTextLine>

#include "platform/skin/gbk.h"
#include "platform/skin/gbk_characters.h"

namespace skin {
namespace {

using Edit = EditText::Edit;

// Between the frame and the text.
constexpr int margin = 4;
// Told to an input method of the caret's line on either side of the caret:
// words enough for it to compose by, and never a long line whole.
constexpr int surrounding_characters = 256;
// base is the translucent white filled under the text. frame is the grey of the plain box frame,
// which is set as the palette's WindowText because a plain QFrame strokes its frame in that
// colour.
const QColor base(255, 255, 255, 235);
const QColor frame(128, 128, 128, 200);

// Text for the clipboard or a drag, turned into Unicode only when a reader
// asks for it: selecting much text costs no conversion until it is pasted.
class GbkMimeData : public QMimeData {
 public:
  explicit GbkMimeData(Text text) : text_(std::move(text)) {}

  QStringList formats() const override { return {QStringLiteral("text/plain")}; }
  bool hasFormat(const QString& format) const override { return format == u"text/plain"; }

 protected:
  // Converted on each request, so every reader gets Unicode from the one GBK copy, and any format
  // other than text/plain yields an empty QVariant.
  QVariant retrieveData(const QString& format, QMetaType) const override {
    return format == u"text/plain" ? QVariant(from_gbk(text_)) : QVariant();
  }

 private:
  Text text_;
};

}  // namespace

EditBox::EditBox(const TextStyle& style, const QColor& selection, QWidget* parent)
    : QFrame(parent), style_(style), selection_(selection), layout_(text_, style.font) {
  setFont(style.font);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, frame);
  setPalette(colours);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  // Without this attribute Qt sends the widget no input-method events or queries.
  setAttribute(Qt::WA_InputMethodEnabled);
  setInputMethodHints(Qt::ImhMultiLine);
  setAcceptDrops(true);
}

void EditBox::set_text(std::string_view text) {
  // A pending composition belongs to the old text, so it is dropped and the input method is told
  // to forget it.
  if (!layout_.preedit().isEmpty()) {
    layout_.set_preedit({});
    if (hasFocus()) QGuiApplication::inputMethod()->reset();
  }
  // Read before the text is assigned, because the change must report how many bytes were replaced.
  const std::size_t old_size = text_.bytes().size();
  text_.assign(text);
  top_ = {0, 0};
  goal_x_.reset();
  // The whole old text counts as replaced: swapping 10 bytes for 4 reports a change at 0 removing
  // 10 and inserting 4.
  text_changed({0, old_size, text_.bytes().size()});
}

void EditBox::insert_text(int position, std::string_view text) {
  text_changed(text_.insert(position, text));
}

QRect EditBox::text_area() const {
  return contentsRect().adjusted(margin, margin, -margin, -margin);
}

const EditLayout& EditBox::lines() const {
  // Asked each time: a hidden box gets no resize event when it is placed.
  layout_.set_width(text_area().width());
  return layout_;
}

void EditBox::text_changed(const EditText::Change& change) {
  layout_.changed(change);
  // The top row keeps to its text: a change before its line moves it along.
  if (change.at + change.removed < top_.line) {
    top_.line = top_.line - change.removed + change.inserted;
  } else if (change.at < top_.line) {
    top_.line = change.at;
  }
  keep_top_in_text();
}

void EditBox::keep_top_in_text() {
  // Clamps the top line into the text and snaps it back to a line start. The row is then capped to
  // the rows that line now wraps into, since an edit or resize can leave it with fewer.
  top_.line = text_.line_start(std::min(top_.line, text_.bytes().size()));
  if (top_.row > 0) top_.row = std::min(top_.row, lines().line(top_.line)->rows() - 1);
  update();
}

void EditBox::scroll_to(Row top) {
  top_ = top;
  update();
  updateMicroFocus();  // an input method's candidates follow the caret
}

int EditBox::scroll_by(int rows) {
  // The lowest top row: the one that shows the text's last row at the bottom.
  Row last = lines().row_of(text_.bytes().size());
  // With 5 whole rows in view, last steps back 4 rows, so the text's final row sits on the bottom
  // row.
  lines().step(last, 1 - whole_rows());
  Row top = top_;
  int scrolled = 0;
  // Upward scrolling is one step of up to `rows` rows, and its result is what gets returned.
  if (rows < 0) scrolled = lines().step(top, rows);
  // Downward scrolling goes one row at a time, stopping at `last`, so it never scrolls past the
  // point where the text's end fills the bottom row. Page moves compare the returned count with
  // what they asked for.
  for (; scrolled < rows && top < last && lines().step(top, 1) == 1; ++scrolled) {
  }
  scroll_to(top);
  return scrolled;
}

void EditBox::scroll_to_caret() {
  const Row caret = lines().row_of(text_.caret());
  Row highest = caret;
  lines().step(highest, 1 - whole_rows());
  // Keeps top_ between the highest top that still shows the caret's row at the bottom and the
  // caret's row itself. The view therefore moves only when the caret has left it.
  scroll_to(std::clamp(top_, highest, caret));
}

qreal EditBox::rows_top() const {
  // Unscrolled, the first row sits below the top margin; once scrolled, rows start at the frame's
  // inner edge.
  return top_ == Row{0, 0} ? text_area().top() : contentsRect().top();
}

qreal EditBox::row_top(Row row) const {
  // Rows further than a box's height from the top are all simply off it.
  const int reach = rows_in_height() + 1;
  Row at = top_;
  // Work stays bounded by the box's height. A row above the view is counted from at most reach
  // rows up, and one below it at most reach rows down; both land outside the visible area.
  int rows = row < top_ ? lines().step(at, -reach) : 0;
  for (; at < row && rows < reach && lines().step(at, 1) == 1;) ++rows;
  return rows_top() + rows * layout_.row_height();
}

bool EditBox::shows_whole(Row row) const {
  // The +1 is needed because QRect::bottom() is the last pixel row, one less than top plus height.
  return row_top(row) + layout_.row_height() <= contentsRect().bottom() + 1;
}

int EditBox::rows_in_height() const {
  // Rounds up, counting a partly shown row: a 50-pixel content height with 16-pixel rows gives 4.
  return (contentsRect().height() + layout_.row_height() - 1) / layout_.row_height();
}

int EditBox::whole_rows() const {
  // Rounds down but never below 1, so paging and scrolling move at least one row even in a box
  // shorter than a row.
  return std::max(
      1, static_cast<int>((contentsRect().bottom() + 1 - rows_top()) / layout_.row_height()));
}

std::size_t EditBox::position_at(QPoint point) const {
  const int height = layout_.row_height();
  const int y = point.y() - static_cast<int>(rows_top());
  Row row = top_;
  // Floor division for points above the rows. With 16-pixel rows, y = -1 gives -((15+1)/16) = -1
  // row, where plain y/height would give 0.
  lines().step(row, y >= 0 ? y / height : -((height - 1 - y) / height));
  return lines().position_in_row(row, point.x() - text_area().left());
}

QRectF EditBox::caret_rect(std::size_t at) const {
  const QRect area = text_area();
  qreal top = rows_top() - top_.row * layout_.row_height();
  // A position above the top line is out of view and gets an empty rect. So does one below the
  // box's bottom, once the loop runs out.
  if (at < top_.line) return {};
  // The first y starts above rows_top by the rows of the top line already scrolled past. Each line
  // then adds its row count times the row height.
  for (std::size_t start = top_.line; top < contentsRect().bottom();) {
    const auto line = lines().line(start);
    if (at <= line->end) {
      const int index = line->index_of(at);
      const QTextLine row = line->layout.lineForTextPosition(index);
      // index_of turns the byte position into an index in the line's laid-out string, which is
      // what QTextLine works in.
      return QRectF(area.left() + row.cursorToX(index), top + row.y(), 1, row.height());
    }
    top += line->rows() * layout_.row_height();
    start = line->end + 1;
  }
  return {};
}

std::pair<std::string_view, std::string_view> EditBox::surrounding() const {
  const std::string_view bytes = text_.bytes();
  const std::size_t caret = text_.caret();
  // A character takes one or two bytes, so twice as many bytes before the
  // caret hold enough of them; counted in bytes, the window's start costs no
  // step back per character.
  const std::size_t before_bytes = 2 * surrounding_characters;
  const std::size_t from = caret > before_bytes ? text_.snapped(caret - before_bytes) : 0;
  std::string_view before = bytes.substr(from, caret - from);
  std::string_view after =
      bytes.substr(caret, text_.stepped(caret, surrounding_characters) - caret);
  // Only the caret's own line is reported: before is cut after its last line feed, and after is
  // cut at its first.
  if (const std::size_t lf = before.rfind('\n'); lf != before.npos) before.remove_prefix(lf + 1);
  return {before, after.substr(0, after.find('\n'))};
}

void EditBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(contentsRect(), base);
  painter.save();
  // The top row starts at the frame once the text is scrolled, so nothing
  // of the row above it shows.
  const QRect inside = contentsRect();
  painter.setClipRect(inside);
  painter.setPen(style_.colour);
  QPointF origin(text_area().left(), rows_top() - top_.row * layout_.row_height());
  for (std::size_t start = top_.line; origin.y() < inside.bottom();) {
    const auto line = lines().line(start);
    QList<QTextLayout::FormatRange> selected;
    // The selection is clipped to this line: a selection of 5..30 over a line spanning 20..40
    // highlights 20..30, converted to layout indices.
    const std::size_t from = std::max(text_.selection_start(), line->start);
    const std::size_t to = std::min(text_.selection_end(), line->end);
    if (from < to) {
      QTextLayout::FormatRange range;
      range.start = line->index_of(from);
      range.length = line->index_of(to) - range.start;
      range.format.setBackground(selection_);
      range.format.setForeground(style_.colour);
      selected.append(range);
    }
    line->layout.draw(&painter, origin, selected, inside);  // the rows inside only
    origin.ry() += line->rows() * layout_.row_height();
    // The last line ends at the text's end, so the loop stops there instead of starting a line at
    // end + 1.
    if (line->end == text_.bytes().size()) break;
    start = line->end + 1;
  }
  // caret_drawn_ flips with the blink timer. drop_at_ marks where a drag would land, drawn as a
  // second caret.
  if (caret_drawn_) painter.fillRect(caret_rect(text_.caret()), style_.colour);
  if (drop_at_) painter.fillRect(caret_rect(*drop_at_), style_.colour);
  painter.restore();
  drawFrame(&painter);
}

void EditBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  keep_top_in_text();
}

bool EditBox::focusNextPrevChild(bool) { return false; }  // Tab is typed into the text

std::size_t EditBox::destination(Move move, bool select, qreal x) {
  const std::size_t caret = text_.caret();
  switch (move) {
    case Move::next:
      // With a selection and no Shift, Left and Right collapse it to its near edge instead of
      // moving by a character.
      return text_.has_selection() && !select ? text_.selection_end() : text_.next(caret);
    case Move::previous:
      return text_.has_selection() && !select ? text_.selection_start() : text_.previous(caret);
    case Move::next_word:
      return lines().next_word(caret);
    case Move::previous_word:
      return lines().previous_word(caret);
    case Move::row_start:
      return lines().row_start(caret);
    case Move::row_end:
      return lines().row_end(caret);
    case Move::line_start:
      return text_.line_start(caret);
    case Move::line_end:
      return text_.line_end(caret);
    case Move::text_start:
      return 0;
    case Move::text_end:
      return text_.bytes().size();
    case Move::below:
    case Move::above: {
      Row row = lines().row_of(caret);
      if (lines().step(row, move == Move::below ? 1 : -1) != 0) {
        return lines().position_in_row(row, x);
      }
      // Selecting on past the first or last row takes in the rest of the text.
      if (!select) return caret;
      return move == Move::below ? text_.bytes().size() : 0;
    }
    case Move::page_below:
    case Move::page_above: {
      // The view moves a page and the caret stays where it was in the view,
      // as near as its rows allow; the caret goes to the first or last row
      // when the view shows the start or end of the text already.
      scroll_to_caret();
      // The caret's y after it has been scrolled into view. The loops below look for the row that
      // comes nearest that y once the view has moved a page.
      const qreal y = caret_rect(caret).top();
      Row row = lines().row_of(caret);
      if (move == Move::page_below) {
        // When the text's last row already shows whole, the view cannot move down, so the caret
        // goes to that last row.
        if (shows_whole(lines().row_of(text_.bytes().size()))) {
          row = lines().row_of(text_.bytes().size());
        } else {
          scroll_by(whole_rows());
          // After scrolling a page down, the caret steps down from its old row until a row reaches
          // its old y.
          while (lines().step(row, 1) == 1 && row_top(row) < y) {
          }
        }
      } else if (const int page = rows_in_height(); scroll_by(-page) > -page) {
        row = {0, 0};
      } else {
        while (lines().step(row, -1) == -1 && row_top(row) > y) {
        }
      }
      return lines().position_in_row(row, x);
    }
  }
  // Reached only for a value outside the listed moves, which leaves the caret where it is.
  return caret;
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  // The caret moves, and the selections, that keys ask for.
  static constexpr struct {
    QKeySequence::StandardKey key;
    Move move;
    bool select;
  } key_moves[] = {
      {QKeySequence::MoveToNextChar, Move::next, false},
      {QKeySequence::SelectNextChar, Move::next, true},
      {QKeySequence::MoveToPreviousChar, Move::previous, false},
      {QKeySequence::SelectPreviousChar, Move::previous, true},
      {QKeySequence::MoveToNextWord, Move::next_word, false},
      {QKeySequence::SelectNextWord, Move::next_word, true},
      {QKeySequence::MoveToPreviousWord, Move::previous_word, false},
      {QKeySequence::SelectPreviousWord, Move::previous_word, true},
      {QKeySequence::MoveToStartOfLine, Move::row_start, false},
      {QKeySequence::SelectStartOfLine, Move::row_start, true},
      {QKeySequence::MoveToEndOfLine, Move::row_end, false},
      {QKeySequence::SelectEndOfLine, Move::row_end, true},
      {QKeySequence::MoveToStartOfBlock, Move::line_start, false},
      {QKeySequence::SelectStartOfBlock, Move::line_start, true},
      {QKeySequence::MoveToEndOfBlock, Move::line_end, false},
      {QKeySequence::SelectEndOfBlock, Move::line_end, true},
      {QKeySequence::MoveToStartOfDocument, Move::text_start, false},
      {QKeySequence::SelectStartOfDocument, Move::text_start, true},
      {QKeySequence::MoveToEndOfDocument, Move::text_end, false},
      {QKeySequence::SelectEndOfDocument, Move::text_end, true},
      {QKeySequence::MoveToNextLine, Move::below, false},
      {QKeySequence::SelectNextLine, Move::below, true},
      {QKeySequence::MoveToPreviousLine, Move::above, false},
      {QKeySequence::SelectPreviousLine, Move::above, true},
      {QKeySequence::MoveToNextPage, Move::page_below, false},
      {QKeySequence::SelectNextPage, Move::page_below, true},
      {QKeySequence::MoveToPreviousPage, Move::page_above, false},
      {QKeySequence::SelectPreviousPage, Move::page_above, true},
  };
  if (event->matches(QKeySequence::SelectAll)) return select_all();
  if (event->matches(QKeySequence::Copy)) return copy();
  for (const auto& key : key_moves) {
    if (!event->matches(key.key)) continue;
    // A run of vertical moves keeps the x of its first move. move_caret clears goal_x_, so any
    // other move ends the run.
    const qreal x = goal_x_.value_or(lines().x_of(text_.caret()));
    move_caret(destination(key.move, key.select, x), key.select);
    // Set after move_caret, which has just cleared it. Move::below and every enumerator after it
    // count as the moves between rows.
    if (key.move >= Move::below) goal_x_ = x;  // the moves between rows
    if (key.select) offer_selection();
    return;
  }
  key_edit(event);
}

void EditBox::key_edit(QKeyEvent* event) {
  const std::size_t caret = text_.caret();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Backspace alone or with Shift is taken, whether or not the platform's Backspace binding
  // includes Shift.
  if ((event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) ||
      event->matches(QKeySequence::Backspace)) {
    if (text_.has_selection()) return delete_selection();
    return erase(text_.previous(caret), caret, Edit::erase_backward);
  }
  if (event->matches(QKeySequence::InsertParagraphSeparator) ||
      event->matches(QKeySequence::InsertLineSeparator)) {
    return replace_selection("\n", Edit::single);
  }
  if (event->matches(QKeySequence::Undo)) return undo();
  if (event->matches(QKeySequence::Redo)) return redo();
  if (event->matches(QKeySequence::Cut)) return cut();
  if (event->matches(QKeySequence::Paste)) {
    // Ctrl+Shift+Insert pastes the primary selection where there is one.
    const bool primary = event->key() == Qt::Key_Insert &&
                         event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         clipboard->supportsSelection();
    return paste(clipboard->mimeData(primary ? QClipboard::Selection : QClipboard::Clipboard));
  }
  if (event->matches(QKeySequence::Delete)) {
    if (text_.has_selection()) return delete_selection();
    return erase(caret, text_.next(caret), Edit::erase_forward);
  }
  const bool to_word_end = event->matches(QKeySequence::DeleteEndOfWord);
  if (to_word_end || event->matches(QKeySequence::DeleteStartOfWord)) {
    if (!text_.has_selection()) {
      // With no selection, the span to the word's edge is selected first, so one delete_selection
      // serves both cases.
      move_caret(to_word_end ? lines().next_word(caret) : lines().previous_word(caret), true);
    }
    return delete_selection();
  }
  if (event->matches(QKeySequence::DeleteEndOfLine)) {
    move_caret(text_.line_end(caret), true);
    return delete_selection();
  }
  if (event->matches(QKeySequence::DeleteCompleteLine)) {
    // The caret goes to the line start first, then selection runs to its end. line_end stops
    // before the line feed (unit_at adds one to include it), so the feed stays.
    move_caret(text_.line_start(caret), false);
    move_caret(text_.line_end(caret), true);
    return delete_selection();
  }
  if (accepts_typing(*event)) return replace_selection(to_gbk(event->text()), Edit::typing);
  QFrame::keyPressEvent(event);
}

bool EditBox::accepts_typing(const QKeyEvent& event) const {
  const QString typed = event.text();
  if (typed.isEmpty()) return false;
  const QChar first = typed[0];
  if (first.category() == QChar::Other_Format) return true;  // joiners and marks of direction
  const auto modifiers = event.modifiers();
  // Ctrl and Ctrl+Shift chords that reach this point are unhandled shortcuts, not text, even when
  // the event carries a character.
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    return false;
  }
  // A surrogate pair is accepted only when both halves arrive in the same event.
  return first.isPrint() || first.category() == QChar::Other_PrivateUse || first == u'\t' ||
         (first.isHighSurrogate() && typed.size() > 1 && typed[1].isLowSurrogate());
}

std::pair<std::size_t, std::size_t> EditBox::unit_at(std::size_t at, Unit unit) const {
  switch (unit) {
    case Unit::character:
      return {at, at};
    case Unit::word:
      return lines().word_at(at);
    case Unit::line: {
      const std::size_t end = text_.line_end(at);
      // A line unit takes its line feed too, except the last line, which has none. For "ab\ncd",
      // position 1 gives 0..3 and position 4 gives 3..5.
      return {text_.line_start(at), end < text_.bytes().size() ? end + 1 : end};
    }
  }
  return {at, at};
}

void EditBox::select(std::size_t anchor, std::size_t caret) {
  // The anchor is set on text_ directly, so only the second move scrolls and restarts the blink.
  text_.move_caret(anchor, false);
  move_caret(caret, true);
}

void EditBox::extend_selection(QPoint point) {
  const std::size_t at = position_at(point);
  if (unit_ == Unit::character) return move_caret(at, true);
  const auto [first, last] = pressed_unit_;
  // Word and line selections grow by whole units and always keep the first one. Inside it, the
  // selection is just that unit; before it, the anchor moves to the unit's end; after it, to its
  // start.
  if (at >= first && at <= last) return select(first, last);
  const auto [start, end] = unit_at(at, unit_);
  if (at < first) return select(last, start);
  select(first, end);
}

void EditBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (!layout_.preedit().isEmpty()) {
    // A press ends the composition: the input method commits it, or it goes.
    QGuiApplication::inputMethod()->commit();
    if (!layout_.preedit().isEmpty()) layout_.set_preedit({});
    update();
  }
  const QPoint point = event->position().toPoint();
  selecting_ = true;
  may_drag_ = false;
  // A press soon after a double click, and near where it happened, is a third click, and it
  // selects the caret's line.
  if (since_double_click_.isValid() &&
      !since_double_click_.hasExpired(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
      (point - double_click_point_).manhattanLength() < QApplication::startDragDistance()) {
    since_double_click_.invalidate();
    unit_ = Unit::line;
    pressed_unit_ = unit_at(text_.caret(), unit_);
    return select(pressed_unit_.first, pressed_unit_.second);
  }
  if (event->modifiers() == Qt::ShiftModifier) return extend_selection(point);
  const std::size_t at = position_at(point);
  // A press inside the selection may start a drag. The caret moves only if the button is released
  // without one.
  if (text_.has_selection() && at >= text_.selection_start() && at <= text_.selection_end()) {
    may_drag_ = true;
    press_point_ = point;
    return;
  }
  unit_ = Unit::character;
  move_caret(at, false);
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // X11 reports a third quick click as another double click, after the
  // press that has selected the line.
  if (event->button() != Qt::LeftButton || (selecting_ && unit_ == Unit::line)) return;
  const QPoint point = event->position().toPoint();
  move_caret(position_at(point), false);
  unit_ = Unit::word;
  pressed_unit_ = unit_at(text_.caret(), unit_);
  select(pressed_unit_.first, pressed_unit_.second);
  selecting_ = true;
  may_drag_ = false;
  // Starts the window in which a further press counts as a triple click.
  since_double_click_.start();
  double_click_point_ = point;
}

void EditBox::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  if (may_drag_) {
    if ((point - press_point_).manhattanLength() >= QApplication::startDragDistance()) {
      start_drag();
    }
    return;
  }
  if (!selecting_) return;
  mouse_point_ = point;
  extend_selection(point);
  // Held above or below the text, the selection goes on taking rows in.
  if (point.y() < text_area().top() || point.y() > text_area().bottom()) {
    // An interval of 0 fires at once; scroll_while_held then sets the real interval.
    if (!auto_scroll_.isActive()) auto_scroll_.start(0, this);
  } else {
    auto_scroll_.stop();
  }
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
  auto_scroll_.stop();
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    // Released without dragging: a click inside the selection just places the caret there.
    if (may_drag_) {
      move_caret(position_at(point), false);
    } else if (selecting_) {
      offer_selection();
    }
    may_drag_ = selecting_ = false;
  } else if (event->button() == Qt::MiddleButton &&
             QGuiApplication::clipboard()->supportsSelection()) {
    move_caret(position_at(point), false);
    paste(QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
  }
}

void EditBox::scroll_while_held() {
  const QRect area = text_area();
  const int beyond = std::max(area.top() - mouse_point_.y(), mouse_point_.y() - area.bottom());
  if (beyond <= 0) return auto_scroll_.stop();
  scroll_by(mouse_point_.y() < area.top() ? -1 : 1);
  extend_selection(mouse_point_);
  // Faster the further the pointer is held from the text, as a scroll bar's
  // arrow repeats.
  const int distance = std::max(beyond, 7);
  // Worked example: 7 pixels or nearer gives 4900/49 = 100 ms, and 35 pixels gives 4 ms. Beyond 70
  // pixels the interval reaches 0.
  auto_scroll_.start(4900 / (distance * distance), this);
}

void EditBox::wheelEvent(QWheelEvent* event) {
  scroll_by(wheel_.take(*event, QGuiApplication::styleHints()->wheelScrollLines(), whole_rows()));
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = context_menu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

QMenu* EditBox::context_menu() {
  auto* menu = new QMenu(this);
  const auto add = [this, menu](const QString& text, QKeySequence::StandardKey key, auto action,
                                bool enabled) {
    QString label = text;
    if (key != QKeySequence::UnknownKey &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
      // The native shortcut follows a tab, which QMenu shows in its shortcut column, and is added
      // only where the platform's hints want shortcuts in context menus.
      label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    }
    menu->addAction(label, this, action)->setEnabled(enabled);
  };
  const bool selected = text_.has_selection();
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  add(tr("&Undo"), QKeySequence::Undo, &EditBox::undo, text_.can_undo());
  add(tr("&Redo"), QKeySequence::Redo, &EditBox::redo, text_.can_redo());
  menu->addSeparator();
  add(tr("Cu&t"), QKeySequence::Cut, &EditBox::cut, selected);
  add(tr("&Copy"), QKeySequence::Copy, &EditBox::copy, selected);
  add(
      tr("&Paste"), QKeySequence::Paste,
      [this] { paste(QGuiApplication::clipboard()->mimeData()); },
      clipboard != nullptr && clipboard->hasText() && !clipboard->text().isEmpty());
  add(tr("Delete"), QKeySequence::UnknownKey, &EditBox::delete_selection, selected);
  menu->addSeparator();
  add(tr("Select All"), QKeySequence::SelectAll, &EditBox::select_all, !text_.bytes().empty());
  return menu;
}

void EditBox::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasText()) return event->ignore();
  event->acceptProposedAction();
}

void EditBox::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasText()) return event->ignore();
  drop_at_ = position_at(event->position().toPoint());
  update();
  event->acceptProposedAction();
}

void EditBox::dragLeaveEvent(QDragLeaveEvent*) {
  drop_at_.reset();
  update();
}

void EditBox::dropEvent(QDropEvent* event) {
  drop_at_.reset();
  if (!event->mimeData()->hasText()) return event->ignore();
  const std::size_t at = position_at(event->position().toPoint());
  // A move within this box shifts the selected bytes in one edit, and start_drag then skips its
  // delete because the target is this box.
  if (event->source() == this && event->dropAction() == Qt::MoveAction) {
    edited(text_.move_selection(at));
  } else {
    move_caret(at, false);
    paste(event->mimeData());
  }
  event->acceptProposedAction();
}

void EditBox::start_drag() {
  // Cleared first, because exec runs its own event loop and the release that would clear them may
  // never reach this box.
  may_drag_ = selecting_ = false;
  auto* drag = new QDrag(this);
  drag->setMimeData(new GbkMimeData(selected()));
  // Moved into another program, the text leaves this box; moved within it,
  // the drop has moved it already.
  if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) == Qt::MoveAction &&
      drag->target() != this) {
    delete_selection();
  }
}

void EditBox::focusInEvent(QFocusEvent* event) {
  restart_caret_blink();
  QFrame::focusInEvent(event);
}

void EditBox::focusOutEvent(QFocusEvent* event) {
  caret_blink_.stop();
  caret_drawn_ = false;
  update();
  QFrame::focusOutEvent(event);
}

void EditBox::timerEvent(QTimerEvent* event) {
  // Both timers arrive here and are told apart by id; any other id goes to QFrame.
  if (event->timerId() == auto_scroll_.timerId()) return scroll_while_held();
  if (event->timerId() != caret_blink_.timerId()) return QFrame::timerEvent(event);
  caret_drawn_ = !caret_drawn_;
  update();
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
  if (event->replacementLength() > 0) {
    // The input method takes back characters around the caret, counted as in
    // the surrounding text it was told of.
    const std::size_t from = text_.stepped(text_.caret(), event->replacementStart());
    text_.move_caret(from, false);
    text_.move_caret(text_.stepped(from, event->replacementLength()), true);
  }
  layout_.set_preedit(event->preeditString());
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    // A commit replaces the selection, which is the range the method asked to replace, if it asked
    // for one.
    return replace_selection(to_gbk(event->commitString()), Edit::typing);
  }
  // Only the preedit changed: the caret after it in view, and a selection
  // kept for the commit to replace.
  move_caret(text_.caret(), true);
}

QVariant EditBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return testAttribute(Qt::WA_InputMethodEnabled);
    case Qt::ImCursorRectangle:
      return caret_rect(text_.caret());
    case Qt::ImCursorPosition:
      // The length of the shown text before the caret, so it indexes into the ImSurroundingText
      // string built from before followed by after.
      return static_cast<int>(shown_text(surrounding().first).size());
    case Qt::ImSurroundingText: {
      const auto [before, after] = surrounding();
      return shown_text(before) + shown_text(after);
    }
    default:
      return QFrame::inputMethodQuery(query);
  }
}

void EditBox::restart_caret_blink() {
  caret_drawn_ = true;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  // A flash time of 0 or less means no blinking, and the caret stays drawn. Otherwise the caret
  // toggles every half period: 1000 ms gives 500 ms on and 500 ms off.
  if (flash > 0) {
    caret_blink_.start(flash / 2, this);
  } else {
    caret_blink_.stop();
  }
  update();
}

void EditBox::move_caret(std::size_t at, bool select) {
  text_.move_caret(at, select);
  goal_x_.reset();
  // Every caret move scrolls the caret into view and restarts the blink, so the caret shows as
  // soon as it lands.
  scroll_to_caret();
  if (hasFocus()) restart_caret_blink();
}

void EditBox::replace_selection(std::string_view text, Edit kind) {
  edited(text_.replace_selection(text, kind));
}

void EditBox::erase(std::size_t from, std::size_t to, Edit kind) {
  edited(text_.erase(from, to, kind));
}

void EditBox::delete_selection() { replace_selection("", Edit::single); }

void EditBox::edited(const EditText::Change& change) {
  text_changed(change);
  // The caret is set again with select false, so any selection ends with the edit.
  move_caret(text_.caret(), false);
}

void EditBox::undo() {
  if (const auto change = text_.undo()) edited(*change);
}

void EditBox::redo() {
  if (const auto change = text_.redo()) edited(*change);
}

Text EditBox::selected() const {
  const std::size_t start = text_.selection_start();
  return text_.bytes().substr(start, text_.selection_end() - start);
}

void EditBox::offer_selection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (text_.has_selection() && clipboard->supportsSelection()) {
    // Only platforms with a primary selection take the selected text as it is made.
    clipboard->setMimeData(new GbkMimeData(selected()), QClipboard::Selection);
  }
}

void EditBox::copy() const {
  if (text_.has_selection()) QGuiApplication::clipboard()->setMimeData(new GbkMimeData(selected()));
}

void EditBox::cut() {
  copy();
  delete_selection();
}

void EditBox::paste(const QMimeData* data) {
  if (data == nullptr || !data->hasText()) return;
  const Text pasted = to_gbk(data->text());
  // Text that converts to nothing makes no edit, so the selection stays rather than being deleted.
  if (!pasted.empty()) replace_selection(pasted, Edit::single);
}

void EditBox::select_all() {
  // Set on text_ directly, so selecting all does not scroll to the caret at the text's end.
  text_.move_caret(0, false);
  text_.move_caret(text_.bytes().size(), true);
  offer_selection();
  update();
}

}  // namespace skin
