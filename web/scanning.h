// What the text operations that scan share: a byte of 0x80 or more begins a
// two-byte character, and positions count bytes from 1.
#pragma once

#include <cstddef>
#include <string_view>

inline bool is_lead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The number of bytes of the character that begins at `pos` (a lone lead
// byte at the end still counts two, so a loop stepping by it ends).
inline std::size_t character_size(std::string_view text, std::size_t pos) {
  return is_lead(text[pos]) ? 2 : 1;
}

// Whether a character begins at `pos` when characters are counted from
// `origin`, itself a character start. A byte below 0x80 always ends a
// character, so only the run of lead-range bytes just before `pos` decides.
inline bool starts_character(std::string_view text, std::size_t origin, std::size_t pos) {
  std::size_t run = 0;
  while (pos - run > origin && is_lead(text[pos - run - 1])) ++run;
  return run % 2 == 0;
}

// The zero-based offset of a one-based start position: 1 or less is 0.
inline std::size_t start_offset(int start) {
  return start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
}
