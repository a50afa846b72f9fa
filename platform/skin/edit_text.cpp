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
  const void* first_cr = std::memchr(text.data() + from, '\r', to - from);
  if (first_cr == nullptr) return to;
  const auto end = text.begin() + static_cast<std::ptrdiff_t>(to);
  auto out = text.begin() + (static_cast<const char*>(first_cr) - text.data());
  for (auto in = out; in != end; ++in) {
    if (*in != '\r') {
      *out++ = *in;
      continue;
    }
    *out++ = '\n';
    if (in + 1 != end && in[1] == '\n') ++in;
  }
  const std::size_t fed_end = static_cast<std::size_t>(out - text.begin());
  text.erase(fed_end, to - fed_end);
  return fed_end;
}

}  // namespace

Text EditText::with_crlf() const {
  Text crlf;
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
  const void* found = at > 0 ? memrchr(text_.data(), '\n', at) : nullptr;
  return found ? static_cast<const char*>(found) - text_.data() + 1 : 0;
}

std::size_t EditText::line_end(std::size_t at) const {
  return std::min(text_.find('\n', at), text_.size());
}

std::size_t EditText::stepped(std::size_t at, int count) const {
  for (; count > 0 && at < text_.size(); --count) at = next(at);
  for (; count < 0 && at > 0; ++count) at = previous(at);
  return at;
}

void EditText::assign(std::string_view text) {
  text_ = up_to_zero(text);
  feed_lines(text_, 0, text_.size());
  caret_ = anchor_ = 0;
}

std::size_t EditText::insert(int position, std::string_view text) {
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
      counted += text_[byte] == '\n' ? 2 : 1;
    }
  }
  const std::size_t inserted = put(at, 0, text) - at;
  for (std::size_t* end : {&caret_, &anchor_}) {
    if (*end > at) *end += inserted;
    *end = snapped(*end);
  }
  return at;
}

void EditText::replace_selection(std::string_view text) {
  const std::size_t start = selection_start();
  caret_ = anchor_ = snapped(put(start, selection_end() - start, text));
}

void EditText::erase(std::size_t from, std::size_t to) {
  text_.erase(from, to - from);
  caret_ = anchor_ = snapped(from);
}

void EditText::move_caret(std::size_t at, bool select) {
  caret_ = snapped(at);
  if (!select) anchor_ = caret_;
}

std::size_t EditText::put(std::size_t at, std::size_t replaced, std::string_view text) {
  text = up_to_zero(text);
  text_.replace(at, replaced, text);
  return feed_lines(text_, at, at + text.size());
}

std::size_t EditText::snapped(std::size_t at) const {
  return at < text_.size() ? character_start(text_, at) : text_.size();
}

}  // namespace skin
