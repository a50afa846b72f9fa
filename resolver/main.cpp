// The process's start: the handlers are registered, then the window framework
// runs the program's entry and shuts down.
#include "platform/framework/window_framework.h"
#include "resolver/handlers.h"
#include "resolver/program.h"

int main(int, char** argv) {
  register_main_window_handlers();
  return framework::run_program(argv[0], program_entry);
}
