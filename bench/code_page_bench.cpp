// Charset conversion, UTF-8 to GBK and GBK to UTF-8, timed in one run:
//  - the converter on 16 MiB of characters the target lacks and of bytes that
//    are no character, interleaved with 16 MiB of ordinary Chinese: at most
//    3x its time (GBK has no character that UTF-8 lacks);
//  - convert_code_page over 64 MiB of Chinese against one plain iconv(3) call
//    into a buffer allocated once at the most the output can take,
//    interleaved: at most 1.2x its time;
//  - the peak memory of convert_code_page, measured in a forked child against
//    that of the iconv call, which is its output: at most 1 MiB more.
// Every run writes into new memory, as touching it is part of the cost. The
// figures are printed against their targets at the end.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/charset.h"
#include "web/code_page.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr double kReplacedTarget = 3.0;
constexpr double kWholeTarget = 1.2;
constexpr double kPeakTarget = 1.0;  // MiB

using Clock = std::chrono::steady_clock;

void append_utf8(std::string& out, unsigned character) {
  if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
  }
  out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (character & 0x3F));
}

// `size` bytes or a few more of `append`'s pieces.
template <class Append>
std::string text_of(std::size_t size, Append append) {
  std::mt19937 random(11);
  std::string out;
  out.reserve(size + 8);
  while (out.size() < size) append(out, random);
  return out;
}

// Chinese characters written by `hanzi`, with a full-width comma and now and
// then an ASCII word or a line break.
template <class Hanzi>
std::string chinese(std::size_t size, std::string_view comma, Hanzi hanzi) {
  return text_of(size, [&](std::string& out, std::mt19937& random) {
    const unsigned pick = random() % 32;
    if (pick == 0) {
      out += " http 200\n";
    } else if (pick == 1) {
      out += comma;
    } else {
      hanzi(out, random);
    }
  });
}

// Common characters, all within GBK.
std::string chinese_utf8(std::size_t size) {
  return chinese(size, "\xEF\xBC\x8C", [](std::string& out, std::mt19937& random) {
    append_utf8(out, 0x4E00 + random() % 0x51A6);
  });
}

// The first rows of GBK's common range.
std::string chinese_gbk(std::size_t size) {
  return chinese(size, "\xA3\xAC", [](std::string& out, std::mt19937& random) {
    out += static_cast<char>(0xB0 + random() % 0x27);
    out += static_cast<char>(0xA1 + random() % 0x5E);
  });
}

// Emoji and other pictographs, none of them in GBK.
std::string emoji_utf8(std::size_t size) {
  return text_of(size, [](std::string& out, std::mt19937& random) {
    append_utf8(out, 0x1F300 + random() % 0x350);
  });
}

// Bytes that occur in no UTF-8 text: continuation bytes alone, C0, C1, FE, FF.
std::string no_utf8(std::size_t size) {
  static constexpr unsigned char kBad[] = {0xC0, 0xC1, 0xFE, 0xFF};
  return text_of(size, [](std::string& out, std::mt19937& random) {
    const unsigned pick = random() % 68;
    out += static_cast<char>(pick < 64 ? 0x80 + pick : kBad[pick - 64]);
  });
}

// Figures gathered by the runs, printed against their targets at the end.
struct Figure {
  std::string name;
  double value, target;
  const char* unit;
};
std::vector<Figure>& figures() {
  static std::vector<Figure> all;
  return all;
}

// The resident memory of this process, in bytes.
double resident_bytes() {
  std::size_t pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values.empty() ? 0 : values[values.size() / 2];
}

