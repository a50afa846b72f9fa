// Reading numbers out of texts and printing them with thirteen significant
// digits, as the system's routines do.
#include "web/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "web/scanning.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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
