// Re-encoding text from one charset to another through the platform's text
// stream object ("Adodb.Stream"), as a reply body goes from UTF-8 to GBK.
#pragma once

#include <optional>

#include "web/text.h"

// `data` decoded from `from_charset` (empty: "UTF-8", written back), held as
// GBK text up to its first zero character, encoded in `to_charset` (empty:
// "GBK", written back), from byte `read_position` on when it is given. A
// failure gives an empty or shorter result and nothing else.
Bytes convert_code_page(const Bytes& data, Text& from_charset, Text& to_charset,
                        std::optional<int> read_position = std::nullopt);
// The same with both charsets left out: UTF-8 to GBK.
Bytes convert_code_page(const Bytes& data);

// The stream object's part of the conversion; both charsets are non-empty.
Bytes stream_convert(const Bytes& data, const Text& from_charset, const Text& to_charset,
                     std::optional<int> read_position);
