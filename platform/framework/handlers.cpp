/*
 * Keeps the handlers in one map made at its first use; registering a name again replaces its
 * handler, and a lookup copies the handler it finds.
 */
#include <map>
#include <string>

#include "platform/framework/handler_table.h"

namespace framework {
namespace {

std::map<std::string, Handler, std::less<>>& handlers() {
  static std::map<std::string, Handler, std::less<>> by_name;
  return by_name;
}

}  // namespace

void register_handler(std::string_view name, Handler handler) {
  handlers()[std::string(name)] = std::move(handler);
}

Handler registered_handler(std::string_view name) {
  const auto found = handlers().find(name);
  return found == handlers().end() ? Handler() : found->second;
}

}  // namespace framework