double seconds_of(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The converter on ordinary text and on texts full of what it replaces, in
// turn, each round starting with another.
void replaced_against_ordinary(benchmark::State& state, const char* from, const char* to,
                               const std::string& replacement,
                               const std::vector<std::pair<std::string, std::string>>& texts) {
  const LenientConverter converter(from, to, replacement);
  std::vector<std::vector<double>> seconds(texts.size());
  std::size_t round = 0;
  for (auto _ : state) {
    for (std::size_t turn = 0; turn < texts.size(); ++turn) {
      const std::size_t which = (round + turn) % texts.size();
      seconds[which].push_back(
          seconds_of([&] { benchmark::DoNotOptimize(converter.convert(texts[which].second)); }));
    }
    ++round;
  }
  for (std::size_t which = 1; which < texts.size(); ++which) {
    const double ratio = median(seconds[which]) / median(seconds[0]);
    state.counters[texts[which].first] = ratio;
    figures().push_back({std::string(from) + " to " + to + ", 16 MiB of " + texts[which].first +
                             " against ordinary Chinese",
                         ratio, kReplacedTarget, "x"});
  }
}

void BM_Utf8ToGbkReplaced(benchmark::State& state) {
  static const std::vector<std::pair<std::string, std::string>> texts = {
      {"ordinary", chinese_utf8(16 * kMiB)},
      {"characters GBK lacks", emoji_utf8(16 * kMiB)},
      {"bytes that are no character", no_utf8(16 * kMiB)}};
  replaced_against_ordinary(state, "UTF-8", kGbk, "?", texts);
}

void BM_GbkToUtf8Replaced(benchmark::State& state) {
  static const std::vector<std::pair<std::string, std::string>> texts = {
      {"ordinary", chinese_gbk(16 * kMiB)},
      {"bytes that are no character", std::string(16 * kMiB, '\xFF')}};
  replaced_against_ordinary(state, kGbk, "UTF-8", "\xEF\xBF\xBD", texts);
}

// One iconv call into a buffer allocated once, at the most `from` to `to` can
// write for a byte (`most`); pages it never writes cost nothing. Its size.
std::size_t plain_iconv(std::string_view input, const char* from, const char* to,
                        std::size_t most) {
  iconv_t converter = iconv_open(to, from);
  const std::size_t capacity = input.size() * most;
  const auto output = std::make_unique_for_overwrite<char[]>(capacity);
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  char* out = output.get();
  std::size_t out_left = capacity;
  iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  benchmark::DoNotOptimize(output.get());
  return capacity - out_left;
}

// How far resident memory grows, at its peak, in bytes, while a child forked
// from here runs `convert`.
double peak_growth(const std::function<void()>& convert) {
  const double resident = resident_bytes();  // what the child starts with
  const pid_t child = fork();
  if (child == 0) {
    convert();
    _exit(0);  // no destructor of the parent's objects runs here
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || status != 0) std::abort();
  return static_cast<double>(usage.ru_maxrss) * 1024 - resident;
}

// convert_code_page of `input` against one plain iconv call, in turn, and
// then the peak memory of each.
void whole_against_iconv(benchmark::State& state, const Bytes& input, const char* from,
                         const char* to, std::size_t most) {
  const auto ours = [&] {
    Text from_charset = from, to_charset = to;
    return convert_code_page(input, from_charset, to_charset).size();
  };
  const auto plain = [&] { return plain_iconv(input.view(), from, to, most); };
  // The stream writes a byte order mark ahead of UTF-8.
  const std::size_t mark = std::string_view(to) == "UTF-8" ? 3 : 0;
  std::vector<double> our_seconds, plain_seconds;
  bool ours_first = true;
  for (auto _ : state) {
    std::size_t our_size = 0, plain_size = 0;
    const auto run_ours = [&] { our_seconds.push_back(seconds_of([&] { our_size = ours(); })); };
    const auto run_plain = [&] {
      plain_seconds.push_back(seconds_of([&] { plain_size = plain(); }));
    };
    if (ours_first) {
      run_ours();
      run_plain();
    } else {
      run_plain();
      run_ours();
    }
    ours_first = !ours_first;
    if (our_size != plain_size + mark) {
      state.SkipWithError("the conversions disagree");
    }
  }
  const double ratio = median(our_seconds) / median(plain_seconds);
  state.counters["vs_iconv"] = ratio;
  const std::string what = std::string(from) + " to " + to + ", 64 MiB";
  figures().push_back(
      {what + ": convert_code_page against one iconv call", ratio, kWholeTarget, "x"});
  // One iconv call's peak is its output: both measured alike, what a child
  // starts with cancels out.
  const double extra = peak_growth([&] { ours(); }) - peak_growth([&] { plain(); });
  figures().push_back({what + ": convert_code_page's peak memory over one iconv call's, MiB",
                       extra / kMiB, kPeakTarget, ""});
}

void BM_Utf8ToGbkWhole(benchmark::State& state) {
  static const Bytes text(chinese_utf8(64 * kMiB));
  whole_against_iconv(state, text, "UTF-8", "GBK", 1);
}

void BM_GbkToUtf8Whole(benchmark::State& state) {
  static const Bytes text(chinese_gbk(64 * kMiB));
  whole_against_iconv(state, text, "GBK", "UTF-8", 3);
}

}  // namespace

BENCHMARK(BM_Utf8ToGbkReplaced)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_GbkToUtf8Replaced)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_Utf8ToGbkWhole)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_GbkToUtf8Whole)->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-80s %8s %8s\n", "figure", "value", "target");
  for (const Figure& figure : figures()) {
    std::printf("%-80s %7.2f%s %6.2f%s  %s\n", figure.name.c_str(), figure.value, figure.unit,
                figure.target, figure.unit, figure.value <= figure.target ? "met" : "MISSED");
  }
  benchmark::Shutdown();
}
