/*
 * Holds the text as GBK bytes with each line break a single LF, together with the caret, the
 * anchor and an undo history. Edits by insert, replace_selection and erase go through replace: it
 * cuts input at its first zero byte, turns CR LF and lone CR into LF within the inserted range,
 * and passes record a Change and the removed bytes. record either grows the last Step while the
 * same kind of edit runs on, or adds a new one. A Step stores the bytes it would put back, and
 * turn swaps them with the text, so one Step serves both undo and redo; a moved selection is
 * instead a rotation of a byte span. trim bounds the history's bytes by the largest size the text
 * has reached.
 */
#include "platform/skin/edit_text.h"

#include <cstring>

#include "platform/skin/gbk_characters.h"

namespace skin {
namespace {

// `text` up to its first zero byte.
std::string_view up_to_zero(std::string_view text) { return text.substr(0, text.find('\0')); }

// Turns each CR LF and each CR from `from` to `to` of `text` into one LF, in
// place; returns where the changed range now ends.
std::size_t feed_lines(Text& text, std::size_t from, std::size_t to) {
  // Only the span from the first CR on is rewritten; a range with no CR is left as it is.
  const void* first_cr = std::memchr(text.data() + from, '\r', to - from);
  if (first_cr == nullptr) return to;
  const auto end = text.begin() + static_cast<std::ptrdiff_t>(to);
  auto out = text.begin() + (static_cast<const char*>(first_cr) - text.data());
  // out never passes in, so bytes move down in place: a CR LF b CR c becomes a LF b LF c, two
  // bytes shorter.
  for (auto in = out; in != end; ++in) {
    if (*in != '\r') {
      *out++ = *in;
      continue;
    }
    *out++ = '\n';
    if (in + 1 != end && in[1] == '\n') ++in;
  }
  const std::size_t fed_end = static_cast<std::size_t>(out - text.begin());
  // Only the bytes the rewrite freed are erased, so the text after `to` shifts down to meet the
  // rewritten range.
  text.erase(fed_end, to - fed_end);
  return fed_end;
}

}  // namespace

Text EditText::with_crlf() const {
  Text crlf;
  // Each LF grows by one byte on output, so this reserve is exact.
  crlf.reserve(text_.size() +
               static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')));
  for (std::size_t at = 0; at < text_.size();) {
    const std::size_t lf = std::min(text_.find('\n', at), text_.size());
    crlf.append(text_, at, lf - at);
    if (lf == text_.size()) break;
    crlf += "\r\n";
    at = lf + 1;
  }
  return crlf;
}

std::size_t EditText::next(std::size_t at) const {
  return at < text_.size() ? character_end(text_, at) : at;
}

std::size_t EditText::previous(std::size_t at) const {
  return at > 0 ? character_start(text_, at - 1) : 0;
}

std::size_t EditText::line_start(std::size_t at) const {
  // Searches the bytes before `at` backwards for an LF; the line starts just after it, or at 0
  // when there is none.
  const void* found = at > 0 ? memrchr(text_.data(), '\n', at) : nullptr;
  return found ? static_cast<const char*>(found) - text_.data() + 1 : 0;
}

std::size_t EditText::line_end(std::size_t at) const {
  return std::min(text_.find('\n', at), text_.size());
}

std::size_t EditText::stepped(std::size_t at, int count) const {
  // Both loops stop at an end of the text, so a count past it clamps there.
  for (; count > 0 && at < text_.size(); --count) at = next(at);
  for (; count < 0 && at > 0; ++count) at = previous(at);
  return at;
}

void EditText::assign(std::string_view text) {
  // Cut at the first zero byte, as replace cuts what it inserts.
  text_ = up_to_zero(text);
  feed_lines(text_, 0, text_.size());
  caret_ = anchor_ = 0;
  // A new text starts with an empty history, and the history's bound is measured afresh from this
  // text's size.
  steps_.clear();
  done_ = 0;
  run_ = Edit::single;
  history_bytes_ = 0;
  largest_text_ = text_.size();
}

EditText::Change EditText::insert(int position, std::string_view text) {
  // Characters of with_crlf(): a line break counts two, and a position
  // between its CR and LF lies after it.
  std::size_t at = text_.size();
  if (position >= 0) {
    std::size_t counted = 0;
    for (std::size_t byte = 0; byte < text_.size(); byte = next(byte)) {
      if (counted >= static_cast<std::size_t>(position)) {
        at = byte;
        break;
      }
      // For the text a LF b, position 2 counts a as 1 and the break as 2, so the loop reaches 3 at
      // byte 2 and inserts before b.
      counted += text_[byte] == '\n' ? 2 : 1;
    }
  }
  const Change change = replace(at, 0, text, Edit::single);
  for (std::size_t* end : {&caret_, &anchor_}) {
    // Only ends strictly after `at` shift, so a caret exactly at the insertion point stays before
    // the inserted text.
    if (*end > at) *end += change.inserted;
    *end = snapped(*end);
  }
  return change;
}

EditText::Change EditText::replace_selection(std::string_view text, Edit kind) {
  const std::size_t start = selection_start();
  const Change change = replace(start, selection_end() - start, text, kind);
  // The caret lands after what was put in, measured after line breaks were fed.
  caret_ = anchor_ = snapped(start + change.inserted);
  return change;
}

EditText::Change EditText::erase(std::size_t from, std::size_t to, Edit kind) {
  const Change change = replace(from, to - from, {}, kind);
  caret_ = anchor_ = snapped(from);
  return change;
}

EditText::Change EditText::move_selection(std::size_t at) {
  at = snapped(at);
  const std::size_t start = selection_start();
  const std::size_t end = selection_end();
  // An empty selection, or a drop inside the selection or on its edges, changes nothing, and the
  // Change is empty at the drop point.
  if (start == end || (at >= start && at <= end)) return {at, 0, 0};
  Step step;
  // The step spans from the earlier of drop and selection to the later end. Moving BC of ABCDEF to
  // 5 spans BCDE (4 bytes, 2 of them moved, moved_first true), and turn rotates it to DEBC, giving
  // ADEBCF.
  step.at = std::min(at, start);
  step.in = std::max(at, end) - step.at;
  step.moved = end - start;
  // Laid out as it is before the move, then turned round into the move.
  step.moved_first = at > end;
  // add records the Step first, and turn then applies it as an undo or redo would.
  const Change change = turn(add(std::move(step)));
  run_ = Edit::single;
  trim();
  return change;
}

void EditText::move_caret(std::size_t at, bool select) {
  caret_ = snapped(at);
  if (!select) anchor_ = caret_;
}

std::optional<EditText::Change> EditText::undo() {
  if (!can_undo()) return std::nullopt;
  // Undo and redo end a run of typing or erasing, so the next key starts a new step.
  run_ = Edit::single;
  const Change change = turn(steps_[--done_]);
  trim();
  return change;
}

std::optional<EditText::Change> EditText::redo() {
  if (!can_redo()) return std::nullopt;
  run_ = Edit::single;
  const Change change = turn(steps_[done_++]);
  trim();
  return change;
}

EditText::Change EditText::replace(std::size_t at, std::size_t removed, std::string_view text,
                                   Edit kind) {
  text = up_to_zero(text);
  // Copied before the replace, as the bytes the Step puts back on undo.
  Text removed_bytes = text_.substr(at, removed);
  text_.replace(at, removed, text);
  // inserted is measured after line breaks are fed, so a pasted CR LF counts as one byte.
  const Change change{at, removed, feed_lines(text_, at, at + text.size()) - at};
  // A replace that removes and inserts nothing leaves both the history and the running edit kind
  // as they were.
  if (change.removed > 0 || change.inserted > 0) record(change, std::move(removed_bytes), kind);
  return change;
}

void EditText::record(const Change& change, Text removed, Edit kind) {
  if (joins(change, kind)) {
    Step& last = steps_.back();
    history_bytes_ += removed.size();
    // Backspace erases just before the last step, so its bytes go in front and the step's start
    // moves back; typing and Delete add theirs at the end.
    if (kind == Edit::erase_backward) {
      last.at = change.at;
      last.out.insert(0, removed);
    } else {
      last.out += removed;
    }
    last.in += change.inserted;
  } else {
    add({change.at, change.inserted, std::move(removed)});
  }
  run_ = kind;
  trim();
}

bool EditText::joins(const Change& change, Edit kind) const {
  // run_ is single whenever the last step is not the last edit.
  if (kind != run_ || done_ == 0) return false;
  const Step& last = steps_.back();
  switch (kind) {
    case Edit::typing:
      // Typing joins when it goes on right after the bytes the last step put in: a step at 10 that
      // put in 3 bytes takes the next key at 13.
      return change.removed == 0 && change.at == last.at + last.in;
    case Edit::erase_backward:
      // Backspace joins when the erased bytes end where the last step begins.
      return change.inserted == 0 && change.at + change.removed == last.at;
    case Edit::erase_forward:
      // Only after a step that put nothing in: the erased bytes then follow
      // those it removed.
      return change.inserted == 0 && change.at == last.at && last.in == 0;
    case Edit::single:
      break;
  }
  return false;
}

EditText::Step& EditText::add(Step step) {
  // Adding a step first drops every step that redo could still replay, with their weight.
  for (; done_ < steps_.size(); steps_.pop_back()) history_bytes_ -= weight(steps_.back());
  history_bytes_ += weight(step);
  ++done_;
  return steps_.emplace_back(std::move(step));
}

EditText::Change EditText::turn(Step& step) {
  // A rotation puts back as many bytes as it takes; a plain step takes its `in` bytes and puts
  // back its stored `out` bytes.
  const Change change{step.at, step.in, step.moved > 0 ? step.in : step.out.size()};
  if (step.moved > 0) {
    const auto first = text_.begin() + static_cast<std::ptrdiff_t>(step.at);
    const auto last = first + static_cast<std::ptrdiff_t>(step.in);
    const auto moved = static_cast<std::ptrdiff_t>(step.moved);
    std::rotate(first, step.moved_first ? first + moved : last - moved, last);
    step.moved_first = !step.moved_first;
    // After a move the caret ends after the moved text in its new place; after undoing the move it
    // ends after the restored selection.
    caret_ = step.at + (step.moved_first ? step.moved : step.in);
  } else {
    Text taken = text_.substr(step.at, step.in);
    text_.replace(step.at, step.in, step.out);
    history_bytes_ = history_bytes_ - step.out.size() + taken.size();
    // The taken bytes become out and the new length becomes in, so turning the same step again
    // reverses it.
    step.in = step.out.size();
    step.out = std::move(taken);
    caret_ = step.at + step.in;
  }
  caret_ = anchor_ = snapped(caret_);
  return change;
}

// Counts a step's fixed size and the bytes it stores; a moved selection stores none.
std::size_t EditText::weight(const Step& step) { return sizeof(Step) + step.out.size(); }

void EditText::trim() {
  largest_text_ = std::max(largest_text_, text_.size());
  // A text that has reached 100000 bytes allows 2 * 100000 + 1048576 = 1248576 history bytes.
  const std::size_t bound = 2 * largest_text_ + (std::size_t{1} << 20);
  while (history_bytes_ > bound && !steps_.empty()) {
    // The oldest undo steps go first; redo steps are dropped, from the furthest, only when no step
    // is done.
    if (done_ > 0) {
      history_bytes_ -= weight(steps_.front());
      steps_.pop_front();
      --done_;
    } else {
      history_bytes_ -= weight(steps_.back());
      steps_.pop_back();
    }
  }
}

std::size_t EditText::snapped(std::size_t at) const {
  // A position inside a two-byte character moves back to its first byte; any position at or past
  // the end becomes the end.
  return at < text_.size() ? character_start(text_, at) : text_.size();
}

}  // namespace skin
