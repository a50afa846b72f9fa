// Charsets of the text stream, over iconv: the names the stream accepts, the
// marks it writes ahead of Unicode text, and a conversion that never fails.
#pragma once

#include <string>
#include <string_view>

// The system's ANSI code page, GBK, by its iconv name.
inline constexpr char kAnsiCodePage[] = "CP936";

// The iconv name for the stream charset `name`, letter case ignored
// ("Unicode" is UTF-16LE, "GB2312" code page 936 as on the platform); empty
// when iconv does not know it.
std::string iconv_charset(std::string_view name);

// The byte-order mark the stream writes ahead of text in `charset` (an iconv
// name); empty for charsets without one.
std::string_view byte_order_mark(std::string_view charset);

// `input` converted from `from` to `to` (iconv names); malformed bytes and
// characters `to` cannot hold each become its "?".
std::string convert_leniently(std::string_view input, const std::string& from,
                              const std::string& to);
