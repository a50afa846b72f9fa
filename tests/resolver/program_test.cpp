// The program's entry with the built-in layout, offscreen, in a process of
// its own: the main window's place, title, controls and start texts, its
// events bound to the handlers' names, and a normal end.
#include "resolver/program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/framework/handlers.h"
#include "platform/framework/window_framework.h"
#include "platform/skin/commands.h"
#include "platform/skin/kit.h"
#include "resolver/main_window.h"
#include "tests/platform/skin/input.h"

namespace {

using namespace main_window;

// Every control of the main window.
const std::string_view controls[] = {window_skin,    panel,        link_box,
                                     link_label,     list,         information_box,
                                     resolve_button, clear_button, status_label};

// Each line goes to standard error at once, since EXPECT_EXIT compares the child's standard error
// with the expected text when the child ends.
void note(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::fflush(stderr);
}

// Each handler only writes a line, so the expected text shows which handler ran and with what two
// arguments. The creation handler counts how many of the nine controls it can find, so "created
// with 9 controls" means that every control exists by then.
void register_noting_handlers() {
  framework::register_handler("on_main_window_created", [](int, int) {
    int found = 0;
    for (std::string_view id : controls) found += skin::find_control(id) != nullptr;
    note("created with " + std::to_string(found) + " controls");
  });
  // The lambda captures `name` by value; each pointer names a string literal, which outlives the
  // loop.
  for (const char* name : {"on_resolve_clicked", "on_clear_clicked", "on_list_double_clicked"}) {
    framework::register_handler(name, [name](int first, int second) {
      note(std::string(name) + " " + std::to_string(first) + " " + std::to_string(second));
    });
  }
}

// Reads the window's place, title and start texts before any click can change them.
void note_window_and_start_texts() {
  QWidget* window = skin::find_control(window_skin)->window();
  const QRect place = window->geometry();
  note("window " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
       std::to_string(place.width()) + "x" + std::to_string(place.height()));
  note("title '" + window->windowTitle().toStdString() + "'");
  note("captions " + skin::control_text(link_label) + "|" + skin::control_text(status_label));
  note("boxes '" + skin::control_text(link_box) + "' '" + skin::control_text(information_box) +
       "', current row " + std::to_string(skin::listbox_current_row(list)));
}

// The point (39, 17) lies inside each button. The list gets a column and a row first, so the
// double click lands on an item; the expected text then shows 1 1 for it.
void click_through_the_window() {
  input::click(skin::find_control(resolve_button), QPoint(39, 17));
  input::click(skin::find_control(clear_button), QPoint(39, 17));
  skin::listbox_insert_column(list, 0, 350, "");
  skin::listbox_insert_row(list);
  input::double_click(skin::find_control(list), QPoint(100, 50));
}

// EXPECT_EXIT runs the block in a child process, so the QApplication and its window end with that
// child. The test passes only when the child exits with code 0 and its standard error matches the
// expected text.
TEST(Program, OpensTheMainWindowWithItsHandlersBoundAndEndsWithCodeZero) {
  EXPECT_EXIT(
      {
        register_noting_handlers();
        char name[] = "zolvant";
        const int code = framework::run_program(name, [] {
          // A zero-time single shot fires once the event loop turns, after the creation handler
          // has run. Closing every top-level window ends the loop, so program_entry returns and
          // its code is printed.
          QTimer::singleShot(0, [] {
            note_window_and_start_texts();
            click_through_the_window();
            for (QWidget* window : QApplication::topLevelWidgets()) window->close();
          });
          return program_entry();
        });
        note("returned " + std::to_string(code));
        std::exit(code);
      },
      testing::ExitedWithCode(0),
      "created with 9 controls\n"
      "window 50,50 487x296\n"
      "title '                                     Zolvant  by Quenmire'\n"
      "captions \xB0\xD9\xB6\xC8\xCD\xF8\xC5\xCC\xB5\xD8\xD6\xB7: "  // 百度网盘地址:
      "[|]\xCB\xAB\xBB\xF7\xB8\xB4\xD6\xC6\xCF\xC2\xD4\xD8\xB5\xD8\xD6\xB7\xA3\xA1\n"  // 双击复制下载地址！
      "boxes '' '', current row 0\n"
      "on_resolve_clicked 0 0\n"
      "on_clear_clicked 0 0\n"
      "on_list_double_clicked 1 1\n"
      "returned 0\n");
}

}  // namespace
