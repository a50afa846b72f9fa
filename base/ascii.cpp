/*
 * Case folding for ASCII letters only: copies of text with A-Z lowered or a-z raised, and a
 * case-blind comparison; every other byte passes through unchanged.
 */
#include "base/ascii.h"

#include <algorithm>

std::string ascii_lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = ascii_lower(c);
  return lowered;
}

std::string ascii_uppered(std::string_view text) {
  std::string uppered(text);
  // Subtracting 32 maps a-z onto A-Z, e.g. 'q' (113) becomes 'Q' (81).
  for (char& c : uppered) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return uppered;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}
