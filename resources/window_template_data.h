// The stored window layouts built into the program: the main window, its
// controls, their settings and event bindings, as JSON text (UTF-8).
#pragma once

#include <string>

// The layouts' text; empty when they cannot be read.
std::string window_template_data();
