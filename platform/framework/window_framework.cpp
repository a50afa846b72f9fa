#include "platform/framework/window_framework.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/com/com.h"
#include "platform/framework/fatal.h"
#include "platform/framework/layouts.h"
#include "platform/framework/outside.h"
#include "platform/skin/gbk.h"
#include "platform/skin/kit.h"

namespace framework {
namespace {

// The framework's state. Everything runs on the window thread, so nothing
// here is locked.
std::vector<WindowLayout> window_layouts;
bool delivering_events = false;  // handlers are called only while set
bool loop_entered = false;
int open_windows = 0;
int quit_code = 0;

[[noreturn]] void load_layouts_failed() {
  fatal_error(0,
              "\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD\xB6\xCE\xB3\xF6"
              "\xB4\xED!");  // 载入窗口模板数据段出错!
}

[[noreturn]] void load_window_failed() {
  fatal_error(
      0, "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC");  // 载入启动窗口失败
}

// The box of a fatal error: from here on no event reaches a handler.
void show_error_box(const std::string& text) {
  delivering_events = false;
  QMessageBox box(QMessageBox::Critical, skin::from_gbk("\xB4\xED\xCE\xF3"),  // 错误
                  skin::from_gbk(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QMessageBox::Ok);
  box.exec();
}

// A handler called through the framework: only while events are delivered,
// and not at all when unbound.
skin::EventSink deliver_to(Handler handler) {
  return [handler = std::move(handler)](int first, int second) {
    if (delivering_events && handler) handler(first, second);
  };
}

void make_executable_directory_current() {
  std::error_code ignored;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
  std::filesystem::current_path(executable.parent_path(), ignored);
}

// The quit comes when the last window of the program has gone, once the
// loop has been entered.
void count_window(QWidget* window) {
  ++open_windows;
  QObject::connect(window, &QObject::destroyed, [] {
    if (--open_windows == 0 && loop_entered) QCoreApplication::exit(0);
  });
}

// The controls of `layout` made in `window`, each event connected; false
// when one cannot be made or lacks an event its layout binds.
bool make_controls(const WindowLayout& layout, QWidget* window) {
  std::map<std::string, QWidget*, std::less<>> made;
  for (const ControlLayout& control : layout.controls) {
    QWidget* parent = window;
    if (!control.parent.empty()) {
      const auto found = made.find(control.parent);
      if (found == made.end()) return false;
      parent = found->second;
    }
    QWidget* widget =
        skin::make_control(control.kind, control.id, control.place, control.settings, parent);
    if (widget == nullptr) return false;
    for (const EventBinding& binding : control.events) {
      if (!skin::connect_event(widget, binding.event, deliver_to(binding.handler))) return false;
    }
    made[control.id] = widget;
  }
  return true;
}

// The window's created handler; empty when unbound. Windows have no other event.
std::optional<Handler> created_handler(const WindowLayout& layout) {
  Handler created;
  for (const EventBinding& binding : layout.events) {
    if (binding.event != "created") return std::nullopt;
    created = binding.handler;
  }
  return created;
}

// Shut-down after the entry has returned, and the clean-up after a fatal
// error (whose exit list is already empty).
void shut_down() {
  delivering_events = false;
  window_layouts.clear();
  run_exit_routines();
  skin::end_kit();
  release_outside_libraries();
  CoUninitialize();
}

}  // namespace

int run_program(char* program_name, int (*entry)()) {
  int argument_count = 1;
  char* arguments[] = {program_name, nullptr};
  QApplication application(argument_count, arguments);
  QApplication::setQuitOnLastWindowClosed(false);
  set_error_box(show_error_box);
  set_clean_up(shut_down);
  entry();
  shut_down();
  set_clean_up(nullptr);
  set_error_box(nullptr);
  return quit_code;
}

void initialise(std::string_view window_template_data) {
  CoInitialize(nullptr);
  make_executable_directory_current();
  // The outside-function table needs no setting up: it loads each library
  // and function at its first call.
  skin::start_kit();
  auto layouts = read_layouts(window_template_data);
  if (!layouts) load_layouts_failed();
  window_layouts = std::move(*layouts);
  delivering_events = true;
}

void load_window(std::string_view window_id) {
  const auto layout =
      std::find_if(window_layouts.begin(), window_layouts.end(),
                   [window_id](const WindowLayout& w) { return w.id == window_id; });
  if (layout == window_layouts.end()) load_window_failed();
  const auto created = created_handler(*layout);
  auto* window = new QWidget;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(layout->title);
  window->setGeometry(layout->place);
  if (!created || !make_controls(*layout, window)) {
    delete window;
    load_window_failed();
  }
  count_window(window);
  deliver_to (*created)(0, 0);
  window->show();
}

void run_message_loop() {
  loop_entered = true;
  if (open_windows == 0) return;
  quit_code = QApplication::exec();
}

}  // namespace framework
