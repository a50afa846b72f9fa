// The program's event handlers, bound by name: the stored window layout names
// the handler of each event, and the program registers its routines under
// those names before the window is loaded. An unbound name is not called.
#pragma once

#include <functional>
#include <string_view>

namespace framework {

// A handler receives the two integers its event carries (0 when it carries none).
using Handler = std::function<void(int, int)>;

// Makes `handler` the routine called for events bound to `name`.
void register_handler(std::string_view name, Handler handler);

}  // namespace framework
