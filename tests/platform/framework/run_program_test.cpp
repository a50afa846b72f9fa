// The framework's whole run, each test in a process of its own: start-up,
// the message loop's end, shut-down and the exit codes, and the error box of
// each fatal error.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "error_box_inspector.h"
#include "platform/framework/fatal.h"
#include "platform/framework/handlers.h"
#include "platform/framework/outside.h"
#include "platform/framework/window_framework.h"
#include "platform/skin/kit.h"
#include "test_layouts.h"

namespace {

const std::string cannot_read_layouts =  // 载入窗口模板数据段出错!
    "\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD\xB6\xCE\xB3\xF6\xB4\xED!";
const std::string cannot_load_window =  // 载入启动窗口失败
    "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";

// Runs `entry` as the process's main does and ends the process with the
// code the framework returns.
[[noreturn]] void run(int (*entry)()) {
  char name[] = "framework_run_tests";
  const int code = framework::run_program(name, entry);
  std::fprintf(stderr, "returned %d\n", code);
  std::exit(code);
}

void note(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::fflush(stderr);
}

void note_exit_routine() { note("exit routine"); }

// An exit routine that must not run: it would end the process with code 7.
void exit_routine_that_must_not_run() { std::_Exit(7); }

void close_every_window() {
  for (QWidget* window : QApplication::topLevelWidgets()) window->close();
}

TEST(RunProgram, ClosingTheWindowEndsTheLoopAndRunsTheExitRoutineOnce) {
  EXPECT_EXIT(run([] {
                framework::register_handler("test_created", [](int, int) { note("created"); });
                framework::initialise(test_layouts);
                register_exit_routine(note_exit_routine);
                register_exit_routine(note_exit_routine);
                QTimer::singleShot(0, [] {
                  note("message");
                  close_every_window();
                });
                framework::load_window("w");
                framework::run_message_loop();
                note("loop ended");
                return 0;
              }),
              testing::ExitedWithCode(0),
              "created\nmessage\nloop ended\nexit routine\nreturned 0\n");
}

TEST(RunProgram, WithNoWindowOpenTheLoopReturnsAtOnce) {
  EXPECT_EXIT(run([] {
                framework::initialise(test_layouts);
                framework::run_message_loop();
                note("loop ended");
                return 0;
              }),
              testing::ExitedWithCode(0), "loop ended\nreturned 0\n");
}

TEST(RunProgram, UnreadableLayoutsEndInTheErrorBox) {
  // The whole text of the box, once: 运行时出错! CR LF CR LF 错误信息：... CR LF
  const std::string text =
      "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n"
      "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA" +
      cannot_read_layouts + "\r\n";
  EXPECT_EXIT(run([] {
                register_exit_routine(exit_routine_that_must_not_run);
                inspect_error_box_soon();
                framework::initialise("{\"windows\": ");
                note("went on");
                return 0;
              }),
              testing::ExitedWithCode(255), error_box_shown(text));
}

TEST(RunProgram, AWindowTheLayoutsLackEndsInTheErrorBox) {
  EXPECT_EXIT(run([] {
                framework::initialise(test_layouts);
                register_exit_routine(exit_routine_that_must_not_run);
                inspect_error_box_soon();
                framework::load_window("main");
                return 0;
              }),
              testing::ExitedWithCode(255), error_box_shown(error_box_text(0, cannot_load_window)));
}

// The layouts of the next test; set before each death test, in the child too.
const char* unmakeable_layouts = nullptr;

TEST(RunProgram, AWindowThatCannotBeMadeEndsInTheErrorBox) {
  const char* cases[] = {
      // A control of a kind the kit does not have.
      R"({"windows": [{"id": "w", "place": [0, 0, 90, 90],
          "controls": [{"id": "c", "kind": "SliderEx", "place": [0, 0, 9, 9]}]}]})",
      // A parent that is not among the controls made before.
      R"({"windows": [{"id": "w", "place": [0, 0, 90, 90],
          "controls": [{"id": "c", "kind": "LabelEx", "parent": "p", "place": [0, 0, 9, 9]}]}]})",
      // An event the control does not raise.
      R"({"windows": [{"id": "w", "place": [0, 0, 90, 90],
          "controls": [{"id": "c", "kind": "LabelEx", "place": [0, 0, 9, 9],
                        "events": {"clicked": "h"}}]}]})",
      // A window event other than created.
      R"({"windows": [{"id": "w", "place": [0, 0, 90, 90], "events": {"closed": "h"}}]})",
  };
  for (const char* layouts : cases) {
    SCOPED_TRACE(layouts);
    unmakeable_layouts = layouts;
    EXPECT_EXIT(run([] {
                  framework::initialise(unmakeable_layouts);
                  inspect_error_box_soon();
                  framework::load_window("w");
                  return 0;
                }),
                testing::ExitedWithCode(255),
                error_box_shown(error_box_text(0, cannot_load_window)));
  }
}

// Clicks the test window's button.
void click_go() { qobject_cast<QAbstractButton*>(skin::find_control("go"))->click(); }

TEST(RunProgram, AfterAFatalErrorInAHandlerNoHandlerRuns) {
  // 无法找到指定DLL库文件“missing.dll”中的输出命令“Nothing”
  const std::string missing =
      "\xCE\xDE\xB7\xA8\xD5\xD2\xB5\xBD\xD6\xB8\xB6\xA8"
      "DLL\xBF\xE2\xCE\xC4\xBC\xFE\xA1\xB0"
      "missing.dll\xA1\xB1\xD6\xD0\xB5\xC4\xCA\xE4\xB3\xF6\xC3\xFC\xC1\xEE\xA1\xB0Nothing\xA1\xB1";
  EXPECT_EXIT(run([] {
                framework::register_handler("test_clicked", [](int, int) {
                  static int calls = 0;
                  if (++calls > 1) std::_Exit(9);  // a click delivered after the box
                  inspect_error_box_soon(click_go);
                  outside_function("missing.dll", "Nothing");
                });
                framework::initialise(test_layouts);
                register_exit_routine(exit_routine_that_must_not_run);
                QTimer::singleShot(0, click_go);
                framework::load_window("w");
                framework::run_message_loop();
                return 0;
              }),
              testing::ExitedWithCode(255), error_box_shown(error_box_text(0, missing)));
}

}  // namespace
