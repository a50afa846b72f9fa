// The program as the real-X-server tests run it: the same entry, handlers and
// layout, asking the resolver service named by its first argument, so that
// each test can start a fake resolver on a port the system picks.
#include "platform/framework/window_framework.h"
#include "resolver/handlers.h"
#include "resolver/program.h"

int main(int argc, char** argv) {
  if (argc > 1) resolver_endpoint = argv[1];
  register_main_window_handlers();
  return framework::run_program(argv[0], program_entry);
}
