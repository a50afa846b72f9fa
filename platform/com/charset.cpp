// Charsets of the text stream, over iconv.
#include "platform/com/charset.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/charset.h"

namespace {

// Letters, digits and a few marks: iconv would read "" as the locale's
// charset, and "/" or "," as the start of options.
bool is_charset_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.:()+").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

}  // namespace

std::string iconv_charset(std::string_view name) {
  std::string lower = ascii_lowered(name);
  static constexpr struct {
    std::string_view name, iconv_name;
  } kAliases[] = {
      {"unicode", "UTF-16LE"},     {"utf-16", "UTF-16LE"},   {"utf-16le", "UTF-16LE"},
      {"unicodefffe", "UTF-16BE"}, {"utf-16be", "UTF-16BE"}, {"utf-8", "UTF-8"},
      {"utf8", "UTF-8"},           {"gbk", kAnsiCodePage},   {"gb2312", kAnsiCodePage},
      {"cp936", kAnsiCodePage},
  };
  for (const auto& alias : kAliases) {
    if (lower == alias.name) return std::string(alias.iconv_name);
  }
  if (!is_charset_name(name)) return {};
  std::string upper = ascii_uppered(name);
  // iconv knows a charset when it can convert text into it.
  return convert_leniently({}, "UTF-8", upper.c_str(), {}) ? upper : std::string();
}

std::string_view byte_order_mark(std::string_view charset) {
  if (charset == "UTF-8") return "\xEF\xBB\xBF";
  if (charset == "UTF-16LE") return "\xFF\xFE";
  if (charset == "UTF-16BE") return "\xFE\xFF";
  return {};
}

std::string question_mark(const std::string& charset) {
  return convert_leniently("?", "ASCII", charset.c_str(), "?").value_or("?");
}
