/*
 * Keeps columns (width, title, alignments) and rows holding one GBK text per column, and draws the
 * rows under a shaded title bar. The vertical scroll bar's value is how many pixels the rows are
 * scrolled up. row_rect, row_at and paint_rows all put row n at title_height_ + (n - 1) *
 * row_height_ minus that value, so they must change together. update_scroll_range must run
 * whenever the row count or the height changes.
 */
#include "platform/skin/list_box.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/skin/gbk_characters.h"

namespace skin {
namespace {

// Pixels kept clear on each side of a cell's text.
constexpr int cell_padding = 4;
// These colours are fixed rather than taken from the settings; alpha below 255 lets what lies
// behind show through.
const QColor background(255, 255, 255, 200);
const QColor frame(128, 128, 128, 200);
const QColor grid(200, 200, 200);
const QColor row_line(230, 230, 230);
const QColor selection(0, 136, 255, 60);

// Any code other than 1 or 2 aligns left.
Qt::Alignment horizontal(int alignment) {
  switch (alignment) {
    case 1:
      return Qt::AlignHCenter;
    case 2:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

// The first `count` characters of `text`, then an ellipsis if there are
// more: every character that draws is a pixel wide at least, so that is all
// a cell `count` pixels wide can show, however long the text.
QString leading_characters(std::string_view text, int count) {
  std::size_t end = 0;
  QString shown = shown_text(text, count, end);
  // U+2026 is added only when bytes remain. When the width is 0 or less, a non-empty text shows
  // just the ellipsis.
  if (end < text.size()) shown += QChar(0x2026);
  return shown;
}

}  // namespace

ListBox::ListBox(const TextStyle& style, int row_height, int title_height, QWidget* parent)
    : QWidget(parent),
      style_(style),
      row_height_(row_height),
      title_height_(title_height),
      scroll_bar_(new QScrollBar(Qt::Vertical, this)) {
  // One arrow step scrolls one row's height in pixels.
  scroll_bar_->setSingleStep(row_height_);
  // Shown only once update_scroll_range finds rows that do not fit.
  scroll_bar_->hide();
  // Rows are drawn offset by the value, so every scroll repaints.
  connect(scroll_bar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

int ListBox::insert_column(int position, int width, const Text& title, int title_alignment,
                           int cell_alignment) {
  // Example: with 2 columns, a position of 0 or 7 becomes 3 and appends. The position actually
  // used is returned.
  if (position < 1 || position > column_count() + 1) position = column_count() + 1;
  columns_.insert(columns_.begin() + (position - 1),
                  Column{width, title, title_alignment, cell_alignment});
  // Every row keeps one text per column, which paint_rows and cell_text index without checks.
  for (auto& row : rows_) row.insert(row.begin() + (position - 1), Text());
  update();
  return position;
}

int ListBox::insert_row(int position) {
  if (position < 1 || position > row_count() + 1) position = row_count() + 1;
  rows_.insert(rows_.begin() + (position - 1), std::vector<Text>(columns_.size()));
  // Example: current row 3 with an insert at 2 becomes 4. Since position is at least 1, 0 (none)
  // never moves.
  if (current_row_ >= position) ++current_row_;
  update_scroll_range();
  update();
  return position;
}

void ListBox::delete_all_rows() {
  rows_.clear();
  current_row_ = 0;
  update_scroll_range();
  update();
}

Text ListBox::cell_text(int row, int column) const {
  // Row 0 is allowed here and gives the title.
  if (column < 1 || column > column_count() || row < 0 || row > row_count()) return Text();
  return row == 0 ? columns_[column - 1].title : rows_[row - 1][column - 1];
}

void ListBox::set_cell_text(int row, int column, std::string_view text) {
  if (column < 1 || column > column_count() || row < 1 || row > row_count()) return;
  rows_[row - 1][column - 1] = text;
  // Only that row's strip is repainted.
  update(row_rect(row));
}

void ListBox::set_current_row(int row) {
  current_row_ = (row >= 1 && row <= row_count()) ? row : 0;
  update();
}

int ListBox::row_at(int y) const {
  if (y < title_height_) return 0;
  // Example: title 20, row height 18, scrolled 0, y 40: (40 - 20) / 18 + 1 = row 2. A y below the
  // last row gives 0.
  const int row = (y - title_height_ + scroll_bar_->value()) / row_height_ + 1;
  return row <= row_count() ? row : 0;
}

int ListBox::column_at(int x) const {
  int right = 0;
  // Widths add up from the left; an x right of every column gives 0.
  for (int column = 1; column <= column_count(); ++column) {
    right += columns_[column - 1].width;
    if (x < right) return column;
  }
  return 0;
}

QRect ListBox::row_rect(int row) const {
  // After scrolling, the top may lie above the title bar; paint_rows clips it.
  return QRect(0, title_height_ + (row - 1) * row_height_ - scroll_bar_->value(), width(),
               row_height_);
}

void ListBox::update_scroll_range() {
  const int visible = height() - title_height_;
  // Example: 10 rows of 18 = 180 pixels, height 120 and title 20 leave 100 visible. The range is
  // then 0 to 80 and the bar shows.
  const int hidden = row_count() * row_height_ - visible;
  scroll_bar_->setRange(0, qMax(0, hidden));
  scroll_bar_->setPageStep(qMax(0, visible));
  scroll_bar_->setVisible(hidden > 0);
}

void ListBox::resizeEvent(QResizeEvent*) {
  const int bar_width = scroll_bar_->sizeHint().width();
  // Below the title bar and inside the 1-pixel frame at the right.
  scroll_bar_->setGeometry(width() - bar_width - 1, title_height_, bar_width,
                           height() - title_height_ - 1);
  update_scroll_range();
}

void ListBox::paint_cell(QPainter& painter, const QRect& cell, const Text& text, int alignment) {
  const QRect inside = cell.adjusted(cell_padding, 0, -cell_padding, 0);
  // leading_characters caps the text by the width so a long cell is never converted whole;
  // elidedText then trims it to the font's real width.
  const QString shown =
      QFontMetrics(style_.font)
          .elidedText(leading_characters(text, inside.width()), Qt::ElideRight, inside.width());
  draw_text(painter, inside, horizontal(alignment) | Qt::AlignVCenter | Qt::TextSingleLine, shown,
            style_);
}

void ListBox::paint_titles(QPainter& painter) {
  const QRect bar(0, 0, width(), title_height_);
  QLinearGradient shade(0, 0, 0, title_height_);
  shade.setColorAt(0, QColor(250, 250, 250, 230));
  shade.setColorAt(1, QColor(226, 226, 226, 230));
  painter.fillRect(bar, shade);
  int left = 0;
  for (const Column& column : columns_) {
    const QRect cell(left, 0, column.width, title_height_);
    paint_cell(painter, cell, column.title, column.title_alignment);
    left += column.width;
    painter.setPen(grid);
    painter.drawLine(left - 1, 4, left - 1, title_height_ - 5);
  }
  painter.setPen(grid);
  painter.drawLine(0, title_height_ - 1, width(), title_height_ - 1);
}

void ListBox::paint_rows(QPainter& painter) {
  painter.save();
  // Rows scrolled partly upward are clipped so they never draw over the title bar.
  painter.setClipRect(0, title_height_, width(), height() - title_height_);
  // Example: scrolled 40 with row height 18 gives row 3, whose top at 16 is partly under the title
  // bar.
  const int first = scroll_bar_->value() / row_height_ + 1;
  for (int row = first; row <= row_count(); ++row) {
    const QRect line = row_rect(row);
    // Rows below the widget's bottom are skipped.
    if (line.top() >= height()) break;
    if (row == current_row_) painter.fillRect(line, selection);
    painter.setPen(row_line);
    painter.drawLine(line.left(), line.bottom(), line.right(), line.bottom());
    int left = 0;
    for (int column = 1; column <= column_count(); ++column) {
      const Column& layout = columns_[column - 1];
      paint_cell(painter, QRect(left, line.top(), layout.width, row_height_),
                 rows_[row - 1][column - 1], layout.cell_alignment);
      left += layout.width;
    }
  }
  painter.restore();
}

void ListBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background);
  paint_rows(painter);
  // Titles are drawn after the rows and the frame last, so the frame lies over both.
  paint_titles(painter);
  painter.setPen(frame);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = row_at(event->position().toPoint().y());
  // A click on the title bar or below the last row leaves the current row as it was.
  if (row != 0) set_current_row(row);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const int row = row_at(at.y());
  // The column is 0 when the pointer is right of the last column.
  if (row != 0) emit row_double_clicked(row, column_at(at.x()));
}

void ListBox::wheelEvent(QWheelEvent* event) {
  // A row a notch, and no more than a list of rows at once, as a scroll bar turns.
  scroll_bar_->setValue(scroll_bar_->value() +
                        wheel_.take(*event, row_height_, scroll_bar_->pageStep()));
}

}  // namespace skin
