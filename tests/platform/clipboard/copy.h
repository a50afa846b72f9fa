// The clipboard's four steps as the program's copy routine takes them.
#pragma once

#include <string_view>

#include "platform/clipboard/clipboard.h"

// Opens, empties, sets `text`, closes; what set_text reported.
inline bool copy(std::string_view text) {
  if (!clipboard::open()) return false;
  clipboard::empty();
  const bool set = clipboard::set_text(text);
  clipboard::close();
  return set;
}
