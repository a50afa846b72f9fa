// Lenient charset conversion over iconv.
#include "base/charset.h"

#include <iconv.h>

#include <cerrno>
#include <utility>

namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

void* open_converter(const char* to, const char* from) {
  iconv_t converter = iconv_open(to, from);
  return converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter;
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

}  // namespace

void LenientConverter::CloseConverter::operator()(void* converter) const { iconv_close(converter); }

LenientConverter::LenientConverter(const char* from, const char* to, std::string replacement)
    : converter_(open_converter(to, from)),
      decoder_(open_converter("UTF-32LE", from)),
      replacement_(std::move(replacement)) {}

std::optional<std::string> LenientConverter::convert(std::string_view input) const {
  if (!usable()) return std::nullopt;
  void* converter = converter_.get();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // as new, whatever the last call left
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
    const std::size_t result = ending ? iconv(converter, nullptr, nullptr, &out, &out_left)
                                      : iconv(converter, &in, &in_left, &out, &out_left);
    output.append(chunk, out);
    if (result != kFailed) {
      ended = ending;
    } else if (errno != E2BIG) {
      if (ending) break;
      // EILSEQ: bytes that are no character, or a character `to` cannot hold;
      // EINVAL: a character cut off by the end of the input.
      const std::size_t skipped =
          errno == EILSEQ ? character_length(decoder_.get(), in, in_left) : in_left;
      output += replacement_;
      in += skipped;
      in_left -= skipped;
    }
  }
  return output;
}

std::optional<std::string> convert_leniently(std::string_view input, const char* from,
                                             const char* to, std::string_view replacement) {
  return LenientConverter(from, to, std::string(replacement)).convert(input);
}
