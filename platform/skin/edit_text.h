// What an edit box holds: its whole text as GBK bytes, each line break one LF,
// with a caret and the other end of the selection, both always at the start
// of a character. Knows nothing of how the text is drawn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/text_types.h"

namespace skin {

class EditText {
 public:
  const Text& bytes() const { return text_; }
  // The whole text with each line break as CR LF.
  Text with_crlf() const;

  std::size_t caret() const { return caret_; }
  std::size_t selection_start() const { return std::min(caret_, anchor_); }
  std::size_t selection_end() const { return std::max(caret_, anchor_); }
  bool has_selection() const { return caret_ != anchor_; }

  // Where the character after the one at `at` begins; the end stays the end.
  std::size_t next(std::size_t at) const;
  // Where the character before `at` begins; the start stays the start.
  std::size_t previous(std::size_t at) const;
  // Where the line that holds `at` begins, and where its line break (or the
  // text) ends it.
  std::size_t line_start(std::size_t at) const;
  std::size_t line_end(std::size_t at) const;
  // Where the character `count` characters after the one at `at` begins, or
  // before it for a negative `count`; the text's start and end stop it.
  std::size_t stepped(std::size_t at, int count) const;
  // Where the character that holds `at` begins; the text's end stays the end.
  std::size_t snapped(std::size_t at) const;

  // The texts given to the next three end at their first zero byte, as every
  // Text does, and each of their CR LF, CR or LF breaks the line.

  // Replaces the whole text; caret and selection go to its start.
  void assign(std::string_view text);
  // Inserts `text` at character `position` of with_crlf() (-1, or past its
  // end: at the end); caret and selection keep to the characters they were
  // at. Returns where the text went in bytes().
  std::size_t insert(int position, std::string_view text);
  // Puts `text` in place of the selection and the caret after it.
  void replace_selection(std::string_view text);

  // Removes the bytes from `from` to `to`, both starts of characters, and
  // puts the caret there.
  void erase(std::size_t from, std::size_t to);
  // Puts the caret at the character that holds `at`; the other end of the
  // selection stays with `select`, else it follows.
  void move_caret(std::size_t at, bool select);

 private:
  // Puts `text` in place of the `replaced` bytes at `at`; returns where it
  // ends.
  std::size_t put(std::size_t at, std::size_t replaced, std::string_view text);

  Text text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
};

}  // namespace skin
