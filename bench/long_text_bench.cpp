// The main window with texts far longer than its boxes, offscreen, each long
// case interleaved with its short reference in the same window:
// - ShowResolve: a press on "解析" until the window is painted (the handler,
//   its request to a loopback resolver, the painting) for a reply with a
//   16 MiB name against one with a 16 KiB name (target: at most 4x) and one
//   with an ordinary name; beside it, fetching the 16 MiB reply and cutting
//   the name out, which any window must do before it can show the name.
// - ShowName: the window's own part of that, the information box's lines and
//   a list cell holding the name, and the painting (target: at most 4x).
// - PasteIntoLinkBox: pasting 1 MiB into the link box against 1 KiB, and the
//   repaint of a caret blink after each, all the window does while it waits
//   for input (targets: the paste well within a second; a blink as cheap
//   with 1 MiB as with 1 KiB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <chrono>
#include <string>

#include "platform/framework/window_framework.h"
#include "platform/skin/commands.h"
#include "platform/skin/kit.h"
#include "resolver/handlers.h"
#include "resolver/main_window.h"
#include "resolver/program.h"
#include "resources/window_template_data.h"
#include "tests/support/loopback_server.h"
#include "web/http_fetch.h"
#include "web/markers.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest name a reply within the 16 MiB ceiling holds with the other
// fields, and the names the resolver answers the links "long", "mid" and
// "short" with.
constexpr std::size_t kLongName = (16u << 20) - 256;
constexpr std::size_t kMidName = 16u << 10;
constexpr char kShortName[] = "ubuntu-22.04.4-desktop-amd64.iso";

std::string reply_with_name(const std::string& name) {
  const std::string body =
      "{\"name\": \"" + name +
      "\", \"size\": \"123456789\", \"md5\": \"9e107d9d372bb6826bd81d3542a419d6\", "
      "\"download\": \"http://d.pcs.example.com/file/9e107d9d?fid=123\"}";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A resolver that answers each link with the name it stands for.
class Resolver {
 public:
  Resolver()
      : long_(reply_with_name(std::string(kLongName, 'n'))),
        mid_(reply_with_name(std::string(kMidName, 'n'))),
        short_(reply_with_name(kShortName)),
        server_([this](Peer& peer) { serve(peer); }, nullptr) {}

  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

 private:
  void serve(Peer& peer) {
    const std::string request = read_request(peer);
    const std::string_view line = std::string_view(request).substr(0, request.find("\r\n"));
    peer.send(line.find("url=long ") != line.npos  ? long_
              : line.find("url=mid ") != line.npos ? mid_
                                                   : short_);
  }

  const std::string long_, mid_, short_;
  LoopbackServer server_;  // last: stopped before the replies it sends go
};

QWidget* window() { return skin::find_control(main_window::window_skin)->window(); }

// Milliseconds from a press on "解析" with `link` in the link box to the
// window painted with what the resolve shows.
double show_resolve(const char* link) {
  skin::set_control_text(main_window::link_box, link);
  const auto started = Clock::now();
  on_resolve_clicked();
  window()->repaint();
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// Milliseconds to fetch the reply for `link` and cut its name out: what any
// window has to do before it can show the name.
double fetch_name(const char* link) {
  const auto started = Clock::now();
  benchmark::DoNotOptimize(
      text_between(http_fetch(resolver_endpoint + "/baidu/?url=" + link), "name\": \"", "\""));
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

void BM_ShowResolve(benchmark::State& state) {
  double long_ms = 0, mid_ms = 0, short_ms = 0, long_fetch_ms = 0;
  for (auto _ : state) {
    short_ms += show_resolve("short");
    mid_ms += show_resolve("mid");
    long_ms += show_resolve("long");
    long_fetch_ms += fetch_name("long");
    on_clear_clicked();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["short_ms"] = short_ms / runs;
  state.counters["16KiB_ms"] = mid_ms / runs;
  state.counters["16MiB_ms"] = long_ms / runs;
  state.counters["16MiB_vs_16KiB"] = long_ms / mid_ms;
  state.counters["16MiB_fetch_ms"] = long_fetch_ms / runs;
  state.counters["16MiB_vs_fetch"] = long_ms / long_fetch_ms;
}

// Milliseconds for the window's own part of showing `name`: the information
// box's lines, a list row holding it, and the window painted.
double show_name(const Text& name) {
  const auto started = Clock::now();
  skin::set_control_text(main_window::information_box, "");
  for (std::string_view piece : {std::string_view("name: "), std::string_view(name),
                                 std::string_view("\r\nsize: 117.738M\r\nMD5: 9e1c\r\n")}) {
    skin::editbox_insert_text(main_window::information_box, -1, piece);
  }
  skin::listbox_delete_all_rows(main_window::list);
  skin::listbox_set_cell_text(main_window::list, skin::listbox_insert_row(main_window::list), 1,
                              name);
  window()->repaint();
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

void BM_ShowName(benchmark::State& state) {
  const Text long_name(16u << 20, 'n'), mid_name(16u << 10, 'n');
  double long_ms = 0, mid_ms = 0;
  for (auto _ : state) {
    mid_ms += show_name(mid_name);
    long_ms += show_name(long_name);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["16KiB_ms"] = mid_ms / runs;
  state.counters["16MiB_ms"] = long_ms / runs;
  state.counters["16MiB_vs_16KiB"] = long_ms / mid_ms;
}

// Milliseconds to paste `size` letters over the link box's text and paint
// the window, and then to repaint the link box as one caret blink does.
std::pair<double, double> paste_and_blink(std::size_t size) {
  QGuiApplication::clipboard()->setText(QString(static_cast<qsizetype>(size), QLatin1Char('l')));
  QWidget* box = skin::find_control(main_window::link_box);
  const auto started = Clock::now();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  window()->repaint();
  const auto pasted = Clock::now();
  box->repaint();
  const auto blinked = Clock::now();
  return {std::chrono::duration<double, std::milli>(pasted - started).count(),
          std::chrono::duration<double, std::milli>(blinked - pasted).count()};
}

void BM_PasteIntoLinkBox(benchmark::State& state) {
  double small_paste = 0, small_blink = 0, large_paste = 0, large_blink = 0;
  for (auto _ : state) {
    const auto [small_pasted, small_blinked] = paste_and_blink(1u << 10);
    const auto [large_pasted, large_blinked] = paste_and_blink(1u << 20);
    small_paste += small_pasted;
    small_blink += small_blinked;
    large_paste += large_pasted;
    large_blink += large_blinked;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["1KiB_paste_ms"] = small_paste / runs;
  state.counters["1MiB_paste_ms"] = large_paste / runs;
  state.counters["1KiB_blink_ms"] = small_blink / runs;
  state.counters["1MiB_blink_ms"] = large_blink / runs;
  state.counters["blink_1MiB_vs_1KiB"] = large_blink / small_blink;
}

BENCHMARK(BM_ShowResolve)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ShowName)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PasteIntoLinkBox)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  QApplication application(argc, argv);
  Resolver resolver;
  resolver_endpoint = resolver.url();
  register_main_window_handlers();
  framework::initialise(window_template_data());
  framework::load_window(main_window_id);
  if (!QTest::qWaitForWindowExposed(window())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
