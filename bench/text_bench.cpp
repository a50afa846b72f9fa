// find_text against memmem over 256 MB of GBK text that never holds the
// sought text. Each run times both over the same bytes and reports
// find_text's throughput and, as `vs_memmem`, its ratio to memmem's.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <random>
#include <string>

#include "web/search.h"

namespace {

constexpr std::size_t kTextSize = 256u << 20;
constexpr std::string_view kAsciiSought = "user-agent:";
constexpr std::string_view kGbkSought = "\xD6\xD0\xCE\xC4";  // 中文

// Mostly two-byte characters, with 中 frequent and ASCII words between them
// that begin like the ASCII sought text in every letter case, so both searches
// meet many near misses. Neither sought text occurs, in any letter case.
const std::string& gbk_text() {
  static const std::string text = [] {
    const std::string_view words[] = {"user ", "User", "USER-", "used ", "agent", "url", "us", "3"};
    std::mt19937 random(7);
    std::string out;
    out.reserve(kTextSize + 8);
    while (out.size() < kTextSize) {
      const unsigned pick = random() % 16;
      if (pick < 2) {
        out += words[random() % std::size(words)];
      } else if (pick < 4) {
        out += "\xD6\xD0";  // 中
      } else {
        out += static_cast<char>(0xB0 + random() % 0x48);
        out += static_cast<char>(0xA1 + random() % 0x5E);
      }
    }
    out.resize(kTextSize);
    // Break every chance occurrence of 中文, also one that straddles characters.
    for (char* at = out.data();
         (at = static_cast<char*>(
              memmem(at, out.data() + out.size() - at, kGbkSought.data(), kGbkSought.size())));) {
      at[3] = '\xC5';
    }
    return out;
  }();
  return text;
}

using Clock = std::chrono::steady_clock;

void run_against_memmem(benchmark::State& state, std::string_view sought, bool ignore_case) {
  const std::string& text = gbk_text();
  Clock::duration memmem_time{}, find_time{};
  for (auto _ : state) {
    const auto started = Clock::now();
    benchmark::DoNotOptimize(memmem(text.data(), text.size(), sought.data(), sought.size()));
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(find_text(text, sought, 0, ignore_case));
    const auto ended = Clock::now();
    memmem_time += middle - started;
    find_time += ended - middle;
    state.SetIterationTime(std::chrono::duration<double>(ended - middle).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["vs_memmem"] = std::chrono::duration<double>(memmem_time).count() /
                                std::chrono::duration<double>(find_time).count();
}

void BM_FindAscii(benchmark::State& state) { run_against_memmem(state, kAsciiSought, false); }
void BM_FindAsciiIgnoringCase(benchmark::State& state) {
  run_against_memmem(state, kAsciiSought, true);
}
void BM_FindGbk(benchmark::State& state) { run_against_memmem(state, kGbkSought, false); }
void BM_FindGbkIgnoringCase(benchmark::State& state) {
  run_against_memmem(state, kGbkSought, true);
}

BENCHMARK(BM_FindAscii)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAsciiIgnoringCase)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindGbk)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindGbkIgnoringCase)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
