#include "platform/skin/edit_box.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleHints>
#include <QTextLine>
#include <QtMath>

#include "platform/skin/gbk.h"
#include "platform/skin/gbk_characters.h"

namespace skin {
namespace {

// Between the frame and the text.
constexpr int margin = 4;
// Laid out of one line at most: far more than any link or file name, and
// few enough to lay out in a few milliseconds.
constexpr int shown_characters = 4096;
// Told to an input method of the caret's line on either side of the caret:
// words enough for it to compose by, and never a long line whole.
constexpr int surrounding_characters = 256;
const QColor base(255, 255, 255, 235);
const QColor frame(128, 128, 128, 200);

// The height QTextLayout gives a row of text in `font`.
int row_height(const QFont& font) {
  QTextLayout probe(QStringLiteral(" "), font);
  probe.beginLayout();
  const QTextLine row = probe.createLine();
  probe.endLayout();
  return qCeil(row.height());
}

// The laid-out character that text position `at` falls on.
int index_of(const std::vector<std::size_t>& offsets, std::size_t at) {
  return static_cast<int>(std::upper_bound(offsets.begin(), offsets.end(), at) - offsets.begin()) -
         1;
}

}  // namespace

EditBox::EditBox(const TextStyle& style, const QColor& selection, QWidget* parent)
    : QFrame(parent), style_(style), selection_(selection), row_height_(row_height(style.font)) {
  setFont(style.font);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, frame);
  setPalette(colours);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setAttribute(Qt::WA_InputMethodEnabled);
  setInputMethodHints(Qt::ImhMultiLine);
}

void EditBox::set_text(std::string_view text) {
  text_.assign(text);
  top_ = {0, 0};
  text_changed();
}

void EditBox::insert_text(int position, std::string_view text) {
  const std::size_t size = text_.bytes().size();
  const std::size_t at = text_.insert(position, text);
  if (at < top_.line) top_.line += text_.bytes().size() - size;
  text_changed();
}

QRect EditBox::text_area() const {
  return contentsRect().adjusted(margin, margin, -margin, -margin);
}

EditBox::ShownLine EditBox::lay_out(std::size_t line_start) const {
  const std::string_view bytes = text_.bytes();
  ShownLine line{line_start, text_.line_end(line_start), {}, nullptr};
  QString shown;
  std::size_t at = line.start;
  while (at < line.end && shown.size() < shown_characters) {
    line.offsets.push_back(at);
    const std::size_t end = character_end(bytes, at);
    shown += shown_character(bytes.substr(at, end - at));
    at = end;
  }
  line.offsets.push_back(at);
  if (at < line.end) {
    shown += QChar(0x2026);  // …: the rest of the line is not shown
    line.offsets.push_back(line.end);
  }
  QList<QTextLayout::FormatRange> preedit;
  if (!preedit_.isEmpty() && text_.caret() >= line.start && text_.caret() <= line.end) {
    // Underlined before the caret, each of its characters standing where
    // the caret stands in the text.
    const int caret = index_of(line.offsets, text_.caret());
    shown.insert(caret, preedit_);
    line.offsets.insert(line.offsets.begin() + caret, preedit_.size(), line.offsets[caret]);
    preedit.append({caret, static_cast<int>(preedit_.size()), {}});
    preedit.back().format.setFontUnderline(true);
  }

  line.layout = std::make_unique<QTextLayout>(shown, style_.font);
  line.layout->setFormats(preedit);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  line.layout->setTextOption(wrapping);
  line.layout->setCacheEnabled(true);  // no shaping again at each caret blink
  line.layout->beginLayout();
  for (QTextLine row = line.layout->createLine(); row.isValid(); row = line.layout->createLine()) {
    row.setLineWidth(text_area().width());
    row.setPosition(QPointF(0, row.lineNumber() * row_height_));
  }
  line.layout->endLayout();
  return line;
}

const std::vector<EditBox::ShownLine>& EditBox::shown() const {
  if (!shown_stale_) return shown_;
  shown_.clear();
  const int rows_fitting = whole_rows() + 1;  // and a row cut off at the bottom
  int rows = -top_.row;
  for (std::size_t start = top_.line;; start = shown_.back().end + 1) {
    shown_.push_back(lay_out(start));
    rows += shown_.back().layout->lineCount();
    if (rows >= rows_fitting || shown_.back().end == text_.bytes().size()) break;
  }
  shown_stale_ = false;
  return shown_;
}

void EditBox::text_changed() {
  top_.line = text_.line_start(std::min(top_.line, text_.bytes().size()));
  if (top_.row > 0) top_.row = std::min(top_.row, lay_out(top_.line).layout->lineCount() - 1);
  shown_stale_ = true;
  update();
}

