// What an edit box holds: its whole text as GBK bytes, each line break one LF,
// with a caret and the other end of the selection, both always at the start
// of a character, and the history of edits that undo and redo walk. Knows
// nothing of how the text is drawn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "base/text_types.h"

namespace skin {

class EditText {
 public:
  // What one edit did to bytes(): the bytes from `at` on, `removed` of them,
  // were replaced by `inserted` new ones. Undo and redo report one such range
  // covering all they changed.
  struct Change {
    std::size_t at = 0, removed = 0, inserted = 0;
  };

  // How an edit joins the undo history: typed text (and text an input method
  // commits) that goes in, with nothing selected, where the last typed text
  // ended joins that step, as do Backspaces that go on leftwards from the
  // last Backspace, and Deletes that go on at the same place; everything else
  // is a step of its own. An edit that changes no byte leaves the history as
  // it is.
  enum class Edit { typing, erase_backward, erase_forward, single };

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

  // Replaces the whole text and empties the history; caret and selection go
  // to its start.
  void assign(std::string_view text);
  // Inserts `text` at character `position` of with_crlf() (-1, or past its
  // end: at the end), as a step of its own; caret and selection keep to the
  // characters they were at.
  Change insert(int position, std::string_view text);
  // Puts `text` in place of the selection and the caret after it.
  Change replace_selection(std::string_view text, Edit kind = Edit::single);

  // Removes the bytes from `from` to `to`, both starts of characters, and
  // puts the caret there.
  Change erase(std::size_t from, std::size_t to, Edit kind = Edit::single);
  // Moves the selected text to `at`, the start of a character as bytes() is
  // before the move, as a step of its own; the caret goes after the moved
  // text, with nothing selected. Nothing happens when nothing is selected or
  // `at` lies inside the selection or at one of its ends.
  Change move_selection(std::size_t at);
  // Puts the caret at the character that holds `at`; the other end of the
  // selection stays with `select`, else it follows.
  void move_caret(std::size_t at, bool select);

  bool can_undo() const { return done_ > 0; }
  bool can_redo() const { return done_ < steps_.size(); }
  // Each reverts or repeats one whole step, and ends any run of typing or
  // erasing; the caret goes where the step's text ends after it (after what
  // was put back, or where removed text was), with nothing selected. Nothing
  // to do: nullopt.
  std::optional<Change> undo();
  std::optional<Change> redo();
  // What the history holds, counted as its bytes and a step's own size each:
  // kept within twice the largest text held since the last assign() plus
  // 1 MiB by dropping the oldest steps (the furthest redo steps once no step
  // is left to undo).
  std::size_t history_bytes() const { return history_bytes_; }

 private:
  // One step, either way round. A replacement holds the bytes it took out of
  // the text (the removed ones while done, the inserted ones while undone)
  // and counts those it has in the text from `at` on, so that it never holds
  // a copy of what the text holds. A move (`moved` > 0) turns the `in` bytes
  // from `at` on round: the moved text goes from one end of them to the other.
  struct Step {
    std::size_t at = 0;
    std::size_t in = 0;
    Text out;
    std::size_t moved = 0;
    bool moved_first = false;  // the moved text is at the start of the range
  };

  // Puts `text` in place of the `removed` bytes at `at` and records it.
  Change replace(std::size_t at, std::size_t removed, std::string_view text, Edit kind);
  // Adds an edit that removed `removed` to the history, joining the last
  // step when `kind` continues it.
  void record(const Change& change, Text removed, Edit kind);
  bool joins(const Change& change, Edit kind) const;
  // Drops the steps undone, then adds `step` as done.
  Step& add(Step step);
  // Reverts a done step or repeats an undone one, and puts the caret after
  // its text.
  Change turn(Step& step);
  // What `step` counts in history_bytes().
  static std::size_t weight(const Step& step);
  // Drops steps until the history is within its bound.
  void trim();

  Text text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;

  // Steps before done_ are done, the rest undone, the next to redo first.
  std::deque<Step> steps_;
  std::size_t done_ = 0;
  // The kind of the last edit while it may still be joined; single ends it.
  Edit run_ = Edit::single;
  std::size_t history_bytes_ = 0;
  std::size_t largest_text_ = 0;
};

}  // namespace skin
