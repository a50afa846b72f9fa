// http_fetch of large bodies from a loopback server, against a plain libcurl
// loop that appends into a growing string, in the same run. Each fetch runs
// in a forked child, so that its peak memory can be read on its own: the
// counter peak_per_body is the child's peak resident memory during the
// fetch, less what it held before, divided by the body size.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/loopback_server.h"
#include "web/http_fetch.h"

namespace {

struct Measure {
  double seconds = 0;
  double peak_growth = 0;  // bytes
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

// Runs `fetch` (which returns the size of what it fetched) in a child and
// reports its time and peak memory growth.
template <class Fetch>
Measure in_child(Fetch fetch) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
    Measure measure;
    const double before = status_bytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    measure.result_size = static_cast<double>(fetch());
    measure.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measure.peak_growth = status_bytes("VmHWM") - before;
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

std::size_t append_to(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// The reference: one easy transfer into a string grown by appends.
std::size_t plain_curl_fetch(const std::string& url) {
  std::string body;
  CURL* easy = curl_easy_init();
  if (easy == nullptr || curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_PROXY, "") != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append_to) != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body) != CURLE_OK ||
      curl_easy_perform(easy) != CURLE_OK) {
    std::abort();
  }
  curl_easy_cleanup(easy);
  return body.size();
}

template <class Fetch>
void run_cases(benchmark::State& state, Fetch fetch) {
  // Set up once here, so that no child counts libcurl's start-up as its own.
  static const CURLcode ready = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (ready != CURLE_OK) std::abort();
  const auto size = static_cast<std::size_t>(state.range(0));
  CannedServer server(
      {{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n", size}});
  const std::string url = server.url("/body");
  double peak_growth = 0;
  for (auto _ : state) {
    const Measure measure = in_child([&] { return fetch(url); });
    if (measure.result_size != static_cast<double>(size)) {
      state.SkipWithError("short body");
      return;
    }
    state.SetIterationTime(measure.seconds);
    peak_growth = std::max(peak_growth, measure.peak_growth);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["peak_per_body"] = peak_growth / static_cast<double>(size);
}

void BM_HttpFetch(benchmark::State& state) {
  run_cases(state, [](const std::string& url) { return http_fetch(url).size(); });
}

void BM_PlainCurlLoop(benchmark::State& state) { run_cases(state, plain_curl_fetch); }

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(1 << 20)->Arg(16 << 20)->Arg(256 << 20)->UseManualTime()->MinTime(2)->Unit(
      benchmark::kMillisecond);
}

BENCHMARK(BM_HttpFetch)->Apply(sizes);
BENCHMARK(BM_PlainCurlLoop)->Apply(sizes);

}  // namespace
