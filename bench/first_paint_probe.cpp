#include "first_paint_probe.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// How long the window idles after its first paint before the peak is read.
constexpr int idle_milliseconds = 500;

long long now_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// VmHWM, the peak resident set, in KiB.
long peak_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

class FirstPaintProbe : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      // Reported once the paint that this event starts has been flushed.
      QTimer::singleShot(0, [] {
        const long long painted_at = now_ns();
        QTimer::singleShot(idle_milliseconds, [painted_at] {
          std::printf("first_paint_ns=%lld peak_kib=%ld\n", painted_at, peak_kib());
          std::fflush(stdout);
          std::_Exit(0);
        });
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool painted_ = false;
};

}  // namespace

void install_first_paint_probe() { qApp->installEventFilter(new FirstPaintProbe); }
