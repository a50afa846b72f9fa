// The window framework's operations around the program's entry: its own
// start-up and shut-down, initialising itself with the stored window layouts,
// loading a window from them and running the message loop.
#pragma once

#include <string_view>

namespace framework {

// The whole life of the process: the framework's own start-up, `entry`, then
// shut-down. Returns the exit code that the message loop's end carried (0).
// Command-line arguments other than the program's name are not looked at.
int run_program(char* program_name, int (*entry)());

// Initialises COM on this thread, makes the executable's directory the
// current directory, starts the skin kit and reads the stored window layouts
// `window_template_data` (JSON), binding each event to the handler of its
// name. Layouts that cannot be read end the program with the error box.
void initialise(std::string_view window_template_data);

// Creates window `window_id` of the layouts with its controls, raises its
// created event and shows it. A window the layouts lack, or one that cannot
// be made, ends the program with the error box.
void load_window(std::string_view window_id);

// Dispatches events until no window of the program remains; returns at once
// when none is open.
void run_message_loop();

}  // namespace framework
