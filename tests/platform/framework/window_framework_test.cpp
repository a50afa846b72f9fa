/*
 * Tests the window framework. read_layouts binds each event a layout names to the handler
 * registered under that name. load_window builds a window from the layouts given to initialise and
 * raises its created event. The LoadedWindow fixture registers handlers that note their calls,
 * initialises, queues one message and loads "w", so each test sees the order in which events and
 * messages arrived. Further tests cover the working directory, the message loop with no window
 * open, and the refusal of malformed layout data.
 */
#include "platform/framework/window_framework.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/framework/handlers.h"
#include "platform/framework/layouts.h"
#include "platform/skin/commands.h"
#include "platform/skin/kit.h"
#include "test_layouts.h"
#include "tests/platform/skin/input.h"

namespace {

// Loads the test window with handlers that note what they receive.
class LoadedWindow : public testing::Test {
 protected:
  void SetUp() override {
    framework::register_handler("test_created", [this](int, int) {
      calls_.push_back("created");
      // The created handler inserts a column into the list, and the value it returns, 1 for the
      // first column, is checked later to show the list already existed.
      first_column_ = skin::listbox_insert_column("list", 0, 100, "title");
    });
    framework::register_handler("test_clicked", [this](int first, int second) {
      calls_.push_back("clicked " + std::to_string(first) + " " + std::to_string(second));
    });
    framework::register_handler("test_double_clicked", [this](int row, int column) {
      calls_.push_back("double clicked " + std::to_string(row) + " " + std::to_string(column));
    });
    framework::initialise(test_layouts);
    // A message queued before the window is loaded.
    QTimer::singleShot(0, [this] { calls_.push_back("message"); });
    framework::load_window("w");
    // The test window is the only top-level widget. value(0) gives null on an empty list, and the
    // next check catches that.
    window_ = QApplication::topLevelWidgets().value(0);
    ASSERT_NE(window_, nullptr);
    // Waits until the window is shown, so that the clicks in the tests reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  }

  // Deleting every top-level window leaves the next test's value(0) with only its own window to
  // find.
  void TearDown() override { qDeleteAll(QApplication::topLevelWidgets()); }

  std::vector<std::string> calls_;
  int first_column_ = 0;
  QWidget* window_ = nullptr;
};

TEST_F(LoadedWindow, TheCreatedEventComesFirstWithEveryControlThere) {
  ASSERT_GE(calls_.size(), 2u);
  EXPECT_EQ(calls_[0], "created");
  // created runs inside load_window, before the message queued earlier gets its turn.
  EXPECT_EQ(calls_[1], "message");
  EXPECT_EQ(first_column_, 1);  // the list existed when the handler ran
  EXPECT_EQ(window_->geometry(), QRect(10, 10, 300, 200));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("test window"));
}

TEST_F(LoadedWindow, ControlEventsReachTheHandlersTheLayoutNames) {
  calls_.clear();
  // (40, 15) lies inside the 80×30 button, and the clicked handler receives 0 and 0.
  input::click(skin::find_control("go"), QPoint(40, 15));
  input::click(skin::find_control("quiet"), QPoint(40, 15));  // bound to no handler
  skin::listbox_insert_row("list");
  // The list has a 30-pixel title and 40-pixel rows, so y 50 falls in the first row (30 to 70) and
  // x 50 in the 100-pixel first column. They are reported as row 1 and column 1.
  input::double_click(skin::find_control("list"), QPoint(50, 50));
  EXPECT_EQ(calls_, (std::vector<std::string>{"clicked 0 0", "double clicked 1 1"}));
}

TEST(WindowFramework, InitialisingMakesTheExecutablesDirectoryCurrent) {
  // Starting from the root keeps the check from passing because the directory was already current.
  std::filesystem::current_path("/");
  framework::initialise(test_layouts);
  // On Linux, /proc/self/exe links to the running executable, and its parent is the expected
  // directory.
  EXPECT_EQ(std::filesystem::current_path(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST(WindowFramework, TheMessageLoopReturnsAtOnceWhenNoWindowIsOpen) {
  framework::initialise(test_layouts);
  // A message waiting in the queue, and a time limit that ends a loop that
  // was wrongly entered, so that the test fails instead of hanging.
  bool message_taken = false;
  QTimer message;
  message.setSingleShot(true);
  QObject::connect(&message, &QTimer::timeout, [&message_taken] { message_taken = true; });
  message.start(0);
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  limit.start(5000);

  // With no window open, the loop must return without running the zero-delay timer queued above.
  framework::run_message_loop();
  EXPECT_FALSE(message_taken);
  // A still-active limit shows the loop returned on its own, long before the 5000 ms limit ended
  // it.
  EXPECT_TRUE(limit.isActive());
}

TEST(Layouts, DataThatIsNoSetOfLayoutsIsRefused) {
  // In order, the cases are: no data, no JSON, no object, windows not an array, a window without
  // an id, a place of three entries, a place holding a string, events given as an array, a control
  // with only an id, and an event bound to a number instead of a name.
  const char* cases[] = {
      "",
      "not json",
      "[]",
      R"({"windows": {}})",
      R"({"windows": [{"place": [0, 0, 1, 1]}]})",
      R"({"windows": [{"id": "w", "place": [0, 0, 1]}]})",
      R"({"windows": [{"id": "w", "place": [0, 0, 1, "1"]}]})",
      R"({"windows": [{"id": "w", "place": [0, 0, 1, 1], "events": []}]})",
      R"({"windows": [{"id": "w", "place": [0, 0, 1, 1], "controls": [{"id": "c"}]}]})",
      R"({"windows": [{"id": "w", "place": [0, 0, 1, 1],
          "controls": [{"id": "c", "kind": "LabelEx", "place": [0, 0, 1, 1],
                        "events": {"clicked": 1}}]}]})",
  };
  for (const char* data : cases) {
    SCOPED_TRACE(data);
    EXPECT_FALSE(framework::read_layouts(data).has_value());
  }
  const auto layouts = framework::read_layouts(test_layouts);
  ASSERT_TRUE(layouts.has_value());
  ASSERT_EQ(layouts->size(), 1u);
  // The controls keep their stored order, so the second one is "go", whose parent is "frame".
  EXPECT_EQ((*layouts)[0].controls.size(), 4u);
  EXPECT_EQ((*layouts)[0].controls[1].parent, "frame");
}

TEST(Layouts, EventsBindToTheHandlersRegisteredUnderTheirNames) {
  int called = 0;
  framework::register_handler("test_bound", [&called](int, int) { ++called; });
  const auto layouts = framework::read_layouts(R"({"windows": [{"id": "w",
      "place": [0, 0, 1, 1], "events": {"created": "test_bound"},
      "controls": [{"id": "b", "kind": "ButtonEx", "place": [0, 0, 1, 1],
                    "events": {"clicked": "test_unbound"}}]}]})");
  ASSERT_TRUE(layouts.has_value());
  const auto& window = (*layouts)[0];
  ASSERT_EQ(window.events.size(), 1u);
  ASSERT_TRUE(window.events[0].handler);
  window.events[0].handler(0, 0);
  EXPECT_EQ(called, 1);
  ASSERT_EQ(window.controls[0].events.size(), 1u);
  EXPECT_EQ(window.controls[0].events[0].event, "clicked");
  // An event naming a handler that nobody registered is kept with an empty handler, and the read
  // still succeeds.
  EXPECT_FALSE(window.controls[0].events[0].handler);
}

}  // namespace
