// EditboxEx: a multi-line edit box. It keeps its whole text as GBK bytes and
// reads and writes it with CR LF line ends; Enter starts a new line at the
// caret. Long lines wrap at the box's width, but only the first few thousand
// characters of a line are ever laid out and drawn, so that a line of many
// megabytes shows as fast as a short one. An input method types into it: what
// it composes shows at the caret until it commits the text.
#pragma once

#include <QBasicTimer>
#include <QFrame>
#include <QTextLayout>
#include <compare>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/skin/edit_text.h"
#include "platform/skin/text_style.h"

namespace skin {

class EditBox : public QFrame {
  Q_OBJECT

 public:
  // `selection` is the colour behind selected text.
  EditBox(const TextStyle& style, const QColor& selection, QWidget* parent);

  // The whole text, each line break as CR LF.
  Text text() const { return text_.with_crlf(); }
  // Replaces the whole text; CR LF, CR or LF each break the line.
  void set_text(std::string_view text);
  // Inserts `text` at character `position` of text(); -1 or a position past
  // its end appends it.
  void insert_text(int position, std::string_view text);

  // What an input method asks of the box: where the caret is, and the text
  // around it (never a long line whole).
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // One line of the text as it is drawn: its first characters, laid out in
  // rows of the box's width.
  struct ShownLine {
    std::size_t start;  // where the line begins in the text
    std::size_t end;    // its line break, or the text's end
    // Where each laid-out character begins in the text, then where the last
    // one ends.
    std::vector<std::size_t> offsets;
    std::unique_ptr<QTextLayout> layout;
  };
  // A row of the text: a line by its start, and a row of that line.
  struct Row {
    std::size_t line;
    int row;
    auto operator<=>(const Row&) const = default;
  };
  // Where a key moves the caret to.
  enum class Move { next, previous, line_start, line_end, text_start, text_end, below, above };

  QRect text_area() const;
  ShownLine lay_out(std::size_t line_start) const;
  // The lines from the top row down to the bottom of the box, laid out anew
  // after a change.
  const std::vector<ShownLine>& shown() const;
  // Keeps the top row in the text and lays the shown lines out again.
  void text_changed();
  void scroll_to(Row top);
  // The row that holds text position `at`, and the row above or below one.
  Row row_of(std::size_t at) const;
  bool row_above(Row& row) const;
  bool row_below(Row& row) const;
  // The rows that show whole, and the row `count` rows above `row` (or the first).
  int whole_rows() const;
  Row rows_above(Row row, int count) const;
  void scroll_by(int rows);
  void scroll_to_caret();
  std::size_t position_at(QPoint point) const;
  std::size_t position_in_row(Row row, qreal x) const;
  qreal caret_x() const;
  // The caret's place in the box, or an empty rectangle when it is not shown.
  QRectF caret_rect() const;
  // The part of the caret's line before it and after it that an input
  // method is told of.
  std::pair<std::string_view, std::string_view> surrounding() const;
  std::size_t destination(Move move) const;

  void move_caret(std::size_t at, bool select);
  void replace_selection(std::string_view text);
  void erase(std::size_t from, std::size_t to);
  void edited();
  void copy() const;
  void cut();
  void paste();
  void select_all();
  void restart_caret_blink();

  TextStyle style_;
  QColor selection_;
  int row_height_;
  EditText text_;
  QString preedit_;  // what an input method composes, shown at the caret
  Row top_{0, 0};    // the row drawn at the top of the box
  mutable std::vector<ShownLine> shown_;
  mutable bool shown_stale_ = true;
  QBasicTimer caret_blink_;
  bool caret_drawn_ = false;
};

}  // namespace skin
