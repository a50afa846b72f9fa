// The skin kit's commands and control properties, addressed by a control's id
// in the window layout. Handlers see the window only through these: texts go
// in and come out as GBK with CR LF line ends; rows and columns count from 1.
#pragma once

#include <string_view>

#include "base/text_types.h"

namespace skin {

// The text of an edit box or the caption of a label.
Text control_text(std::string_view control);
// Replaces the text of an edit box or the caption of a label.
void set_control_text(std::string_view control, std::string_view text);
// Inserts `text` into an edit box at character `position`; -1 appends it.
void editbox_insert_text(std::string_view control, int position, std::string_view text);

// Inserts a column at `position` (outside 1..count+1: after the last one);
// alignments 0 left, 1 centred, 2 right. Returns the new column's number.
int listbox_insert_column(std::string_view list, int position, int width, std::string_view title,
                          int title_alignment = 0, int cell_alignment = 0);
// Applies the layout changes made since the last redraw.
void listbox_redraw(std::string_view list);
// Inserts an empty row at `position` (below 1: after the last row) and
// returns its number.
int listbox_insert_row(std::string_view list, int position = 0);
// Deletes every row; the columns stay and the current row becomes 0.
void listbox_delete_all_rows(std::string_view list);
// A cell's text; row 0 gives the column's title; outside the list: empty.
Text listbox_get_cell_text(std::string_view list, int row, int column);
// Sets a cell's text and redraws its row; a row or column outside the list
// changes nothing.
void listbox_set_cell_text(std::string_view list, int row, int column, std::string_view text);
// The selected row, or 0 when none is.
int listbox_current_row(std::string_view list);
// Selects `row`; outside 1..row count it becomes 0.
void listbox_set_current_row(std::string_view list, int row);

}  // namespace skin
