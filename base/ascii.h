// ASCII letter case and %-escapes. Only bytes up to 0x7F are ASCII here: a
// GBK second byte may fall in 0x40-0x7E, so callers that scan GBK text decide
// themselves which bytes are letters.
#pragma once

#include <string>
#include <string_view>

// `c` with A-Z turned into a-z; every other byte unchanged.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// `text` with A-Z turned into a-z.
std::string ascii_lowered(std::string_view text);

// `text` with a-z turned into A-Z.
std::string ascii_uppered(std::string_view text);

// Whether `a` and `b` are equal once A-Z are folded.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// `bytes` with each byte for which `escape` holds written as %XX (upper-case hex).
template <class Escape>
std::string percent_encode(std::string_view bytes, Escape escape) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (escape(byte)) {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}
