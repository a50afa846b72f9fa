// http_fetch of bodies of 1 to 16 MiB from a loopback server, interleaved in
// one run with two references: a plain C libcurl loop whose write callback
// grows its buffer by realloc doubling, and the curl command writing the body
// to a file in /dev/shm (its own transfer time, %{time_total}, so that its
// process start does not count). Bodies come with a Content-Length, and
// without one, ended by the server closing the connection. Then our fetch
// alone of bodies past the reply ceiling and of a 16 MiB body converted from
// UTF-8, whose peak memory counts against the ceiling.
//
// Each fetch of ours and of the loop runs in a forked child, which reports
// the fetch's time, peak resident memory growth and page faults. Each child
// first fetches a small body the same way, so that neither side counts
// loading code or starting libcurl. The table's head says what touching new
// memory costs on the machine: where it is dear, the pages that every
// in-memory body needs weigh more than receiving it, and only the curl
// command, whose file the kernel fills without mapping it, escapes them.
//
//   http_fetch_bench [rounds]   (default 21)
#include <curl/curl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"
#include "web/http_fetch.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t mib = std::size_t{1} << 20;
constexpr double time_target_vs_loop = 1.0;
constexpr double time_target_vs_curl = 1.2;
constexpr double peak_target = 1.5;
constexpr std::size_t ceiling = 16 * mib;  // a longer body makes the fetch fail
// "A few times the ceiling" for a body converted from UTF-8.
constexpr double converted_peak_limit = 4.0;

struct Measure {
  double seconds = 0;
  double peak_growth = 0;  // bytes
  double faults = 0;       // minor page faults
  double result_size = 0;  // bytes
};

// A figure of /proc/self/status, in bytes ("VmRSS", "VmHWM").
double status_bytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::atof(line.c_str() + field.size() + 1) * 1024;
  }
  return 0;
}

double page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// Runs `fetch` (which returns the size of what it fetched) in a child after
// `warm_up`, and reports the fetch alone.
Measure in_child(const std::function<std::size_t()>& warm_up,
                 const std::function<std::size_t()>& fetch) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    warm_up();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
    Measure measure;
    const double rss_before = status_bytes("VmRSS");
    const double faults_before = page_faults();
    const auto start = Clock::now();
    measure.result_size = static_cast<double>(fetch());
    measure.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    measure.faults = page_faults() - faults_before;
    measure.peak_growth = status_bytes("VmHWM") - rss_before;
    const bool written = write(pipe_fds[1], &measure, sizeof measure) == sizeof measure;
    _exit(written ? 0 : 1);  // no destructor of the parent's objects runs here
  }
  close(pipe_fds[1]);
  Measure measure;
  const bool read_whole = read(pipe_fds[0], &measure, sizeof measure) == sizeof measure;
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read_whole || status != 0) std::abort();
  return measure;
}

// The reference loop's buffer, as a C program keeps it.
struct Memory {
  char* data;
  size_t size;
  size_t capacity;
};

size_t grow_and_append(char* data, size_t size, size_t count, void* user) {
  Memory* memory = static_cast<Memory*>(user);
  const size_t length = size * count;
  if (memory->size + length > memory->capacity) {
    size_t capacity = memory->capacity == 0 ? 16384 : memory->capacity;
    while (capacity < memory->size + length) capacity *= 2;
    char* grown = static_cast<char*>(realloc(memory->data, capacity));
    if (grown == NULL) return 0;
    memory->data = grown;
    memory->capacity = capacity;
  }
  memcpy(memory->data + memory->size, data, length);
  memory->size += length;
  return length;
}

std::size_t realloc_loop_fetch(const std::string& url) {
  Memory memory = {NULL, 0, 0};
  CURL* easy = curl_easy_init();
  if (easy == NULL || curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_PROXY, "") != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, grow_and_append) != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &memory) != CURLE_OK ||
      curl_easy_perform(easy) != CURLE_OK) {
    std::abort();
  }
  curl_easy_cleanup(easy);
  free(memory.data);
  return memory.size;
}

// The curl command's own transfer time for `url` into a file in /dev/shm.
double curl_command_seconds(const std::string& url, std::size_t size) {
  const std::string file = "/dev/shm/http_fetch_bench." + std::to_string(getpid());
  const std::string command =
      "curl -s --noproxy '*' -o " + file + " -w '%{time_total}' '" + url + "'";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) std::abort();
  char seconds[64] = {};
  const bool read_time = std::fgets(seconds, sizeof seconds, out) != nullptr;
  if (pclose(out) != 0 || !read_time) std::abort();
  std::ifstream written(file, std::ios::binary | std::ios::ate);
  const auto written_size = static_cast<std::size_t>(written.tellg());
  std::remove(file.c_str());
  if (written_size != size) std::abort();
  return std::atof(seconds);
}

