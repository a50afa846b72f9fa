// Lenient charset conversion over iconv.
#include "base/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
// glibc's name for UTF-32 in the machine's byte order, its own middle step.
constexpr char kWide[] = "WCHAR_T";
// Characters decoded at a time: enough to make each call of iconv count, few
// enough to stay in the processor's cache.
constexpr std::size_t kWideChunk = 4096;
// UTF-32 takes the most bytes for a byte of input; reserving that much keeps a
// long output from moving, and reserved pages that are never written cost no
// memory.
constexpr std::size_t kMostBytesPerByte = 4;
constexpr std::size_t kPage = 4096;

void* open_converter(const char* to, const char* from) {
  iconv_t converter = iconv_open(to, from);
  return converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter;
}

// The output, written by iconv in place: the string runs on past what is
// written, as room for the next call, and is cut back at the end.
class Output {
 public:
  Output(std::string& bytes, std::size_t expected) : bytes_(bytes), written_(bytes.size()) {
    bytes_.reserve(written_ + expected);
  }
  // Where the next bytes go, with room for at least `size` of them; the
  // string grows by as much as is written, up to a page, at a time.
  char* room(std::size_t size) {
    if (bytes_.size() - written_ < size) {
      bytes_.resize(written_ + std::max(size, std::min(written_, kPage)));
    }
    return bytes_.data() + written_;
  }
  std::size_t room_left() const { return bytes_.size() - written_; }
  void written_up_to(const char* end) { written_ = static_cast<std::size_t>(end - bytes_.data()); }
  // Appends `more` `times` over: one copy, then what is written so far
  // copied after itself.
  void append(std::string_view more, std::size_t times = 1) {
    const std::size_t size = more.size() * times;
    char* next = room(size);
    std::memcpy(next, more.data(), std::min(more.size(), size));
    for (std::size_t done = more.size(); done < size; done *= 2) {
      std::memcpy(next + done, next, std::min(done, size - done));
    }
    written_ += size;
  }
  void end() { bytes_.resize(written_); }

 private:
  std::string& bytes_;
  std::size_t written_;
};

// Calls `encoder` on the UTF-32 `wide` (or, when it is null, ends a shifting
// charset) with ever more room until it gets through or fails otherwise.
std::size_t encode_some(void* encoder, char** wide, std::size_t* left, Output& output) {
  for (std::size_t room = (wide != nullptr ? *left : 0) + 16;; room *= 2) {
    char* next = output.room(room);
    std::size_t next_left = output.room_left();
    const std::size_t result = iconv(encoder, wide, left, &next, &next_left);
    output.written_up_to(next);
    if (result != kFailed || errno != E2BIG) return result;
  }
}

// Whether UTF-32 can hold `wide`: the decoders of glibc also read surrogates
// and numbers beyond U+10FFFF.
bool is_unicode(wchar_t wide) {
  const auto value = static_cast<std::uint32_t>(wide);
  return value < 0x110000 && (value < 0xD800 || value > 0xDFFF);
}

// The `count` UTF-32 characters at `wide` encoded by `encoder`, each one it
// lacks as `replacement`, up to one it lacks that is no Unicode character: how
// many were taken.
std::size_t encode(void* encoder, wchar_t* wide, std::size_t count, std::string_view replacement,
                   Output& output) {
  char* next = reinterpret_cast<char*>(wide);
  std::size_t left = count * sizeof(wchar_t);
  while (left > 0 && encode_some(encoder, &next, &left, output) == kFailed) {
    const wchar_t* lacked = reinterpret_cast<wchar_t*>(next);
    if (!is_unicode(*lacked)) return static_cast<std::size_t>(lacked - wide);
    output.append(replacement);
    next += sizeof(wchar_t);
    left -= sizeof(wchar_t);
  }
  return count;
}

// Decodes from `*in` into `*wide` as iconv does, but hands iconv no more of
// the input than the room in `*wide` can take: iconv's checkers, such as
// AddressSanitizer's, look over all the input a call is given, which over a
// long text with many bad bytes would cost the rest of the text at each one.
// A character cut off by the end of that window is no error: the next call
// takes it whole. Returns what iconv left in errno, or 0.
int decode(void* decoder, char** in, std::size_t* in_left, char** wide, std::size_t* wide_left) {
  // Enough bytes for the characters that fit, however long each is, and for
  // a shift sequence before them.
  const std::size_t given = *in_left;
  const std::size_t window = std::min(given, *wide_left / sizeof(wchar_t) * 8 + 64);
  std::size_t window_left = window;
  const bool failed = iconv(decoder, in, &window_left, wide, wide_left) == kFailed;
  const int error = failed ? errno : 0;
  *in_left = given - (window - window_left);
  const bool cut_by_window = error == EINVAL && window < given;
  return cut_by_window ? 0 : error;
}

