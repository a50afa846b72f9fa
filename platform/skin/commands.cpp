/*
 * Carries out the id-addressed commands by finding each control, casting it to the kind the
 * command serves, and forwarding to it. An id that names nothing, or names a control of another
 * kind, makes setters do nothing and getters return empty text or 0. Edit boxes take and give GBK
 * bytes directly, while label captions are converted between GBK and Qt strings here.
 */
#include "platform/skin/commands.h"

#include "platform/skin/edit_box.h"
#include "platform/skin/gbk.h"
#include "platform/skin/kit.h"
#include "platform/skin/label.h"
#include "platform/skin/list_box.h"

namespace skin {
namespace {

// The control `id` if it is of the kind a command works on; else null, and
// the command does nothing.
template <class Control>
Control* control_of_kind(std::string_view id) {
  // qobject_cast gives null both when find_control finds nothing and when the control is of
  // another class, so a single null check covers both cases.
  return qobject_cast<Control*>(find_control(id));
}

}  // namespace

Text control_text(std::string_view control) {
  if (auto* box = control_of_kind<EditBox>(control)) return box->text();
  // A label holds a Qt string, so its caption is converted back to GBK to match what an edit box
  // returns.
  if (auto* label = control_of_kind<Label>(control)) return to_gbk(label->text());
  return Text();
}

void set_control_text(std::string_view control, std::string_view text) {
  if (auto* box = control_of_kind<EditBox>(control)) box->set_text(text);
  // Both casts are tried in turn, but a control is only ever one kind, so at most one setter runs.
  if (auto* label = control_of_kind<Label>(control)) label->set_text(from_gbk(text));
}

void editbox_insert_text(std::string_view control, int position, std::string_view text) {
  if (auto* box = control_of_kind<EditBox>(control)) box->insert_text(position, text);
}

int listbox_insert_column(std::string_view list, int position, int width, std::string_view title,
                          int title_alignment, int cell_alignment) {
  auto* box = control_of_kind<ListBox>(list);
  // Columns count from 1, so a returned 0 tells the caller that the id named no list box.
  return box ? box->insert_column(position, width, Text(title), title_alignment, cell_alignment)
             : 0;
}

void listbox_redraw(std::string_view list) {
  if (auto* box = control_of_kind<ListBox>(list)) box->update();
}

int listbox_insert_row(std::string_view list, int position) {
  auto* box = control_of_kind<ListBox>(list);
  return box ? box->insert_row(position) : 0;
}

void listbox_delete_all_rows(std::string_view list) {
  if (auto* box = control_of_kind<ListBox>(list)) box->delete_all_rows();
}

Text listbox_get_cell_text(std::string_view list, int row, int column) {
  auto* box = control_of_kind<ListBox>(list);
  return box ? box->cell_text(row, column) : Text();
}

void listbox_set_cell_text(std::string_view list, int row, int column, std::string_view text) {
  if (auto* box = control_of_kind<ListBox>(list)) box->set_cell_text(row, column, text);
}

int listbox_current_row(std::string_view list) {
  auto* box = control_of_kind<ListBox>(list);
  return box ? box->current_row() : 0;
}

void listbox_set_current_row(std::string_view list, int row) {
  if (auto* box = control_of_kind<ListBox>(list)) box->set_current_row(row);
}

}  // namespace skin
