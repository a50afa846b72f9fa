// The system's text, byte-array and number operations over GBK bytes: scans
// step over two-byte characters, cuts by count do not.
#include "web/text.h"

#include "base/ascii.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_lead(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_letter(char c) { return is_upper(c) || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of bytes of the character that begins at `pos` (a lone lead
// byte at the end still counts two, so a loop stepping by it ends).
std::size_t character_size(std::string_view text, std::size_t pos) {
  return is_lead(text[pos]) ? 2 : 1;
}

// The number of bytes of the space that begins at `pos`, 0 when none does.
std::size_t space_size(std::string_view text, std::size_t pos) {
  if (text[pos] == ' ') return 1;
  return text.substr(pos, 2) == "\xA1\xA1" ? 2 : 0;  // 　 (full-width space)
}

// Whether a character begins at `pos` when characters are counted from
// `origin`, itself a character start. A byte below 0x80 always ends a
// character, so only the run of lead-range bytes just before `pos` decides.
bool starts_character(std::string_view text, std::size_t origin, std::size_t pos) {
  std::size_t run = 0;
  while (pos - run > origin && is_lead(text[pos - run - 1])) ++run;
  return run % 2 == 0;
}

// Whether `sought` stands at `at`, A-Z folded when `ignore_case`.
bool matches_at(const char* at, std::string_view sought, bool ignore_case) {
  if (!ignore_case) return std::memcmp(at, sought.data(), sought.size()) == 0;
  for (std::size_t i = 0; i < sought.size(); ++i) {
    if (ascii_lower(at[i]) != ascii_lower(sought[i])) return false;
  }
  return true;
}

using Block = unsigned char __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "hit bytes are located low byte first");

Block load_block(const char* at) {
  Block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

Block fill_block(unsigned char byte) {
  Block block;
  std::memset(&block, byte, sizeof block);
  return block;
}

// A block test for one byte of the sought text, letter case ignored: a text
// byte passes when `(byte | bit) == target`, where `bit` is 0x20 for a letter,
// so that both cases meet the lower one, and 0 for any other byte.
struct ByteTest {
  Block bit, target;
  explicit ByteTest(char c)
      : bit(fill_block(is_letter(c) ? 0x20 : 0)),
        target(fill_block(static_cast<unsigned char>(c) | bit[0])) {}
  auto passes(const char* at) const { return (load_block(at) | bit) == target; }
};

// The first position at or after `from` where `sought` (not empty) stands,
// by bytes alone; npos when there is none. Sixteen positions at a time are
// screened by their first and last byte before a full compare.
std::size_t find_raw(std::string_view text, std::size_t from, std::string_view sought,
                     bool ignore_case) {
  if (text.size() < sought.size() || from > text.size() - sought.size()) return npos;
  if (!ignore_case || std::none_of(sought.begin(), sought.end(), is_letter)) {
    const void* hit = memmem(text.data() + from, text.size() - from, sought.data(), sought.size());
    return hit ? static_cast<const char*>(hit) - text.data() : npos;
  }
  const char* data = text.data();
  const std::size_t last = sought.size() - 1;
  const std::size_t end = text.size() - last;  // candidates lie below this
  const ByteTest first_test(sought.front()), last_test(sought.back());
  std::size_t at = from;
  for (; at + sizeof(Block) <= end; at += sizeof(Block)) {
    const auto hits = first_test.passes(data + at) & last_test.passes(data + at + last);
    std::uint64_t words[2];
    std::memcpy(words, &hits, sizeof words);
    for (std::size_t word = 0; word < 2; ++word) {
      for (std::uint64_t bits = words[word] & 0x8080808080808080u; bits; bits &= bits - 1) {
        const std::size_t candidate = at + word * 8 + std::countr_zero(bits) / 8;
        if (matches_at(data + candidate, sought, true)) return candidate;
      }
    }
  }
  for (; at < end; ++at) {
    if (matches_at(data + at, sought, true)) return at;
  }
  return npos;
}

// The first character start at or after `origin` (characters counted from
// there) where `sought` (not empty) stands; npos when there is none.
std::size_t find_match(std::string_view text, std::size_t origin, std::string_view sought,
                       bool ignore_case) {
  for (;;) {
    const std::size_t at = find_raw(text, origin, sought, ignore_case);
    if (at == npos || starts_character(text, origin, at)) return at;
    origin = at + 1;  // `at` is a second byte, so a character begins after it
  }
}

// The zero-based offset of a one-based start position: 1 or less is 0.
std::size_t start_offset(int start) { return start > 1 ? static_cast<std::size_t>(start) - 1 : 0; }

int to_position(std::size_t offset) { return offset == npos ? -1 : static_cast<int>(offset) + 1; }

// `text` with full-width digits, signs, letters and spaces made half-width,
// as numbers are read; a lone lead byte at the end goes.
std::string half_width(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += character_size(text, i)) {
    if (!is_lead(text[i])) {
      out += text[i];
      continue;
    }
    if (i + 1 == text.size()) break;
    const unsigned char lead = text[i], trail = text[i + 1];
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out += static_cast<char>(trail - 0x80);
    } else if (lead == 0xA1 && trail == 0xA1) {
      out += ' ';
    } else if (lead == 0xA1 && trail == 0xAB) {
      out += '~';
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out += '*';
    } else {
      out.append(text.substr(i, 2));
    }
  }
  return out;
}