std::size_t our_fetch(const std::string& url) { return http_fetch(url).size(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double largest(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

// The server's reply: `size` body bytes, with a Content-Length or ended by
// the server closing the connection.
CannedReply body_reply(std::size_t size, bool with_length) {
  std::string head = "HTTP/1.1 200 OK\r\n";
  if (with_length) head += "Content-Length: " + std::to_string(size) + "\r\n";
  return {head + "\r\n", size};
}

// What one side's fetches of one body gave.
struct Series {
  std::vector<double> seconds, peaks, faults;
  // Adds a fetch that gave `result_size` bytes; any other count ends the run.
  void add(const Measure& measure, std::size_t result_size) {
    if (measure.result_size != static_cast<double>(result_size)) std::abort();
    seconds.push_back(measure.seconds);
    peaks.push_back(measure.peak_growth);
    faults.push_back(measure.faults);
  }
};

// One row: the three fetches of one body, `rounds` times in turn.
bool compare(std::size_t size, bool with_length, const std::string& small_url, int rounds) {
  CannedServer server({body_reply(size, with_length)});
  const std::string url = server.url("/body");
  Series ours, loop;
  std::vector<double> command;
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 3; ++turn) {
      switch ((round + turn) % 3) {
        case 0:
          ours.add(in_child([&] { return our_fetch(small_url); }, [&] { return our_fetch(url); }),
                   size);
          break;
        case 1:
          loop.add(in_child([&] { return realloc_loop_fetch(small_url); },
                            [&] { return realloc_loop_fetch(url); }),
                   size);
          break;
        case 2:
          command.push_back(curl_command_seconds(url, size));
          break;
      }
    }
  }
  const double vs_loop = median(ours.seconds) / median(loop.seconds);
  const double vs_curl = median(ours.seconds) / median(command);
  const double peak = largest(ours.peaks) / static_cast<double>(size);
  const bool met =
      vs_loop <= time_target_vs_loop && vs_curl <= time_target_vs_curl && peak <= peak_target;
  std::printf(
      "%2zu MiB %-6s %7.2f %7.2f %7.2f   %5.2fx %5.2fx %5.2fx   %5.2f %5.2f  %6.0f %6.0f  %s\n",
      size / mib, with_length ? "length" : "close", median(ours.seconds) * 1e3,
      median(loop.seconds) * 1e3, median(command) * 1e3, vs_loop, vs_curl,
      median(loop.seconds) / median(command), peak, largest(loop.peaks) / static_cast<double>(size),
      median(ours.faults), median(loop.faults), met ? "" : "MISSED");
  return met;
}

// Our fetch alone of `reply`, whose result must have `result_size` bytes;
// its peak memory growth against the ceiling.
bool ceiling_row(const char* name, const CannedReply& reply, std::size_t result_size,
                 double peak_limit, const std::string& small_url, int rounds) {
  CannedServer server({reply});
  const std::string url = server.url("/body");
  Series ours;
  for (int round = 0; round < rounds; ++round) {
    ours.add(in_child([&] { return our_fetch(small_url); }, [&] { return our_fetch(url); }),
             result_size);
  }
  const double peak = largest(ours.peaks) / static_cast<double>(ceiling);
  std::printf("%-38s %7.2f ms   peak %4.2f x ceiling (limit %.1f)  %s\n", name,
              median(ours.seconds) * 1e3, peak, peak_limit, peak <= peak_limit ? "" : "MISSED");
  return peak <= peak_limit;
}

// Touches `size` bytes of memory new to a child, one byte a page.
double fresh_memory_seconds(std::size_t size) {
  const auto touch = [size] {
    const std::unique_ptr<char[]> memory(new char[size]);
    for (std::size_t at = 0; at < size; at += 4096) memory[at] = 1;
    return static_cast<std::size_t>(memory[size / 2]);
  };
  return in_child([] { return std::size_t{0}; }, touch).seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return 1;
  CannedServer small({body_reply(1024, true)});
  const std::string small_url = small.url("/small");

  std::vector<double> fresh;
  for (int round = 0; round < rounds; ++round) fresh.push_back(fresh_memory_seconds(16 * mib));
  std::printf("medians of %d interleaved rounds; times in ms\n", rounds);
  std::printf("touching 16 MiB of memory new to a process takes %.2f ms here\n",
              median(fresh) * 1e3);
  std::printf("targets: ours/loop <= %.2f, ours/curl <= %.2f, our peak growth / body <= %.2f\n\n",
              time_target_vs_loop, time_target_vs_curl, peak_target);
  std::printf(
      "body   end       ours    loop curl>shm  ours/  ours/  loop/   peak/body    "
      "page faults\n");
  std::printf(
      "                                          loop   curl   curl    ours  loop"
      "    ours   loop\n");
  bool met = true;
  for (const bool with_length : {true, false}) {
    for (const std::size_t size : {1 * mib, 2 * mib, 4 * mib, 8 * mib, 16 * mib}) {
      met &= compare(size, with_length, small_url, rounds);
    }
  }
  std::printf("\n");
  met &= ceiling_row("64 MiB body with its length: fails", body_reply(64 * mib, true), 0,
                     peak_target, small_url, rounds);
  met &= ceiling_row("64 MiB body ended by the close: fails", body_reply(64 * mib, false), 0,
                     peak_target, small_url, rounds);
  met &= ceiling_row("16 MiB body converted from UTF-8",
                     {"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
                      "Content-Length: " +
                          std::to_string(ceiling) + "\r\n\r\n",
                      ceiling},
                     ceiling, converted_peak_limit, small_url, rounds);
  std::printf("\n%s\n", met ? "all targets met" : "some targets MISSED");
  return 0;
}
