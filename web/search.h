// Searching the system's texts: a match counts only where a character
// begins, and letter case, when ignored, is folded for A-Z alone. Byte arrays
// are searched byte for byte. A match whose position would not fit in an int
// (in a text longer than INT_MAX bytes) counts as not found: -1.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/text_types.h"

// The position of the first `sought` at or after `start` (1 or less: from the
// first byte), stepping by characters counted from there; an empty `sought`
// gives 1 unless that part is empty; `ignore_case` folds A-Z only.
int find_text(std::string_view text, std::string_view sought, int start = 0,
              bool ignore_case = false);
// The position of the last `sought`; with `start` given, only occurrences
// lying wholly before `start` count.
int find_text_from_end(std::string_view text, std::string_view sought,
                       std::optional<int> start = std::nullopt, bool ignore_case = false);

// The position of the first `sought` at or after `start`, byte for byte; -1
// for an empty `sought`.
int find_bytes(const Bytes& bytes, std::string_view sought, int start = 0);

// The zero-based offset of the first character start at or after `origin`
// (characters counted from there) where `sought` (not empty) stands;
// std::string_view::npos when there is none. The text operations that scan
// for a text are built on it.
std::size_t find_character_match(std::string_view text, std::size_t origin, std::string_view sought,
                                 bool ignore_case);
