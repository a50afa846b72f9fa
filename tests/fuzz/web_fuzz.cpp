// Feeds pieces of the input to every text operation, the marker search, the
// address cuts, the cookie merge and the code-page conversion. Beyond staying
// in bounds, the searches and the replacing must agree with their plain
// definition, and a printed number must read back within its thirteen digits.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tests/support/reference_search.h"
#include "web/code_page.h"
#include "web/cookies.h"
#include "web/markers.h"
#include "web/numbers.h"
#include "web/search.h"
#include "web/text.h"
#include "web/url.h"

namespace {

// Aborts so the fuzzer records a failed check as a crash. Unlike assert, it is not removed by
// NDEBUG.
void require(bool condition) {
  if (!condition) std::abort();
}

// A Text ends at its first zero byte.
Text take_text(FuzzedDataProvider& input) {
  // Each text takes at most 256 input bytes.
  return to_text(Bytes(input.ConsumeRandomLengthString(256)));
}

void check_searches(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  require(find_text(text, sought, start, ignore_case) ==
          reference::find_text(text, sought, start, ignore_case));
  require(find_text_from_end(text, sought, start, ignore_case) ==
          reference::find_text_from_end(text, sought, start, ignore_case));
  // The result is not checked; the call runs only so that it stays in bounds.
  find_bytes(Bytes(std::string(text)), sought, start);
}

void check_number_printing(double value) {
  // NaN and the infinities are skipped, since the tolerance comparison cannot hold for them.
  if (!std::isfinite(value)) return;
  const double read_back = to_number(to_text(value));
  // The tolerance is relative. For 1234.5 the read-back may differ by about 1.2e-9, while 0 must
  // read back exactly.
  require(std::fabs(read_back - value) <= std::fabs(value) * 1e-12);
}

void run_text_operations(const Text& text, const Text& other, int position, int count) {
  text_left(text, count);
  text_right(text, count);
  text_mid(text, position, count);
  to_lower_case(text);
  trim_spaces(text);
  remove_all_spaces(text);
  // count % 2 is the flag: any odd count, negative ones included, gives true.
  require(replace_text(text, other, "x", position, count, count % 2) ==
          reference::replace_text(text, other, "x", position, count, count % 2));
  split_text(text, other, count);
  split_text(text, other);
  // The modulo bounds the size, but a negative count still gives a value down to -4095.
  blank_text(count % 4096);
  blank_bytes(count % 4096);
  bytes_left(text_to_bytes(text), count);
  to_integer(text);
  const double number = to_number(text);
  check_number_printing(number);
  // The digit count is count % 40, which can be negative.
  check_number_printing(round_number(number, count % 40));
  to_text(Bytes(other));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The range reaches below zero and past the longest possible text, 256 bytes.
  const int position = input.ConsumeIntegralInRange(-2, 300);
  // Takes the whole int range, negative and extreme values included.
  const int count = input.ConsumeIntegral<int>();
  const bool flag = input.ConsumeBool();
  const Text first = take_text(input);
  const Text second = take_text(input);
  const Text third = take_text(input);
  // Whatever bytes are left feed the code-page conversion.
  const std::string rest = input.ConsumeRemainingBytesAsString();

  check_searches(first, second, position, flag);
  // The sought text appears at least once, here with the other case mode.
  check_searches(first + second + first, second, position, !flag);
  run_text_operations(first, second, position, count);

  text_between(first, second, third, position, flag);
  value_after_colon(first);

  url_host(first, flag, !flag);
  url_port(first);
  url_path(first);

  // Non-const copies of the inputs for merge_cookies.
  Text cookies = first, new_cookies = second;
  merge_cookies(cookies, new_cookies);
  remove_duplicate_items(first, third);
  index_of_item(split_text(first, third), second);

  convert_code_page(Bytes(rest));
  return 0;
}
