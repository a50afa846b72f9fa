// Converting text between charsets through iconv, which libc provides. The
// conversion never stops at what it cannot convert: each such stretch is
// written as a replacement the caller chooses, and the rest goes on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// GBK, the code page of every Text, by its iconv name.
inline constexpr char kGbk[] = "CP936";

// A conversion from one charset to another (iconv names), opened once for
// callers that convert many small texts. Bytes that begin no character of
// the source, a character that the target lacks, and a character cut off by
// the end of the input each become the replacement.
class LenientConverter {
 public:
  LenientConverter(const char* from, const char* to, std::string replacement);
  // Whether iconv has such a conversion.
  bool usable() const { return converter_ != nullptr && decoder_ != nullptr; }
  // `input` converted; nullopt when the converter is not usable.
  std::optional<std::string> convert(std::string_view input) const;

 private:
  struct CloseConverter {
    void operator()(void* converter) const;
  };
  using Converter = std::unique_ptr<void, CloseConverter>;

  Converter converter_;
  Converter decoder_;  // to UTF-32, to tell how long a bad character is
  std::string replacement_;
};

// `input` converted from `from` to `to` by a LenientConverter opened for it.
std::optional<std::string> convert_leniently(std::string_view input, const char* from,
                                             const char* to, std::string_view replacement);