// The offset of the first byte after the white space at the start of `text`.
std::size_t skip_white_space(std::string_view text) {
  const std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
  return at == npos ? text.size() : at;
}

// Reads an optional sign at `at`, stepping over it; true for '-'.
bool read_sign(std::string_view text, std::size_t& at) {
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
  return text[at++] == '-';
}

}  // namespace

int text_length(std::string_view text) { return static_cast<int>(text.size()); }

Text text_left(std::string_view text, int count) {
  return count <= 0 ? Text() : Text(text.substr(0, count));
}

Text text_right(std::string_view text, int count) {
  if (count <= 0) return Text();
  return Text(text.substr(text.size() - std::min<std::size_t>(count, text.size())));
}

Text text_mid(std::string_view text, int start, int count) {
  if (start < 1 || static_cast<std::size_t>(start) > text.size() || count <= 0) return Text();
  return Text(text.substr(start - 1, count));
}

int find_text(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  const std::size_t origin = start_offset(start);
  if (origin >= text.size()) return -1;
  if (sought.empty()) return 1;
  return to_position(find_match(text, origin, sought, ignore_case));
}

int find_text_from_end(std::string_view text, std::string_view sought, std::optional<int> start,
                       bool ignore_case) {
  if (start) text = text.substr(0, *start <= 1 ? 0 : static_cast<std::size_t>(*start) - 1);
  if (text.empty()) return -1;
  if (sought.empty()) return 1;
  std::size_t last = npos;
  for (std::size_t at = find_match(text, 0, sought, ignore_case); at != npos;
       at = find_match(text, at + character_size(text, at), sought, ignore_case)) {
    last = at;
  }
  return to_position(last);
}

Text to_lower_case(std::string_view text) {
  Text out(text);
  for (std::size_t i = 0; i < out.size(); i += character_size(out, i)) out[i] = ascii_lower(out[i]);
  return out;
}

Text trim_spaces(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && space_size(text, begin)) begin += space_size(text, begin);
  std::size_t end = begin;  // just after the last character that is not a space
  for (std::size_t i = begin; i < text.size();) {
    if (const std::size_t space = space_size(text, i)) {
      i += space;
    } else if (is_lead(text[i]) && i + 1 == text.size()) {
      end = i;  // a lone lead byte is cut off, and the spaces before it stay
      break;
    } else {
      i += character_size(text, i);
      end = i;
    }
  }
  return Text(text.substr(begin, end - begin));
}

Text remove_all_spaces(std::string_view text) {
  Text out;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t space = space_size(text, i)) {
      i += space;
      continue;
    }
    if (is_lead(text[i]) && i + 1 == text.size()) break;
    out.append(text.substr(i, character_size(text, i)));
    i += character_size(text, i);
  }
  return out;
}

Text replace_text(std::string_view text, std::string_view old_text, std::string_view new_text,
                  int start, std::optional<int> count, bool case_sensitive) {
  std::size_t at = start_offset(start);
  const int limit = count.value_or(-1);  // negative: no limit
  if (text.empty() || old_text.empty() || at >= text.size() || limit == 0) return Text(text);
  std::size_t replacements_left = limit < 0 ? npos : static_cast<std::size_t>(limit);
  Text out(text.substr(0, at));
  for (; replacements_left != 0; --replacements_left) {
    const std::size_t found = find_match(text, at, old_text, !case_sensitive);
    if (found == npos) {
      // The scan ran to the end; a one-byte old text lets it meet a lone lead
      // byte there, which it leaves out.
      const std::size_t last = text.size() - 1;
      if (old_text.size() == 1 && at <= last && is_lead(text[last]) &&
          starts_character(text, at, last)) {
        text.remove_suffix(1);
      }
      break;
    }
    out.append(text.substr(at, found - at)).append(new_text);
    at = found + old_text.size();
  }
  return out.append(text.substr(at));
}

TextList split_text(std::string_view text, std::string_view separator, std::optional<int> maximum) {
  const std::size_t limit = maximum ? std::max(*maximum, 0) : npos;
  TextList items;
  if (text.empty() || limit == 0) return items;
  if (separator.empty()) return {Text(text)};
  std::size_t at = 0;
  for (std::size_t found; (found = find_match(text, at, separator, false)) != npos;) {
    items.emplace_back(text.substr(at, found - at));
    at = found + separator.size();
    if (items.size() == limit) return items;
  }
  if (at < text.size()) items.emplace_back(text.substr(at));
  return items;
}

Text blank_text(int count) { return count <= 0 ? Text() : Text(count, ' '); }

