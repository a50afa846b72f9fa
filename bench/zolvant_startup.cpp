// The program as it starts, for the start-up benchmark: the same entry, the
// same framework and built-in layout, with the first-paint probe watching.
#include "first_paint_probe.h"
#include "platform/framework/window_framework.h"
#include "resolver/handlers.h"
#include "resolver/program.h"

int main(int, char** argv) {
  register_main_window_handlers();
  return framework::run_program(argv[0], [] {
    install_first_paint_probe();
    return program_entry();
  });
}
