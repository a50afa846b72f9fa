// The framework's side of the handler registry: the handler registered under
// a name, looked up when the stored layouts are bound.
#pragma once

#include <string_view>

#include "platform/framework/handlers.h"

namespace framework {

// The handler registered as `name`; an empty function when there is none.
Handler registered_handler(std::string_view name);

}  // namespace framework
