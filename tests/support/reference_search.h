// The plain definition of the text searches and of the replacing: every
// character start tried in turn, letter case folded byte by byte. Tests and
// the fuzz target compare the fast routines with it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace reference {

inline bool equal_at(std::string_view text, std::size_t at, std::string_view sought,
                     bool ignore_case) {
  auto fold = [&](char c) { return ignore_case ? ascii_lower(c) : c; };
  for (std::size_t i = 0; i < sought.size(); ++i) {
    if (fold(text[at + i]) != fold(sought[i])) return false;
  }
  return true;
}

inline std::size_t step(char c) { return static_cast<unsigned char>(c) >= 0x80 ? 2 : 1; }

// find_text: the character starts of the searched part, from its first byte.
inline int find_text(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  std::size_t at = start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
  if (at >= text.size()) return -1;
  if (sought.empty()) return 1;
  for (; at + sought.size() <= text.size(); at += step(text[at])) {
    if (equal_at(text, at, sought, ignore_case)) return static_cast<int>(at) + 1;
  }
  return -1;
}

// find_text_from_end: the last character start, counted from the first byte,
// whose match lies wholly before `start`.
inline int find_text_from_end(std::string_view text, std::string_view sought, int start,
                              bool ignore_case) {
  const std::size_t limit =
      start <= 1 ? 0 : std::min(static_cast<std::size_t>(start) - 1, text.size());
  if (limit == 0) return -1;
  if (sought.empty()) return 1;
  int last = -1;
  for (std::size_t at = 0; at + sought.size() <= limit; at += step(text[at])) {
    if (equal_at(text, at, sought, ignore_case)) last = static_cast<int>(at) + 1;
  }
  return last;
}

// replace_text with a count (negative: no limit).
inline std::string replace_text(std::string_view text, std::string_view old_text,
                                std::string_view new_text, int start, int count,
                                bool case_sensitive) {
  std::size_t at = start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
  if (text.empty() || old_text.empty() || at >= text.size() || count == 0) return std::string(text);
  std::string out(text.substr(0, at));
  while (at + old_text.size() <= text.size() && count != 0) {
    if (equal_at(text, at, old_text, !case_sensitive)) {
      out += new_text;
      at += old_text.size();
      if (count > 0) --count;
    } else if (step(text[at]) == 2 && at + 1 == text.size()) {
      ++at;  // a lone lead byte
    } else {
      out += text.substr(at, step(text[at]));
      at += step(text[at]);
    }
  }
  return out + std::string(text.substr(at));
}

}  // namespace reference
