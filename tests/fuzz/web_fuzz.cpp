// Feeds pieces of the input to every text operation, the marker search, the
// address cuts, the cookie merge and the code-page conversion. Beyond staying
// in bounds, the searches must agree with their plain definition and a
// printed number must read back within its thirteen digits.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "web/code_page.h"
#include "web/cookies.h"
#include "web/markers.h"
#include "web/numbers.h"
#include "web/search.h"
#include "web/text.h"
#include "web/url.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// A Text ends at its first zero byte.
Text take_text(FuzzedDataProvider& input) {
  Text text = input.ConsumeRandomLengthString(256);
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}

bool equal_at(std::string_view text, std::size_t at, std::string_view sought, bool ignore_case) {
  auto fold = [&](char c) { return ignore_case && c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  for (std::size_t i = 0; i < sought.size(); ++i) {
    if (fold(text[at + i]) != fold(sought[i])) return false;
  }
  return true;
}

std::size_t step(char c) { return static_cast<unsigned char>(c) >= 0x80 ? 2 : 1; }

// find_text as defined: every character start of the searched part in turn.
int plain_find(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  std::size_t at = start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
  if (at >= text.size()) return -1;
  if (sought.empty()) return 1;
  for (; at + sought.size() <= text.size(); at += step(text[at])) {
    if (equal_at(text, at, sought, ignore_case)) return static_cast<int>(at) + 1;
  }
  return -1;
}

// find_text_from_end as defined: the last character start from the first byte.
int plain_find_from_end(std::string_view text, std::string_view sought, int start,
                        bool ignore_case) {
  const std::size_t limit =
      start <= 1 ? 0 : std::min(static_cast<std::size_t>(start) - 1, text.size());
  if (limit == 0) return -1;
  if (sought.empty()) return 1;
  int last = -1;
  for (std::size_t at = 0; at + sought.size() <= limit; at += step(text[at])) {
    if (equal_at(text, at, sought, ignore_case)) last = static_cast<int>(at) + 1;
  }
  return last;
}

void check_searches(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  require(find_text(text, sought, start, ignore_case) ==
          plain_find(text, sought, start, ignore_case));
  require(find_text_from_end(text, sought, start, ignore_case) ==
          plain_find_from_end(text, sought, start, ignore_case));
  find_bytes(Bytes(std::string(text)), sought, start);
}

void check_number_printing(double value) {
  if (!std::isfinite(value)) return;
  const double read_back = to_number(to_text(value));
  require(std::fabs(read_back - value) <= std::fabs(value) * 1e-12);
}

void run_text_operations(const Text& text, const Text& other, int position, int count) {
  text_left(text, count);
  text_right(text, count);
  text_mid(text, position, count);
  to_lower_case(text);
  trim_spaces(text);
  remove_all_spaces(text);
  replace_text(text, other, "x", position, count, count % 2);
  split_text(text, other, count);
  split_text(text, other);
  blank_text(count % 4096);
  blank_bytes(count % 4096);
  bytes_left(text_to_bytes(text), count);
  to_integer(text);
  const double number = to_number(text);
  check_number_printing(number);
  check_number_printing(round_number(number, count % 40));
  to_text(Bytes(other));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int position = input.ConsumeIntegralInRange(-2, 300);
  const int count = input.ConsumeIntegral<int>();
  const bool flag = input.ConsumeBool();
  const Text first = take_text(input);
  const Text second = take_text(input);
  const Text third = take_text(input);
  const std::string rest = input.ConsumeRemainingBytesAsString();

  check_searches(first, second, position, flag);
  check_searches(first + second + first, second, position, !flag);
  run_text_operations(first, second, position, count);

  text_between(first, second, third, position, flag);
  value_after_colon(first);

  url_host(first, flag, !flag);
  url_port(first);
  url_path(first);

  Text cookies = first, new_cookies = second;
  merge_cookies(cookies, new_cookies);
  remove_duplicate_items(first, third);
  index_of_item(split_text(first, third), second);

  convert_code_page(Bytes(rest));
  return 0;
}
