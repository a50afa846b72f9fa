#include "platform/skin/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace skin {
namespace {

// Converts `input` between two iconv encodings, putting `replacement` in
// place of each character that cannot be converted (`bad_length` tells how
// many input bytes it spans), so that a conversion never fails as a whole.
std::string convert(std::string_view input, const char* from, const char* to,
                    std::string_view replacement, size_t (*bad_length)(std::string_view rest)) {
  iconv_t converter = iconv_open(to, from);
  std::string output;
  char buffer[1024];
  char* in = const_cast<char*>(input.data());
  size_t in_left = input.size();
  while (in_left > 0) {
    char* out = buffer;
    size_t out_left = sizeof buffer;
    const size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    output.append(buffer, out - buffer);
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      output.append(replacement);
      const size_t skip = bad_length(std::string_view(in, in_left));
      in += skip;
      in_left -= skip;
    }
  }
  iconv_close(converter);
  return output;
}

// A byte that begins no GBK character is skipped alone.
size_t one_byte(std::string_view) { return 1; }

// A character missing from GBK is skipped with its UTF-8 continuation bytes.
size_t utf8_character(std::string_view rest) {
  size_t length = 1;
  while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

QString from_gbk(std::string_view text) {
  const std::string utf8 = convert(text, "CP936", "UTF-8", "\xEF\xBF\xBD", one_byte);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text to_gbk(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return convert(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), "UTF-8",
                 "CP936", "?", utf8_character);
}

}  // namespace skin
