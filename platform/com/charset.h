// Charsets of the text stream, over iconv: the names the stream accepts, the
// marks it writes ahead of Unicode text, and the character that stands for
// what cannot be converted.
#pragma once

#include <string>
#include <string_view>

#include "base/charset.h"

// The system's ANSI code page, GBK, by its iconv name.
inline constexpr const char* kAnsiCodePage = kGbk;

// The iconv name for the stream charset `name`, letter case ignored
// ("Unicode" is UTF-16LE, "GB2312" code page 936 as on the platform); empty
// when iconv does not know it.
std::string iconv_charset(std::string_view name);

// The byte-order mark the stream writes ahead of text in `charset` (an iconv
// name); empty for charsets without one.
std::string_view byte_order_mark(std::string_view charset);

// "?" in `charset` (an iconv name): what stands for what cannot be converted
// into it.
std::string question_mark(const std::string& charset);
