// Charsets of the text stream, over iconv.
#include "platform/com/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "base/ascii.h"

namespace {

struct CloseConverter {
  void operator()(void* converter) const { iconv_close(converter); }
};
// An open iconv descriptor; null when iconv knows no such conversion.
using Converter = std::unique_ptr<void, CloseConverter>;

Converter open_converter(const std::string& to, const std::string& from) {
  iconv_t converter = iconv_open(to.c_str(), from.c_str());
  return Converter(converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter);
}

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// "?" in `charset`, the character that stands for what cannot be converted.
std::string question_mark(const std::string& charset) {
  Converter converter = open_converter(charset, "ASCII");
  char mark = '?';
  char* in = &mark;
  std::size_t in_left = 1;
  char out[8];
  char* end = out;
  std::size_t out_left = sizeof out;
  if (!converter || iconv(converter.get(), &in, &in_left, &end, &out_left) == kFailed) return "?";
  return std::string(out, end);
}

// The length of the character that `bytes` begin with, read by `decoder` (to
// UTF-32); 1 when they begin with no character.
std::size_t character_length(void* decoder, char* bytes, std::size_t size) {
  char* in = bytes;
  char out[4];
  char* end = out;
  std::size_t out_left = sizeof out;
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  iconv(decoder, &in, &size, &end, &out_left);
  return end == out ? 1 : static_cast<std::size_t>(in - bytes);
}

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
  return open_converter(upper, "UTF-8") ? upper : std::string();
}

std::string_view byte_order_mark(std::string_view charset) {
  if (charset == "UTF-8") return "\xEF\xBB\xBF";
  if (charset == "UTF-16LE") return "\xFF\xFE";
  if (charset == "UTF-16BE") return "\xFE\xFF";
  return {};
}

std::string convert_leniently(std::string_view input, const std::string& from,
                              const std::string& to) {
  Converter converter = open_converter(to, from);
  Converter decoder = open_converter("UTF-32LE", from);
  if (!converter || !decoder) return {};
  const std::string replacement = question_mark(to);
  // Written through a small buffer into reserved room, so that the output's
  // memory is touched once; most conversions need no more than the input's size.
  std::string output;
  output.reserve(input.size());
  char chunk[1 << 16];
  // iconv takes the input through a pointer to non-const but only reads it.
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  for (bool ended = false; !ended;) {
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    // Once the input is through, a call without input ends a shifting charset.
    const bool ending = in_left == 0;
    const std::size_t result = ending ? iconv(converter.get(), nullptr, nullptr, &out, &out_left)
                                      : iconv(converter.get(), &in, &in_left, &out, &out_left);
    output.append(chunk, out);
    if (result != kFailed) {
      ended = ending;
    } else if (errno != E2BIG) {
      if (ending) break;
      // EILSEQ: bytes that are no character, or a character `to` cannot hold;
      // EINVAL: a character cut off by the end of the input.
      const std::size_t skipped =
          errno == EILSEQ ? character_length(decoder.get(), in, in_left) : in_left;
      output += replacement;
      in += skipped;
      in_left -= skipped;
    }
  }
  return output;
}
