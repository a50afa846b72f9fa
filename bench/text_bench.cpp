// find_text against memmem over 256 MB of GBK text that never holds the
// sought text, on two texts: a hard one full of near misses, and an ordinary
// one without them. Each run times both searches over the same bytes,
// interleaved, and reports find_text's throughput and, as `vs_memmem`, its
// ratio to memmem's (above 1: find_text is faster). memmem matches letter
// case, so for a sought text with letters, ignoring case, it is the bound to
// reach: vs_memmem >= 1.0 on both texts. Otherwise find_text is memmem plus
// its character-start check, and stays within 5% of it (>= 0.95).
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

// One random two-byte character of GBK's common hanzi range.
void append_hanzi(std::string& out, std::mt19937& random) {
  out += static_cast<char>(0xB0 + random() % 0x28);
  out += static_cast<char>(0xA1 + random() % 0x5E);
}

// `out` cut to the text size, with every chance occurrence of 中文 broken,
// also one that straddles characters.
void finish(std::string& out) {
  out.resize(kTextSize);
  for (char* at = out.data();
       (at = static_cast<char*>(
            memmem(at, out.data() + out.size() - at, kGbkSought.data(), kGbkSought.size())));) {
    at[3] = '\xC5';
  }
}

// Mostly two-byte characters, with 中 frequent and ASCII words between them
// that begin like the ASCII sought text in every letter case, so both searches
// meet many near misses. Neither sought text occurs, in any letter case.
const std::string& near_miss_text() {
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
        append_hanzi(out, random);
      }
    }
    finish(out);
    return out;
  }();
  return text;
}

// Prose as a reply or a page holds it: hanzi with punctuation, and now and
// then an ASCII word, number or line break, none of them like either sought
// text beyond a letter.
const std::string& ordinary_text() {
  static const std::string text = [] {
    const std::string_view words[] = {"file ",   "name", "size ", "download",   "link ", "zip",
                                      "1048576", "md5 ", "http",  "2024-06-11", "\r\n",  "OK"};
    const std::string_view punctuation[] = {"\xA3\xAC", "\xA1\xA3", "\xA3\xBA"};  // ，。：
    std::mt19937 random(11);
    std::string out;
    out.reserve(kTextSize + 16);
    while (out.size() < kTextSize) {
      const unsigned pick = random() % 32;
      if (pick < 2) {
        out += words[random() % std::size(words)];
      } else if (pick < 4) {
        out += punctuation[random() % std::size(punctuation)];
      } else {
        append_hanzi(out, random);
      }
    }
    finish(out);
    return out;
  }();
  return text;
}

using Clock = std::chrono::steady_clock;

void run_against_memmem(benchmark::State& state, const std::string& text, std::string_view sought,
                        bool ignore_case) {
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

// Every search on both texts, named like "FindAsciiIgnoringCase/ordinary".
const bool registered = [] {
  const struct {
    const char* name;
    std::string_view sought;
    bool ignore_case;
  } searches[] = {
      {"FindAscii", kAsciiSought, false},
      {"FindAsciiIgnoringCase", kAsciiSought, true},
      {"FindGbk", kGbkSought, false},
      {"FindGbkIgnoringCase", kGbkSought, true},
  };
  const struct {
    const char* name;
    const std::string& (*make)();
  } texts[] = {{"near_misses", near_miss_text}, {"ordinary", ordinary_text}};
  for (const auto& search : searches) {
    for (const auto& text : texts) {
      const std::string name = std::string(search.name) + "/" + text.name;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [search, text](benchmark::State& state) {
                                     run_against_memmem(state, text.make(), search.sought,
                                                        search.ignore_case);
                                   })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
