// convert_code_page against one plain iconv(3) call, UTF-8 to GBK, over 64 MB
// of Chinese text. Both write into freshly allocated memory on every run, as
// first touching new memory is a real part of the cost. Each run times both
// and reports the conversion's throughput and, as `vs_iconv`, its ratio to
// iconv's.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "web/code_page.h"

namespace {

constexpr std::size_t kTextSize = 64u << 20;

// Common Chinese characters (all within GBK) with full-width punctuation and
// now and then an ASCII word or a line break.
const Bytes& utf8_text() {
  static const Bytes text = [] {
    std::mt19937 random(11);
    std::string out;
    out.reserve(kTextSize + 8);
    while (out.size() < kTextSize) {
      const unsigned pick = random() % 32;
      if (pick == 0) {
        out += " http 200\n";
      } else if (pick == 1) {
        out += "\xEF\xBC\x8C";  // ，
      } else {
        const unsigned character = 0x4E00 + random() % 0x51A6;
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
      }
    }
    return Bytes(std::move(out));
  }();
  return text;
}

// One iconv call into a new buffer as large as the input, which GBK never outgrows.
std::size_t plain_iconv(const Bytes& utf8) {
  iconv_t converter = iconv_open("CP936", "UTF-8");
  auto output = std::make_unique_for_overwrite<char[]>(utf8.size());
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = output.get();
  std::size_t out_left = utf8.size();
  iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  benchmark::DoNotOptimize(output.get());
  return utf8.size() - out_left;
}

using Clock = std::chrono::steady_clock;

void BM_ConvertCodePage(benchmark::State& state) {
  const Bytes& text = utf8_text();
  Clock::duration iconv_time{}, convert_time{};
  for (auto _ : state) {
    const auto started = Clock::now();
    const std::size_t expected_size = plain_iconv(text);
    const auto middle = Clock::now();
    const Bytes converted = convert_code_page(text);
    const auto ended = Clock::now();
    if (converted.size() != expected_size) state.SkipWithError("the conversions disagree");
    iconv_time += middle - started;
    convert_time += ended - middle;
    state.SetIterationTime(std::chrono::duration<double>(ended - middle).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["vs_iconv"] = std::chrono::duration<double>(iconv_time).count() /
                               std::chrono::duration<double>(convert_time).count();
}

BENCHMARK(BM_ConvertCodePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
