// Converting text between charsets through iconv, which libc provides. The
// conversion never stops at what it cannot convert: each such stretch is
// written as a replacement the caller chooses, and the rest goes on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// GBK, the code page of every Text, by its iconv name.
inline constexpr char kGbk[] = "CP936";

// `input` converted from the charset `from` to `to` (iconv names). Bytes that
// begin no character of `from`, a character that `to` lacks, and a character
// cut off by the end of `input` each become `replacement`; nullopt when iconv
// has no such conversion.
std::optional<std::string> convert_leniently(std::string_view input, const char* from,
                                             const char* to, std::string_view replacement);