void EditBox::scroll_to(Row top) {
  if (top != top_) {
    top_ = top;
    shown_stale_ = true;
  }
  update();
  updateMicroFocus();  // an input method's candidates follow the caret
}

EditBox::Row EditBox::row_of(std::size_t at) const {
  const ShownLine line = lay_out(text_.line_start(at));
  return {line.start, line.layout->lineForTextPosition(index_of(line.offsets, at)).lineNumber()};
}

bool EditBox::row_above(Row& row) const {
  if (row.row > 0) {
    --row.row;
    return true;
  }
  if (row.line == 0) return false;
  const std::size_t start = text_.line_start(row.line - 1);
  row = {start, lay_out(start).layout->lineCount() - 1};
  return true;
}

bool EditBox::row_below(Row& row) const {
  const ShownLine line = lay_out(row.line);
  if (row.row + 1 < line.layout->lineCount()) {
    ++row.row;
    return true;
  }
  if (line.end == text_.bytes().size()) return false;
  row = {line.end + 1, 0};
  return true;
}

int EditBox::whole_rows() const { return std::max(1, text_area().height() / row_height_); }

EditBox::Row EditBox::rows_above(Row row, int count) const {
  for (; count > 0 && row_above(row); --count) {
  }
  return row;
}

void EditBox::scroll_by(int rows) {
  // The lowest top row: the one that shows the text's last row at the bottom.
  const Row last = rows_above(row_of(text_.bytes().size()), whole_rows() - 1);
  Row top = top_;
  for (; rows < 0 && row_above(top); ++rows) {
  }
  for (; rows > 0 && top < last && row_below(top); --rows) {
  }
  scroll_to(top);
}

void EditBox::scroll_to_caret() {
  const Row caret = row_of(text_.caret());
  scroll_to(std::clamp(top_, rows_above(caret, whole_rows() - 1), caret));
}

std::size_t EditBox::position_in_row(Row row, qreal x) const {
  const ShownLine line = lay_out(row.line);
  return line.offsets[line.layout->lineAt(row.row).xToCursor(x)];
}

std::size_t EditBox::position_at(QPoint point) const {
  const QRect area = text_area();
  int row = top_.row + std::max(0, point.y() - area.top()) / row_height_;
  const std::vector<ShownLine>& lines = shown();
  auto line = lines.begin();
  for (; row >= line->layout->lineCount() && line + 1 != lines.end(); ++line) {
    row -= line->layout->lineCount();
  }
  const QTextLine hit = line->layout->lineAt(std::min(row, line->layout->lineCount() - 1));
  return line->offsets[hit.xToCursor(point.x() - area.left())];
}

qreal EditBox::caret_x() const {
  const ShownLine line = lay_out(text_.line_start(text_.caret()));
  const int index = index_of(line.offsets, text_.caret());
  return line.layout->lineForTextPosition(index).cursorToX(index);
}

QRectF EditBox::caret_rect() const {
  const QRect area = text_area();
  qreal top = area.top() - top_.row * row_height_;
  for (const ShownLine& line : shown()) {
    if (text_.caret() >= line.start && text_.caret() <= line.end) {
      const int index = index_of(line.offsets, text_.caret());
      const QTextLine row = line.layout->lineForTextPosition(index);
      return QRectF(area.left() + row.cursorToX(index), top + row.y(), 1, row.height());
    }
    top += line.layout->lineCount() * row_height_;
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
  if (const std::size_t lf = before.rfind('\n'); lf != before.npos) before.remove_prefix(lf + 1);
  return {before, after.substr(0, after.find('\n'))};
}

void EditBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(contentsRect(), base);
  painter.save();
  painter.setClipRect(contentsRect());
  painter.setPen(style_.colour);
  const QRect area = text_area();
  QPointF origin(area.left(), area.top() - top_.row * row_height_);
  for (const ShownLine& line : shown()) {
    QList<QTextLayout::FormatRange> selected;
    const std::size_t from = std::max(text_.selection_start(), line.start);
    const std::size_t to = std::min(text_.selection_end(), line.end);
    if (from < to) {
      QTextLayout::FormatRange range;
      range.start = index_of(line.offsets, from);
      range.length = index_of(line.offsets, to) - range.start;
      range.format.setBackground(selection_);
      range.format.setForeground(style_.colour);
      selected.append(range);
    }
    line.layout->draw(&painter, origin, selected, contentsRect());  // the rows inside only
    origin.ry() += line.layout->lineCount() * row_height_;
  }
  if (caret_drawn_) painter.fillRect(caret_rect(), style_.colour);
  painter.restore();
  drawFrame(&painter);
}

void EditBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  text_changed();
}

