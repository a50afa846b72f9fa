/*
 * Starts up in a fixed order: initialise the framework from the stored layouts, call the hooks,
 * load the main window, then block in the message loop.
 */
#include "resolver/program.h"

#include "platform/framework/fatal.h"
#include "platform/framework/window_framework.h"
#include "resources/window_template_data.h"

int program_entry() {
  framework::initialise(window_template_data());
  startup_step();
  register_exit_routine(exit_routine);
  start_routine();
  framework::load_window(main_window_id);
  framework::run_message_loop();
  return 0;
}

void startup_step() {}

void exit_routine() {}

int start_routine() {
  start_routine_body();
  return 0;
}

void start_routine_body() {}
