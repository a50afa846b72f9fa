// EditboxEx: a multi-line edit box that edits as the desktop's stock text box
// does. It keeps its whole text as GBK bytes and reads and writes it with
// CR LF line ends; Enter starts a new line at the caret. Long lines wrap at
// the box's width, but only the first few thousand characters of a line are
// ever laid out and drawn, so that a line of many megabytes shows as fast as a
// short one. An input method types into it: what it composes shows at the
// caret until it commits the text.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFrame>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/skin/edit_layout.h"
#include "platform/skin/edit_text.h"
#include "platform/skin/text_style.h"
#include "platform/skin/wheel_steps.h"

class QMenu;
class QMimeData;

namespace skin {

class EditBox : public QFrame {
  Q_OBJECT

 public:
  // `selection` is the colour behind selected text.
  EditBox(const TextStyle& style, const QColor& selection, QWidget* parent);

  // The whole text, each line break as CR LF.
  Text text() const { return text_.with_crlf(); }
  // Replaces the whole text, ending what an input method composes and
  // forgetting what undo could take back; CR LF, CR or LF each break the line.
  void set_text(std::string_view text);
  // Inserts `text` at character `position` of text(); -1 or a position past
  // its end appends it.
  void insert_text(int position, std::string_view text);

  // What an input method asks of the box: where the caret is, and the text
  // around it (never a long line whole).
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  using Row = EditLayout::Row;
  // Where a key moves the caret to.
  enum class Move {
    next,
    previous,
    next_word,
    previous_word,
    row_start,
    row_end,
    line_start,
    line_end,
    text_start,
    text_end,
    // Between rows, keeping the caret's x: these stay last.
    below,
    above,
    page_below,
    page_above,
  };
  // What a press and the drag after it select by: a double click selects
  // words, a triple click whole lines.
  enum class Unit { character, word, line };

  QRect text_area() const;
  // The lines as laid out at the box's present width.
  const EditLayout& lines() const;
  // Keeps the top row to its text after `change`, and draws anew.
  void text_changed(const EditText::Change& change);
  void keep_top_in_text();
  void scroll_to(Row top);
  // Scrolls by up to `rows` rows (up when negative), no further than shows
  // the last row at the bottom; returns how far it scrolled, likewise signed.
  int scroll_by(int rows);
  void scroll_to_caret();
  // Where the top row is drawn: below the margin at the text's start, at
  // the frame once it is scrolled, as the stock box draws it.
  qreal rows_top() const;
  // Where `row` is drawn; a row far below the box is drawn just below it.
  qreal row_top(Row row) const;
  bool shows_whole(Row row) const;
  // The rows that show whole, and the rows that the box's height holds,
  // the last cut off: Page Down scrolls by the first, Page Up by the second.
  int whole_rows() const;
  int rows_in_height() const;
  // The text position under `point`, which may lie outside the box: then
  // in a row above or below those shown.
  std::size_t position_at(QPoint point) const;
  // The caret's place in the box, or an empty rectangle when it is not shown.
  QRectF caret_rect(std::size_t at) const;
  // The part of the caret's line before it and after it that an input
  // method is told of.
  std::pair<std::string_view, std::string_view> surrounding() const;
  // Where `move` takes the caret; `x` is where a move between rows keeps it.
  std::size_t destination(Move move, bool select, qreal x);
  // The keys that change the text.
  void key_edit(QKeyEvent* event);
  // Whether the key types its text, as the stock box takes it.
  bool accepts_typing(const QKeyEvent& event) const;
  // The start and end of the unit of `unit` that holds `at`.
  std::pair<std::size_t, std::size_t> unit_at(std::size_t at, Unit unit) const;
  void select(std::size_t anchor, std::size_t caret);
  // Selects from the unit a press selected to the one under `point`.
  void extend_selection(QPoint point);
  // A step of the scrolling while the button is held outside the text.
  void scroll_while_held();

  void move_caret(std::size_t at, bool select);
  void replace_selection(std::string_view text, EditText::Edit kind);
  void erase(std::size_t from, std::size_t to, EditText::Edit kind);
  void delete_selection();
  void edited(const EditText::Change& change);
  void undo();
  void redo();
  Text selected() const;
  // The selection becomes the X primary selection, which a middle click pastes.
  void offer_selection() const;
  void copy() const;
  void cut();
  void paste(const QMimeData* data);
  void select_all();
  void start_drag();
  QMenu* context_menu();
  void restart_caret_blink();

  TextStyle style_;
  QColor selection_;
  EditText text_;
  mutable EditLayout layout_;
  Row top_{0, 0};  // the row drawn at the top of the box
  // Where Up, Down and the page keys keep the caret, across short lines.
  std::optional<qreal> goal_x_;
  QBasicTimer caret_blink_;
  bool caret_drawn_ = false;
  WheelSteps wheel_;

  // The mouse: what the left button selects while it is held, the unit the
  // press selected first, and a press inside the selection that may start
  // a drag.
  bool selecting_ = false;
  Unit unit_ = Unit::character;
  std::pair<std::size_t, std::size_t> pressed_unit_;
  bool may_drag_ = false;
  QPoint press_point_;
  QPoint mouse_point_;  // where the held button last was, for the scrolling
  QBasicTimer auto_scroll_;
  QElapsedTimer since_double_click_;
  QPoint double_click_point_;
  std::optional<std::size_t> drop_at_;  // where dragged text would go in
};

}  // namespace skin
