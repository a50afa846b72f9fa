// Fatal errors and the exit list of the window framework.
#include "platform/framework/fatal.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/charset.h"

namespace {

// `text` in UTF-8, for the terminal, with U+FFFD for bytes that are no GBK
// character; unchanged when iconv cannot convert from GBK at all.
std::string for_terminal(const std::string& text) {
  return convert_leniently(text, kGbk, "UTF-8", "\xEF\xBF\xBD").value_or(text);
}

void write_to_standard_error(const std::string& text) {
  std::string shown = for_terminal(text);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fflush(stderr);
}

constinit ErrorBox error_box = write_to_standard_error;
constinit CleanUp framework_clean_up = nullptr;
constinit std::vector<ExitRoutine> exit_routines;

}  // namespace

std::string error_box_text(int number, std::string_view message) {
  std::string text = "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n";  // 运行时出错!
  if (number != 0) {
    text += "\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA";  // 错误代码：
    text += std::to_string(number) + "\r\n\r\n";
  }
  if (!message.empty()) {
    text += "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";  // 错误信息：
    text += message;
    text += "\r\n";
  }
  return text;
}

void fatal_error(int number, std::string_view message) {
  // A failure while one is being reported (memory running out while the text
  // is made, say) ends the process at once rather than reporting forever.
  static std::atomic<bool> reporting = false;
  if (reporting.exchange(true)) std::_Exit(-1);
  error_box(error_box_text(number, message));
  exit_routines.clear();
  if (framework_clean_up != nullptr) framework_clean_up();
  // The program is stopped mid-way: its windows and static objects end with
  // the process instead of being torn down around frames still running.
  std::_Exit(-1);
}

void set_error_box(ErrorBox box) { error_box = box != nullptr ? box : write_to_standard_error; }

void set_clean_up(CleanUp clean_up) { framework_clean_up = clean_up; }

void register_exit_routine(ExitRoutine routine) {
  if (std::find(exit_routines.begin(), exit_routines.end(), routine) == exit_routines.end()) {
    exit_routines.push_back(routine);
  }
}

void run_exit_routines() {
  // By index: a routine may register another, which then runs too.
  for (std::size_t i = 0; i < exit_routines.size(); ++i) exit_routines[i]();
  exit_routines.clear();
}
