// Converting text between charsets through iconv, which libc provides. The
// conversion never stops at what it cannot convert: each such stretch is
// written as a replacement the caller chooses, and the rest goes on.
#pragma once

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// GBK, the code page of every Text, by its iconv name.
inline constexpr char kGbk[] = "CP936";

// A conversion from one charset to another (iconv names), opened once for
// callers that convert many small texts. Each byte that begins no character
// of the source, each character that the target lacks, and a character cut
// off by the end of the input becomes the replacement. Its cost grows with
// the input alone, however much of it is replaced. Not for use by two
// threads at once.
class LenientConverter {
 public:
  LenientConverter(const char* from, const char* to, std::string replacement);
  // Whether iconv has such a conversion.
  bool usable() const { return decoder_ != nullptr && encoder_ != nullptr; }
  // `input` converted; nullopt when the converter is not usable.
  std::optional<std::string> convert(std::string_view input) const;
  // `input` converted and appended to `output`; false when the converter is
  // not usable.
  bool convert(std::string_view input, std::string& output) const;

 private:
  struct CloseConverter {
    void operator()(void* converter) const;
  };
  using Converter = std::unique_ptr<void, CloseConverter>;

  // How many of the bytes at the start of `bytes` begin no character of the
  // source whatever follows them.
  std::size_t bad_run(std::string_view bytes) const;

  std::string from_;
  // Through UTF-32 (the wchar_t of glibc, iconv's own middle step), so that
  // each call of iconv takes one step and finds what fails without working
  // its way back: only bytes that are no character fail in the first, and
  // only characters the target lacks in the second.
  Converter decoder_;
  Converter encoder_;
  std::string replacement_;
  // The bytes that begin no character of the source whatever follows them,
  // found once the first such byte turns up.
  mutable std::optional<std::bitset<256>> lone_bad_bytes_;
};

// `input` converted from `from` to `to` by a LenientConverter opened for it.
std::optional<std::string> convert_leniently(std::string_view input, const char* from,
                                             const char* to, std::string_view replacement);
