// Fatal errors and the exit list of the window framework. A fatal error shows
// the error box, drops the exit list without running it, runs the framework's
// clean-up and ends the process with the code -1.
#pragma once

#include <string>
#include <string_view>

// The error box's text for an error `number` (0: none) and `message`, both GBK.
std::string error_box_text(int number, std::string_view message);

// Reports a fatal error and ends the process with the code -1.
[[noreturn]] void fatal_error(int number, std::string_view message);

// The box that shows a fatal error's text (GBK); until the window framework
// installs its own, the text goes to standard error.
using ErrorBox = void (*)(const std::string& text);
void set_error_box(ErrorBox box);

// Clean-up the framework runs at the end of a normal run and after a fatal
// error (shutting the support libraries, releasing libraries, COM).
using CleanUp = void (*)();
void set_clean_up(CleanUp clean_up);

// The exit list: routines run once, in order of registration, at a normal end.
using ExitRoutine = void (*)();
void register_exit_routine(ExitRoutine routine);
void run_exit_routines();
