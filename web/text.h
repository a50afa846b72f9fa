// The system's text and byte-array operations over GBK bytes: cuts, letter
// case, spaces, replacing, splitting and byte arrays. Searching is in
// web/search.h, numbers in web/numbers.h.
// A Text holds GBK bytes and never a zero byte: a zero ends a text, so every
// routine that makes a Text from outside bytes stops at the first one.
// Positions count bytes from 1. A byte of 0x80 or more begins a two-byte
// character, and the scanning operations step over such characters, so a
// match is only ever found where one begins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text_types.h"

// The number of bytes of `text`; INT_MAX for a longer text.
int text_length(std::string_view text);
// The first `count` bytes; all of them when `count` is larger; empty when `count` <= 0.
Text text_left(std::string_view text, int count);
// The last `count` bytes; all of them when `count` is larger; empty when `count` <= 0.
Text text_right(std::string_view text, int count);
// `count` bytes from `start`; empty when `start` lies outside the text or `count` <= 0.
Text text_mid(std::string_view text, int start, int count);

// A copy with A-Z turned into a-z; bytes of two-byte characters stay.
Text to_lower_case(std::string_view text);
// Without the spaces (0x20 and 0xA1 0xA1) at both ends.
Text trim_spaces(std::string_view text);
// Without any space (0x20 and 0xA1 0xA1); tabs and line breaks stay.
Text remove_all_spaces(std::string_view text);
// `text` with occurrences of `old_text` replaced by `new_text`, from `start`,
// at most `count` times (no limit when omitted or negative); letter case is
// ignored unless `case_sensitive`.
Text replace_text(std::string_view text, std::string_view old_text, std::string_view new_text = {},
                  int start = 0, std::optional<int> count = std::nullopt,
                  bool case_sensitive = false);
// The items of `text` between `separator`s (letter case counting); an empty
// last piece is dropped; at most `maximum` items when given.
TextList split_text(std::string_view text, std::string_view separator = ",",
                    std::optional<int> maximum = std::nullopt);
// `count` spaces (0x20); empty when `count` <= 0.
Text blank_text(int count);

// The bytes of `text`.
Bytes text_to_bytes(std::string_view text);
// `count` zero bytes; empty when `count` <= 0.
Bytes blank_bytes(int count);
// The first `count` bytes; all of them when `count` is larger; empty when `count` <= 0.
Bytes bytes_left(const Bytes& bytes, int count);
// The number of bytes; INT_MAX for a longer array.
int bytes_length(const Bytes& bytes);

// A copy of `text`.
Text to_text(std::string_view text);
// The bytes up to, not including, the first zero byte.
Text to_text(const Bytes& bytes);
// As above, reusing the array's storage.
Text to_text(Bytes&& bytes);
