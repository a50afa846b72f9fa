/*
 * Tests the fatal-error path. error_box_text lays out the box's text from a number and a message.
 * fatal_error shows that text through the box installed by set_error_box, runs the clean-up from
 * set_clean_up, drops the registered exit routines and exits with -1. run_exit_routines runs the
 * exit list in order of registration and leaves it empty. The death tests run in a child process,
 * so the box and clean-up they install do not reach the other tests.
 */
#include "platform/framework/fatal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/platform/framework/death_box.h"

namespace {

TEST(ErrorBoxText, ShowsTheNumberAndTheMessageOnlyWhenThereAreAny) {
  // 运行时出错!
  const std::string head = "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n";
  const std::string code = "\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA";     // 错误代码：
  const std::string message = "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";  // 错误信息：
  const std::string window_failed =
      "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";  // 载入启动窗口失败
  // The code line appears only for a nonzero number, and the message line only for a non-empty
  // message; a single space still counts. The lowest int is printed in full.
  struct {
    int number;
    std::string message;
    std::string text;
  } cases[] = {
      {0, "", head},
      {0, window_failed, head + message + window_failed + "\r\n"},
      {7, "", head + code + "7\r\n\r\n"},
      {-2147483647 - 1, "x", head + code + "-2147483648\r\n\r\n" + message + "x\r\n"},
      {0, " ", head + message + " \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(error_box_text(c.number, c.message), c.text);
  }
}

void say_exit_routine_ran() { std::fputs("exit routine ran\n", stderr); }
void say_clean_up_ran() { std::fputs("clean-up ran\n", stderr); }

TEST(FatalErrorDeathTest, ShowsTheBoxDropsTheExitListCleansUpAndExitsWithMinusOne) {
  // Code 255 is -1 seen through the low eight bits of the exit status. Standard error holds only
  // the box text followed by "clean-up ran", which shows the registered exit routine was dropped,
  // not run.
  EXPECT_EXIT(
      {
        set_error_box(write_box_unconverted);
        set_clean_up(say_clean_up_ran);
        register_exit_routine(say_exit_routine_ran);
        fatal_error(3, "boom");
      },
      testing::ExitedWithCode(255), testing::Eq(error_box_text(3, "boom") + "clean-up ran\n"));
}

// With no box installed, the default converts the GBK text to UTF-8 and writes it to standard
// error.
TEST(FatalErrorDeathTest, TheDefaultBoxWritesUtf8ToStandardError) {
  // 运行时出错! and 错误信息： in UTF-8, the message 中文 likewise.
  EXPECT_EXIT(fatal_error(0, "\xD6\xD0\xCE\xC4"), testing::ExitedWithCode(255),
              testing::Eq("\xE8\xBF\x90\xE8\xA1\x8C\xE6\x97\xB6\xE5\x87\xBA\xE9\x94\x99!\r\n\r\n"
                          "\xE9\x94\x99\xE8\xAF\xAF\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A"
                          "\xE4\xB8\xAD\xE6\x96\x87\r\n"));
}

std::vector<int> ran;
void first() { ran.push_back(1); }
void second() { ran.push_back(2); }
void registers_third();
void third() { ran.push_back(3); }
void registers_third() {
  ran.push_back(4);
  register_exit_routine(third);
}

TEST(ExitList, RunsEachRoutineOnceInOrderOfRegistrationThenEmpties) {
  ran.clear();
  register_exit_routine(second);
  register_exit_routine(first);
  register_exit_routine(second);
  register_exit_routine(registers_third);
  run_exit_routines();
  // The second registration of `second` adds nothing, so it runs once, in its first place.
  // `third`, registered while the list was running, still runs, after all the others.
  EXPECT_EQ(ran, (std::vector<int>{2, 1, 4, 3}));

  ran.clear();
  // The first run emptied the list, so nothing runs again.
  run_exit_routines();
  EXPECT_TRUE(ran.empty());
}

}  // namespace