Bytes text_to_bytes(std::string_view text) { return Bytes(std::string(text)); }

Bytes blank_bytes(int count) { return count <= 0 ? Bytes() : Bytes(std::string(count, '\0')); }

Bytes bytes_left(const Bytes& bytes, int count) {
  return count <= 0 ? Bytes() : Bytes(std::string(bytes.view().substr(0, count)));
}

int bytes_length(const Bytes& bytes) { return static_cast<int>(bytes.size()); }

int find_bytes(const Bytes& bytes, std::string_view sought, int start) {
  if (sought.empty()) return -1;
  return to_position(find_raw(bytes.view(), start_offset(start), sought, false));
}

double to_number(std::string_view text) {
  const std::string plain = half_width(text);
  std::size_t at = skip_white_space(plain);
  const bool negative = read_sign(plain, at);
  std::string digits;  // every digit of the number, without its point
  std::size_t whole_digits = npos;
  for (; at < plain.size(); ++at) {
    if (is_digit(plain[at])) {
      digits += plain[at];
    } else if (plain[at] == '.' && whole_digits == npos) {
      whole_digits = digits.size();
    } else {
      break;
    }
  }
  if (whole_digits == npos) whole_digits = digits.size();
  long exponent = 0;
  if (at < plain.size() && std::string_view("eEdD").find(plain[at]) != npos) {
    std::size_t exponent_at = at + 1;
    const bool exponent_negative = read_sign(plain, exponent_at);
    if (exponent_at < plain.size() && is_digit(plain[exponent_at])) {
      // Held below a bound far past every double, so that it cannot overflow.
      for (; exponent_at < plain.size() && is_digit(plain[exponent_at]); ++exponent_at) {
        exponent = std::min(exponent * 10 + (plain[exponent_at] - '0'), 100'000'000L);
      }
      if (exponent_negative) exponent = -exponent;
    }
  }
  if (digits.empty()) return 0;  // a sign alone is no number
  const std::size_t significant = digits.find_first_not_of('0');
  if (significant == npos) return negative ? -0.0 : 0.0;
  // The number as 0.ddd × 10^scale, which from_chars reads exactly and
  // rounds to the nearest double without regard to the locale.
  const long scale = static_cast<long>(whole_digits) - static_cast<long>(significant) + exponent;
  const std::string normal = "0." + digits.substr(significant) + "e" + std::to_string(scale);
  double value = 0;
  if (std::from_chars(normal.data(), normal.data() + normal.size(), value).ec ==
      std::errc::result_out_of_range) {
    value = scale > 0 ? HUGE_VAL : 0.0;
  }
  return negative ? -value : value;
}

int to_integer(std::string_view text) {
  const std::string plain = half_width(text);
  std::size_t at = skip_white_space(plain);
  const bool negative = read_sign(plain, at);
  std::uint32_t value = 0;  // wraps around as the system's 32-bit integers do
  for (; at < plain.size() && is_digit(plain[at]); ++at) value = value * 10 + (plain[at] - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

double round_number(double value, int places) {
  if (value == 0 || std::isnan(value)) return value;
  const double scale = std::pow(10.0, std::fabs(static_cast<double>(places)));
  const double scaled = places > 0 ? std::fabs(value) * scale : std::fabs(value) / scale;
  double whole = 0;
  const double fraction = std::modf(scaled + 1e-12, &whole);
  const double rounded = fraction >= 0.5 ? whole + 1 : whole;
  return std::copysign(places > 0 ? rounded / scale : rounded * scale, value);
}

Text to_text(std::string_view text) { return Text(text); }

Text to_text(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
  // Every digit of the double (767 significant digits at most), so that the
  // rounding below works on the exact value.
  char exact[800];
  std::snprintf(exact, sizeof exact, "%.766e", std::fabs(value));
  int exponent = std::atoi(std::strchr(exact, 'e') + 1);
  std::string digits = exact[0] + std::string(exact + 2, 12);  // 13 significant digits
  if (exact[14] >= '5') {  // the 14th digit: halves go up, not to the even digit
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      digits.front() = '1';  // every digit was 9: the value went up to the next power of ten
      ++exponent;
    }
  }
  // Trailing zeros go; zero itself keeps one digit (npos + 1 wraps to 0).
  digits.erase(std::max<std::size_t>(digits.find_last_not_of('0') + 1, 1));

  Text out = value < 0 ? "-" : "";  // negative zero prints as 0
  if (exponent < -4 || exponent >= 13) {
    out += digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%+04d", exponent);
    return out + tail;
  }
  if (exponent < 0) return out + "0." + std::string(-exponent - 1, '0') + digits;
  const std::size_t whole = exponent + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

Text to_text(int value) { return std::to_string(value); }

Text to_text(const Bytes& bytes) {
  const std::string_view view = bytes.view();
  return Text(view.substr(0, view.find('\0')));
}

Text to_text(Bytes&& bytes) {
  std::string text = std::move(bytes).release();
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}
