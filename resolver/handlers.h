// The main window's event handlers, registered under the names its stored
// layout binds: on_main_window_created, on_resolve_clicked, on_clear_clicked
// and on_list_double_clicked.
#pragma once

#include <string_view>

#include "web/text.h"

// The resolver service's scheme, host and optional port, without a trailing
// "/"; set at build time.
extern Text resolver_endpoint;

// The number of the row the last resolve inserted into the list.
extern int resolved_row;

// Gives the list its two columns.
void on_main_window_created();
// Resolves the link in the link box: three information lines and a new row.
void on_resolve_clicked();
// Deletes every row and empties the information box.
void on_clear_clicked();
// Copies the current row's address, without spaces, to the clipboard.
void on_list_double_clicked(int row, int column);

// Puts `text` (GBK) on the clipboard in place of what it held; false when the
// clipboard could not be had or the text could not be set.
bool set_clipboard_text(std::string_view text);

// Registers every handler of the main window with the window framework.
void register_main_window_handlers();
