// The main window's event handlers, registered under the names its stored
// layout binds: on_main_window_created, on_resolve_clicked, on_clear_clicked
// and on_list_double_clicked.
#pragma once

// Registers every handler of the main window with the window framework.
void register_main_window_handlers();