// Ends the decoding of a shifting charset, as iconv does without input.
int end_decoding(void* decoder, char** wide, std::size_t* wide_left) {
  return iconv(decoder, nullptr, nullptr, wide, wide_left) == kFailed ? errno : 0;
}

}  // namespace

void LenientConverter::CloseConverter::operator()(void* converter) const { iconv_close(converter); }

LenientConverter::LenientConverter(const char* from, const char* to, std::string replacement)
    : from_(from),
      decoder_(open_converter(kWide, from)),
      encoder_(open_converter(to, kWide)),
      replacement_(std::move(replacement)) {}

std::size_t LenientConverter::bad_run(std::string_view bytes) const {
  if (!lone_bad_bytes_) {
    // Each byte asked once of a decoder of their own, in its first state: a
    // byte that iconv rejects alone it rejects whatever follows.
    lone_bad_bytes_.emplace();
    const Converter probe(open_converter(kWide, from_.c_str()));
    for (int value = 0; probe && value < 256; ++value) {
      char one = static_cast<char>(value);
      char* in = &one;
      std::size_t in_left = 1;
      wchar_t wide[2];
      char* out = reinterpret_cast<char*>(wide);
      std::size_t out_left = sizeof wide;
      iconv(probe.get(), nullptr, nullptr, nullptr, nullptr);
      const bool failed = iconv(probe.get(), &in, &in_left, &out, &out_left) == kFailed;
      (*lone_bad_bytes_)[value] = failed && errno == EILSEQ;
    }
  }
  const std::bitset<256>& lone_bad = *lone_bad_bytes_;
  return static_cast<std::size_t>(
      std::ranges::find_if_not(bytes, [&](unsigned char byte) { return lone_bad[byte]; }) -
      bytes.begin());
}

std::optional<std::string> LenientConverter::convert(std::string_view input) const {
  std::string output;
  if (!convert(input, output)) return std::nullopt;
  return output;
}

bool LenientConverter::convert(std::string_view input, std::string& output) const {
  if (!usable()) return false;
  // Both are in their first state: as opened, or as the calls without input
  // that end each conversion leave them.
  void* decoder = decoder_.get();
  void* encoder = encoder_.get();
  Output out(output, input.size() * kMostBytesPerByte);
  // iconv takes the input through a pointer to non-const but only reads it.
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  wchar_t wide[kWideChunk];
  // Characters to decode next: after one that sent decoding back, few, and
  // twice as many each time, so that what is decoded twice stays in
  // proportion to what is converted.
  std::size_t chunk = kWideChunk;
  for (;;) {
    char* const start = in;
    const std::size_t start_left = in_left;
    char* wide_end = reinterpret_cast<char*>(wide);
    std::size_t wide_left = chunk * sizeof(wchar_t);
    // Once the input is through, a call without input ends a shifting charset.
    const bool ending = in_left == 0;
    int error = ending ? end_decoding(decoder, &wide_end, &wide_left)
                       : decode(decoder, &in, &in_left, &wide_end, &wide_left);
    const std::size_t count =
        static_cast<std::size_t>(wide_end - reinterpret_cast<char*>(wide)) / sizeof(wchar_t);
    const std::size_t taken = encode(encoder, wide, count, replacement_, out);
    if (ending) break;
    chunk = std::min(2 * chunk, kWideChunk);
    if (taken < count) {
      // glibc also reads numbers beyond Unicode (old five-byte UTF-8, say);
      // one the target lacks is bytes that are no character, its first
      // byte replaced and decoding resumed after it.
      in = start;
      in_left = start_left;
      wide_end = reinterpret_cast<char*>(wide);
      wide_left = taken * sizeof(wchar_t);
      if (taken > 0) decode(decoder, &in, &in_left, &wide_end, &wide_left);
      error = EILSEQ;
      chunk = 1;
    }
    if (error == EILSEQ && in_left > 0) {
      // Bytes that are no character, each the replacement; those after it
      // that are no character whatever follows are passed over without
      // asking iconv.
      const std::size_t bad = 1 + bad_run({in + 1, in_left - 1});
      out.append(replacement_, bad);
      in += bad;
      in_left -= bad;
    } else if (error == EINVAL) {
      // A character cut off by the end of the input.
      out.append(replacement_);
      in_left = 0;
    }
  }
  encode_some(encoder, nullptr, nullptr, out);
  out.end();
  return true;
}

std::optional<std::string> convert_leniently(std::string_view input, const char* from,
                                             const char* to, std::string_view replacement) {
  return LenientConverter(from, to, std::string(replacement)).convert(input);
}
