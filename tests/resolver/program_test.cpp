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
#include "tests/platform/skin/input.h"

namespace {

// The controls' ids as the handlers write them, in GBK.
const char* const controls[] = {
    "\xB4\xB0\xBF\xDA\x45\x58\x31",                          // 窗口EX1
    "\xCD\xE2\xD0\xCE\xBF\xF2\x5F\xCA\xD7\xD2\xB3\x31",      // 外形框_首页1
    "\xB1\xE0\xBC\xAD\xBF\xF2\x45\x58\x31",                  // 编辑框EX1
    "\xB1\xEA\xC7\xA9\x45\x58\x37",                          // 标签EX7
    "\xB3\xAC\xBC\xB6\xC1\xD0\xB1\xED\xBF\xF2\x45\x58\x31",  // 超级列表框EX1
    "\xB1\xE0\xBC\xAD\xBF\xF2\x45\x58\x32",                  // 编辑框EX2
    "\xB0\xB4\xC5\xA5\x45\x58\x35",                          // 按钮EX5
    "\xB0\xB4\xC5\xA5\x45\x58\x31",                          // 按钮EX1
    "\xB1\xEA\xC7\xA9\x45\x58\x31",                          // 标签EX1
};
const char* const link_box = controls[2];
const char* const link_label = controls[3];
const char* const list = controls[4];
const char* const information_box = controls[5];
const char* const resolve_button = controls[6];
const char* const clear_button = controls[7];
const char* const status_label = controls[8];

void note(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::fflush(stderr);
}

void register_noting_handlers() {
  framework::register_handler("on_main_window_created", [](int, int) {
    int found = 0;
    for (const char* id : controls) found += skin::find_control(id) != nullptr;
    note("created with " + std::to_string(found) + " controls");
  });
  for (const char* name : {"on_resolve_clicked", "on_clear_clicked", "on_list_double_clicked"}) {
    framework::register_handler(name, [name](int first, int second) {
      note(std::string(name) + " " + std::to_string(first) + " " + std::to_string(second));
    });
  }
}

void note_window_and_start_texts() {
  QWidget* window = skin::find_control(controls[0])->window();
  const QRect place = window->geometry();
  note("window " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
       std::to_string(place.width()) + "x" + std::to_string(place.height()));
  note("title '" + window->windowTitle().toStdString() + "'");
  note("captions " + skin::control_text(link_label) + "|" + skin::control_text(status_label));
  note("boxes '" + skin::control_text(link_box) + "' '" + skin::control_text(information_box) +
       "', current row " + std::to_string(skin::listbox_current_row(list)));
}

void click_through_the_window() {
  input::click(skin::find_control(resolve_button), QPoint(39, 17));
  input::click(skin::find_control(clear_button), QPoint(39, 17));
  skin::listbox_insert_column(list, 0, 350, "");
  skin::listbox_insert_row(list);
  input::double_click(skin::find_control(list), QPoint(100, 50));
}

TEST(Program, OpensTheMainWindowWithItsHandlersBoundAndEndsWithCodeZero) {
  EXPECT_EXIT(
      {
        register_noting_handlers();
        char name[] = "zolvant";
        const int code = framework::run_program(name, [] {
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
