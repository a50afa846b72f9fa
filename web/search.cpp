// Searching GBK text: candidates are found by bytes alone (memmem, or sixteen
// positions at a time when letter case is ignored) and accepted only where a
// character begins.
#include "web/search.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/ascii.h"
#include "web/scanning.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether `sought` stands at `at`, A-Z folded when `ignore_case`.
bool matches_at(const char* at, std::string_view sought, bool ignore_case) {
  if (!ignore_case) return std::memcmp(at, sought.data(), sought.size()) == 0;
  for (std::size_t i = 0; i < sought.size(); ++i) {
    if (ascii_lower(at[i]) != ascii_lower(sought[i])) return false;
  }
  return true;
}

using Block = unsigned char __attribute__((vector_size(16)));
// The outcome of a test of a block: all ones in each byte that passed.
using Hits = decltype(std::declval<Block>() == std::declval<Block>());
static_assert(std::endian::native == std::endian::little, "hit bytes are located low byte first");

Block load_block(const char* at) {
  Block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

Block fill_block(unsigned char byte) {
  Block block;
  std::memset(&block, byte, sizeof block);
  return block;
}

// A block test for one byte of the sought text, letter case ignored: a text
// byte passes when `(byte | bit) == target`, where `bit` is 0x20 for a letter,
// so that both cases meet the lower one, and 0 for any other byte.
struct ByteTest {
  Block bit, target;
  explicit ByteTest(char c)
      : bit(fill_block(is_letter(c) ? 0x20 : 0)),
        target(fill_block(static_cast<unsigned char>(c) | bit[0])) {}
  Hits passes(const char* at) const { return (load_block(at) | bit) == target; }
};

bool any_hit(const Hits& hits) {
  std::uint64_t words[2];
  std::memcpy(words, &hits, sizeof words);
  return (words[0] | words[1]) != 0;
}

// The first position at or after `from` where `sought` (not empty) stands,
// by bytes alone; npos when there is none. With letter case ignored, the
// positions are screened by their first and last byte sixteen at a time,
// four blocks to a step, and a full compare runs only where both passed.
std::size_t find_raw(std::string_view text, std::size_t from, std::string_view sought,
                     bool ignore_case) {
  if (text.size() < sought.size() || from > text.size() - sought.size()) return npos;
  if (!ignore_case || std::none_of(sought.begin(), sought.end(), is_letter)) {
    const void* hit = memmem(text.data() + from, text.size() - from, sought.data(), sought.size());
    return hit ? static_cast<const char*>(hit) - text.data() : npos;
  }
  const char* data = text.data();
  const std::size_t last = sought.size() - 1;
  const std::size_t end = text.size() - last;  // candidates lie below this
  const ByteTest first_test(sought.front()), last_test(sought.back());
  auto hits_at = [&](std::size_t at) -> Hits {
    return first_test.passes(data + at) & last_test.passes(data + at + last);
  };
  // The first match among the sixteen positions from `at`, given their hits.
  auto match_in_block = [&](std::size_t at, const Hits& hits) {
    std::uint64_t words[2];
    std::memcpy(words, &hits, sizeof words);
    for (std::size_t word = 0; word < 2; ++word) {
      for (std::uint64_t bits = words[word] & 0x8080808080808080u; bits; bits &= bits - 1) {
        const std::size_t candidate = at + word * 8 + std::countr_zero(bits) / 8;
        if (matches_at(data + candidate, sought, true)) return candidate;
      }
    }
    return npos;
  };
  constexpr std::size_t kBlocks = 4;
  std::size_t at = from;
  for (; at + kBlocks * sizeof(Block) <= end; at += kBlocks * sizeof(Block)) {
    Hits hits[kBlocks], any{};
    for (std::size_t block = 0; block < kBlocks; ++block) {
      hits[block] = hits_at(at + block * sizeof(Block));
      any |= hits[block];
    }
    if (!any_hit(any)) continue;
    for (std::size_t block = 0; block < kBlocks; ++block) {
      const std::size_t found = match_in_block(at + block * sizeof(Block), hits[block]);
      if (found != npos) return found;
    }
  }
  for (; at < end; ++at) {
    if (matches_at(data + at, sought, true)) return at;
  }
  return npos;
}

// The one-based position of `offset`; -1 for npos and for an offset whose
// position does not fit in an int, as in a text longer than INT_MAX bytes.
int to_position(std::size_t offset) { return offset < INT_MAX ? static_cast<int>(offset) + 1 : -1; }

}  // namespace

std::size_t find_character_match(std::string_view text, std::size_t origin, std::string_view sought,
                                 bool ignore_case) {
  for (;;) {
    const std::size_t at = find_raw(text, origin, sought, ignore_case);
    if (at == npos || starts_character(text, origin, at)) return at;
    origin = at + 1;  // `at` is a second byte, so a character begins after it
  }
}

int find_text(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  const std::size_t origin = start_offset(start);
  if (origin >= text.size()) return -1;
  if (sought.empty()) return 1;
  return to_position(find_character_match(text, origin, sought, ignore_case));
}

int find_text_from_end(std::string_view text, std::string_view sought, std::optional<int> start,
                       bool ignore_case) {
  if (start) text = text.substr(0, *start <= 1 ? 0 : static_cast<std::size_t>(*start) - 1);
  if (text.empty()) return -1;
  if (sought.empty()) return 1;
  std::size_t last = npos;
  for (std::size_t at = find_character_match(text, 0, sought, ignore_case); at != npos;
       at = find_character_match(text, at + character_size(text, at), sought, ignore_case)) {
    last = at;
  }
  return to_position(last);
}

int find_bytes(const Bytes& bytes, std::string_view sought, int start) {
  if (sought.empty()) return -1;
  return to_position(find_raw(bytes.view(), start_offset(start), sought, false));
}
