/*
 * Drives the kit's list box through its command functions, which address it by the id "list", and
 * through real mouse and wheel input sent to the shown window. Rows and columns are numbered from
 * 1, row 0 holds the column titles, and a current row of 0 means none is selected. The fixture
 * makes a 458 by 124 list whose top 30 pixels are the title bar. add_columns gives it a 350-pixel
 * first column and a 70-pixel second one, so cell_centre can turn a row and column into a point to
 * click.
 */
#include "platform/skin/list_box.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <vector>

#include "input.h"
#include "kit_window.h"
#include "platform/skin/commands.h"

namespace {

using namespace skin;

// A list of 458 by 124: a 30-pixel title bar, then rows of 40 pixels.
class ListTest : public KitWindow {
 protected:
  void SetUp() override {
    KitWindow::SetUp();
    list_ = make<ListBox>("SuperlistboxEx", "list", QRect(14, 76, 458, 124),
                          R"({"row_height": 40, "title_height": 30})");
  }

  void add_columns() {
    // Position 0 puts a column after the last, so "address" becomes column 1 and "status", also
    // inserted at 0, becomes column 2.
    listbox_insert_column("list", 0, 350, "address", 1, 0);
    listbox_insert_column("list", 0, 70, "status", 1, 1);
    listbox_redraw("list");
  }

  // The point in the middle of `column` (350 and 70 wide) of visible `row`.
  static QPoint cell_centre(int row, int column) {
    // Column 1 spans 0 to 350 and column 2 spans 350 to 420, so their centres are 175 and 385; row
    // 2 spans 70 to 110 and gives y = 30 + 40 + 20 = 90.
    return QPoint(column == 1 ? 175 : 385, 30 + (row - 1) * 40 + 20);
  }

  ListBox* list_ = nullptr;
};

TEST_F(ListTest, ColumnsGoWhereAskedOrAfterTheLast) {
  const struct {
    int position;
    const char* title;
    int number;
  } inserts[] = {{0, "b", 1}, {-3, "d", 2}, {1, "a", 1}, {3, "c", 3}, {9, "e", 5}};
  for (const auto& insert : inserts) {
    SCOPED_TRACE(insert.title);
    // Traced: "b" becomes 1; -3 appends "d" as 2; "a" at 1 pushes them to 2 and 3; "c" at 3 lands
    // between "b" and "d"; 9 appends "e" as 5, giving a b c d e.
    EXPECT_EQ(listbox_insert_column("list", insert.position, 50, insert.title), insert.number);
  }
  const std::vector<Text> titles = {"a", "b", "c", "d", "e"};
  for (int column = 1; column <= 5; ++column) {
    EXPECT_EQ(listbox_get_cell_text("list", 0, column), titles[column - 1]);
  }
  EXPECT_EQ(listbox_get_cell_text("list", 0, 6), "");
  EXPECT_EQ(listbox_get_cell_text("list", 0, 0), "");
}

TEST_F(ListTest, RowsAppendAndHoldTheirCellTexts) {
  add_columns();
  // With no position, with -1 and with 7 (past the end) the row is appended, and each call returns
  // the new row's number.
  EXPECT_EQ(listbox_insert_row("list"), 1);
  EXPECT_EQ(listbox_insert_row("list", -1), 2);
  EXPECT_EQ(listbox_insert_row("list", 7), 3);
  EXPECT_EQ(listbox_get_cell_text("list", 1, 1), "");  // new cells are empty

  // A space and a two-byte GBK character, to check that cell texts come back byte for byte.
  const Text address = "http://127.0.0.1/a b\xA1\xA1";
  const Text status = "\xBD\xE2\xCE\xF6\xCD\xEA\xB1\xCF\xA3\xA1";  // 解析完毕！
  listbox_set_cell_text("list", 2, 1, address);
  listbox_set_cell_text("list", 2, 2, status);
  EXPECT_EQ(listbox_get_cell_text("list", 2, 1), address);
  EXPECT_EQ(listbox_get_cell_text("list", 2, 2), status);

  // Cells outside the list: nothing is written and nothing is read.
  const struct {
    int row;
    int column;
  } outside[] = {{4, 1}, {1, 3}, {-1, 1}, {1, 0}};
  for (const auto& cell : outside) {
    SCOPED_TRACE(testing::Message() << cell.row << "," << cell.column);
    listbox_set_cell_text("list", cell.row, cell.column, "x");
    EXPECT_EQ(listbox_get_cell_text("list", cell.row, cell.column), "");
  }
  listbox_set_cell_text("list", 0, 1, "x");  // row 0 is no row to write
  EXPECT_EQ(listbox_get_cell_text("list", 0, 1), "address");
  // The writes outside the list added no row.
  EXPECT_EQ(list_->row_count(), 3);
}

TEST_F(ListTest, InsertingARowInTheMiddleShiftsTheRowsBelow) {
  add_columns();
  for (const char* text : {"one", "two"}) {
    listbox_set_cell_text("list", listbox_insert_row("list"), 1, text);
  }
  listbox_set_current_row("list", 2);
  // Inserting at 1 returns 1 and moves "one" and "two" down by one; the current row moves with its
  // row from 2 to 3.
  EXPECT_EQ(listbox_insert_row("list", 1), 1);
  EXPECT_EQ(listbox_get_cell_text("list", 2, 1), "one");
  EXPECT_EQ(listbox_get_cell_text("list", 3, 1), "two");
  EXPECT_EQ(listbox_current_row("list"), 3);  // still on "two"
}

TEST_F(ListTest, CurrentRowIsZeroOutsideTheRowsAndAfterDeletingAll) {
  add_columns();
  EXPECT_EQ(listbox_current_row("list"), 0);
  listbox_insert_row("list");
  listbox_insert_row("list");
  const struct {
    int set;
    int current;
  } cases[] = {{2, 2}, {3, 0}, {1, 1}, {0, 0}, {-1, 0}};
  // With two rows, 3 lies past the end and 0 and -1 before the start, so each reads back as 0: the
  // selection is dropped, neither kept nor clamped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    listbox_set_current_row("list", c.set);
    EXPECT_EQ(listbox_current_row("list"), c.current);
  }

