// SuperlistboxEx: a list of rows of cell texts under a bar of column titles,
// with a current row. Rows and columns count from 1; the texts are kept as
// GBK bytes, exactly as the commands gave them.
#pragma once

#include <QWidget>
#include <vector>

#include "base/text_types.h"
#include "platform/skin/text_style.h"
#include "platform/skin/wheel_steps.h"

class QScrollBar;

namespace skin {

class ListBox : public QWidget {
  Q_OBJECT

 public:
  ListBox(const TextStyle& style, int row_height, int title_height, QWidget* parent);

  // Alignments: 0 left, 1 centred, 2 right. A position outside
  // 1..column_count()+1 appends. Returns the new column's number.
  int insert_column(int position, int width, const Text& title, int title_alignment,
                    int cell_alignment);
  // Inserts an empty row (outside 1..row_count(): after the last) and returns
  // its number; the current row stays on the row it was.
  int insert_row(int position);
  void delete_all_rows();
  // Row 0 gives the column's title; a cell outside the list gives "".
  Text cell_text(int row, int column) const;
  // A cell outside the list changes nothing.
  void set_cell_text(int row, int column, std::string_view text);
  int current_row() const { return current_row_; }
  // A row outside 1..row_count() leaves no row selected (0).
  void set_current_row(int row);
  int row_count() const { return static_cast<int>(rows_.size()); }
  int column_count() const { return static_cast<int>(columns_.size()); }

 signals:
  // A double click on a row, with the column under the pointer (0: none).
  void row_double_clicked(int row, int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct Column {
    int width;
    Text title;
    int title_alignment;
    int cell_alignment;
  };

  int row_at(int y) const;
  int column_at(int x) const;
  QRect row_rect(int row) const;
  void update_scroll_range();
  void paint_titles(QPainter& painter);
  void paint_rows(QPainter& painter);
  void paint_cell(QPainter& painter, const QRect& cell, const Text& text, int alignment);

  TextStyle style_;
  int row_height_;
  int title_height_;
  std::vector<Column> columns_;
  std::vector<std::vector<Text>> rows_;
  int current_row_ = 0;
  QScrollBar* scroll_bar_;
  WheelSteps wheel_;
};

}  // namespace skin
