#include "resolver/handlers.h"

// No handler is written yet: the window's events stay unbound.
void register_main_window_handlers() {}