  listbox_set_current_row("list", 2);
  listbox_delete_all_rows("list");
  EXPECT_EQ(listbox_current_row("list"), 0);
  EXPECT_EQ(list_->row_count(), 0);
  EXPECT_EQ(list_->column_count(), 2);
  EXPECT_EQ(listbox_insert_row("list"), 1);
}

TEST_F(ListTest, APressSelectsTheRowUnderItAndNothingElse) {
  add_columns();
  show();
  listbox_insert_row("list");
  listbox_insert_row("list");

  input::click(list_, cell_centre(2, 2));
  EXPECT_EQ(listbox_current_row("list"), 2);
  input::click(list_, cell_centre(1, 1));
  EXPECT_EQ(listbox_current_row("list"), 1);
  // The title bar and the space below the last row leave the current row.
  input::click(list_, QPoint(100, 10));
  EXPECT_EQ(listbox_current_row("list"), 1);
  listbox_delete_all_rows("list");
  listbox_insert_row("list");
  listbox_set_current_row("list", 1);
  // With one row, row 2's centre at y = 90 is empty space below it, so row 1 stays current.
  input::click(list_, cell_centre(2, 1));
  EXPECT_EQ(listbox_current_row("list"), 1);
}

TEST_F(ListTest, ADoubleClickOnARowReportsItsRowAndColumn) {
  add_columns();
  show();
  for (int row = 0; row < 2; ++row) listbox_insert_row("list");
  QSignalSpy double_clicks(list_, &ListBox::row_double_clicked);

  input::double_click(list_, cell_centre(2, 1));
  ASSERT_EQ(double_clicks.size(), 1);
  EXPECT_EQ(double_clicks[0][0].toInt(), 2);
  EXPECT_EQ(double_clicks[0][1].toInt(), 1);
  EXPECT_EQ(listbox_current_row("list"), 2);  // the first press selected it

  input::double_click(list_, cell_centre(1, 2));
  ASSERT_EQ(double_clicks.size(), 2);
  EXPECT_EQ(double_clicks[1][0].toInt(), 1);
  EXPECT_EQ(double_clicks[1][1].toInt(), 2);

  input::double_click(list_, QPoint(440, 50));  // right of the last column
  ASSERT_EQ(double_clicks.size(), 3);
  // x = 440 lies past the 420 pixels the two columns cover, so the column reported is 0.
  EXPECT_EQ(double_clicks[2][1].toInt(), 0);
}

TEST_F(ListTest, ADoubleClickWhereNoRowIsReportsNothing) {
  add_columns();
  show();
  QSignalSpy double_clicks(list_, &ListBox::row_double_clicked);
  input::double_click(list_, cell_centre(1, 1));  // a list without rows
  listbox_insert_row("list");
  input::double_click(list_, cell_centre(2, 1));  // below the last row
  input::double_click(list_, QPoint(100, 10));    // the title bar
  EXPECT_EQ(double_clicks.size(), 0);
  EXPECT_EQ(listbox_current_row("list"), 0);
}

TEST_F(ListTest, RowsBelowTheVisibleAreaScrollIntoReach) {
  add_columns();
  show();
  for (int row = 0; row < 5; ++row) listbox_insert_row("list");
  QSignalSpy double_clicks(list_, &ListBox::row_double_clicked);
  // Ten notches, each as eight small turns of a touchpad, which add up.
  for (int turn = 0; turn < 10 * 8; ++turn) {
    // Each event turns by -15 in angle delta; 80 of them add up to -1200, ten notches of 120, more
    // than enough to reach the end.
    QWheelEvent down(QPointF(100, 60), list_->mapToGlobal(QPointF(100, 60)), QPoint(),
                     QPoint(0, -15), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list_, &down);
  }
  // 5 rows of 40 in 94 visible pixels: scrolled to the end, the last row
  // ends at the bottom edge.
  input::double_click(list_, QPoint(100, 124 - 20));
  ASSERT_EQ(double_clicks.size(), 1);
  // 5 rows take 200 pixels and 94 are visible below the title bar, so the end is 106 pixels down;
  // y = 104 is 74 pixels into the rows, 180 after scrolling, inside row 5 (160 to 200).
  EXPECT_EQ(double_clicks[0][0].toInt(), 5);
}

TEST_F(ListTest, ACellOfManyMegabytesIsKeptWholeAndDrawsAsMuchAsFits) {
  add_columns();
  show();
  Text many(16u << 20, '\xD6');  // 中 again and again
  // Every odd byte becomes D0, so the 16 MiB hold 8 Mi whole D6 D0 pairs.
  for (std::size_t at = 1; at < many.size(); at += 2) many[at] = '\xD0';
  listbox_set_cell_text("list", listbox_insert_row("list"), 1, many);
  EXPECT_TRUE(listbox_get_cell_text("list", 1, 1) == many);
  const QImage drawn = list_->grab().toImage();

  // 400 of them are already more than the 350-pixel column shows.
  listbox_set_cell_text("list", 1, 1, many.substr(0, 800));
  // An unchanged image shows that only the leading characters that fit were drawn from the 16 MiB
  // text.
  EXPECT_EQ(list_->grab().toImage(), drawn);
}

}  // namespace