std::size_t EditBox::destination(Move move) const {
  const std::size_t caret = text_.caret();
  switch (move) {
    case Move::next:
      return text_.next(caret);
    case Move::previous:
      return text_.previous(caret);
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
      Row row = row_of(caret);
      const bool moved = move == Move::below ? row_below(row) : row_above(row);
      return moved ? position_in_row(row, caret_x()) : caret;
    }
  }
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
      {QKeySequence::MoveToStartOfLine, Move::line_start, false},
      {QKeySequence::SelectStartOfLine, Move::line_start, true},
      {QKeySequence::MoveToEndOfLine, Move::line_end, false},
      {QKeySequence::SelectEndOfLine, Move::line_end, true},
      {QKeySequence::MoveToStartOfDocument, Move::text_start, false},
      {QKeySequence::SelectStartOfDocument, Move::text_start, true},
      {QKeySequence::MoveToEndOfDocument, Move::text_end, false},
      {QKeySequence::SelectEndOfDocument, Move::text_end, true},
      {QKeySequence::MoveToNextLine, Move::below, false},
      {QKeySequence::SelectNextLine, Move::below, true},
      {QKeySequence::MoveToPreviousLine, Move::above, false},
      {QKeySequence::SelectPreviousLine, Move::above, true},
  };
  for (const auto& key : key_moves) {
    if (event->matches(key.key)) return move_caret(destination(key.move), key.select);
  }
  if (event->matches(QKeySequence::SelectAll)) return select_all();
  if (event->matches(QKeySequence::Copy)) return copy();
  if (event->matches(QKeySequence::Cut)) return cut();
  if (event->matches(QKeySequence::Paste)) return paste();
  if (text_.has_selection() &&
      (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Delete))) {
    return replace_selection("");
  }
  if (event->key() == Qt::Key_Backspace) return erase(text_.previous(text_.caret()), text_.caret());
  if (event->matches(QKeySequence::Delete)) return erase(text_.caret(), text_.next(text_.caret()));
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    return replace_selection("\n");
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed[0].isPrint()) return replace_selection(to_gbk(typed));
  QFrame::keyPressEvent(event);
}

void EditBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
  move_caret(position_at(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void EditBox::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move_caret(position_at(event->position().toPoint()), true);
}

void EditBox::wheelEvent(QWheelEvent* event) {
  scroll_by(-event->angleDelta().y() / 120 * QGuiApplication::styleHints()->wheelScrollLines());
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu;
  menu.addAction(tr("Cu&t"), this, &EditBox::cut)->setEnabled(text_.has_selection());
  menu.addAction(tr("&Copy"), this, &EditBox::copy)->setEnabled(text_.has_selection());
  menu.addAction(tr("&Paste"), this, &EditBox::paste);
  menu.addSeparator();
  menu.addAction(tr("Select All"), this, &EditBox::select_all);
  menu.exec(event->globalPos());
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
  preedit_ = event->preeditString();
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    return replace_selection(to_gbk(event->commitString()));
  }
  // Only the preedit changed: laid out anew, the caret after it in view, and
  // a selection kept for the commit to replace.
  text_changed();
  move_caret(text_.caret(), true);
}

QVariant EditBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return testAttribute(Qt::WA_InputMethodEnabled);
    case Qt::ImCursorRectangle:
      return caret_rect();
    case Qt::ImCursorPosition:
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
  if (flash > 0) {
    caret_blink_.start(flash / 2, this);
  } else {
    caret_blink_.stop();
  }
  update();
}

void EditBox::move_caret(std::size_t at, bool select) {
  text_.move_caret(at, select);
  if (!preedit_.isEmpty()) shown_stale_ = true;  // the preedit goes with the caret
  scroll_to_caret();
  if (hasFocus()) restart_caret_blink();
}

void EditBox::replace_selection(std::string_view text) {
  text_.replace_selection(text);
  edited();
}

void EditBox::erase(std::size_t from, std::size_t to) {
  text_.erase(from, to);
  edited();
}

void EditBox::edited() {
  text_changed();
  move_caret(text_.caret(), false);
}

void EditBox::copy() const {
  const std::size_t start = text_.selection_start();
  if (text_.has_selection()) {
    QGuiApplication::clipboard()->setText(
        from_gbk(std::string_view(text_.bytes()).substr(start, text_.selection_end() - start)));
  }
}

void EditBox::cut() {
  copy();
  replace_selection("");
}

void EditBox::paste() {
  const QString pasted = QGuiApplication::clipboard()->text();
  if (!pasted.isEmpty()) replace_selection(to_gbk(pasted));
}

void EditBox::select_all() {
  text_.move_caret(0, false);
  text_.move_caret(text_.bytes().size(), true);
  update();
}

}  // namespace skin
