// The system's text and byte-array operations over GBK bytes: scans step
// over two-byte characters, cuts by count do not.
#include "web/text.h"

#include <algorithm>
#include <climits>

#include "base/ascii.h"
#include "web/scanning.h"
#include "web/search.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A length as the system counts it: lengths beyond INT_MAX stay at INT_MAX.
int saturated_length(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

// The number of bytes of the space that begins at `pos`, 0 when none does.
std::size_t space_size(std::string_view text, std::size_t pos) {
  if (text[pos] == ' ') return 1;
  return text.substr(pos, 2) == "\xA1\xA1" ? 2 : 0;  // 　 (full-width space)
}

}  // namespace

int text_length(std::string_view text) { return saturated_length(text.size()); }

Text text_left(std::string_view text, int count) {
  return count <= 0 ? Text() : Text(text.substr(0, count));
}

Text text_right(std::string_view text, int count) {
  if (count <= 0) return Text();
  return Text(text.substr(text.size() - std::min<std::size_t>(count, text.size())));
}

Text text_mid(std::string_view text, int start, int count) {
  if (start < 1 || static_cast<std::size_t>(start) > text.size() || count <= 0) return Text();
  return Text(text.substr(start - 1, count));
}

Text to_lower_case(std::string_view text) {
  Text out(text);
  for (std::size_t i = 0; i < out.size(); i += character_size(out, i)) out[i] = ascii_lower(out[i]);
  return out;
}

Text trim_spaces(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && space_size(text, begin)) begin += space_size(text, begin);
  std::size_t end = begin;  // just after the last character that is not a space
  for (std::size_t i = begin; i < text.size();) {
    if (const std::size_t space = space_size(text, i)) {
      i += space;
    } else if (is_lead(text[i]) && i + 1 == text.size()) {
      end = i;  // a lone lead byte is cut off, and the spaces before it stay
      break;
    } else {
      i += character_size(text, i);
      end = i;
    }
  }
  return Text(text.substr(begin, end - begin));
}

Text remove_all_spaces(std::string_view text) {
  Text out;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t space = space_size(text, i)) {
      i += space;
      continue;
    }
    if (is_lead(text[i]) && i + 1 == text.size()) break;
    out.append(text.substr(i, character_size(text, i)));
    i += character_size(text, i);
  }
  return out;
}

Text replace_text(std::string_view text, std::string_view old_text, std::string_view new_text,
                  int start, std::optional<int> count, bool case_sensitive) {
  std::size_t at = start_offset(start);
  const int limit = count.value_or(-1);  // negative: no limit
  if (text.empty() || old_text.empty() || at >= text.size() || limit == 0) return Text(text);
  std::size_t replacements_left = limit < 0 ? npos : static_cast<std::size_t>(limit);
  Text out(text.substr(0, at));
  for (; replacements_left != 0; --replacements_left) {
    const std::size_t found = find_character_match(text, at, old_text, !case_sensitive);
    if (found == npos) {
      // The scan ran to the end; a one-byte old text lets it meet a lone lead
      // byte there, which it leaves out.
      const std::size_t last = text.size() - 1;
      if (old_text.size() == 1 && at <= last && is_lead(text[last]) &&
          starts_character(text, at, last)) {
        text.remove_suffix(1);
      }
      break;
    }
    out.append(text.substr(at, found - at)).append(new_text);
    at = found + old_text.size();
  }
  return out.append(text.substr(at));
}

TextList split_text(std::string_view text, std::string_view separator, std::optional<int> maximum) {
  const std::size_t limit = maximum ? std::max(*maximum, 0) : npos;
  TextList items;
  if (text.empty() || limit == 0) return items;
  if (separator.empty()) return {Text(text)};
  std::size_t at = 0;
  for (std::size_t found; (found = find_character_match(text, at, separator, false)) != npos;) {
    items.emplace_back(text.substr(at, found - at));
    at = found + separator.size();
    if (items.size() == limit) return items;
  }
  if (at < text.size()) items.emplace_back(text.substr(at));
  return items;
}

Text blank_text(int count) { return count <= 0 ? Text() : Text(count, ' '); }

Bytes text_to_bytes(std::string_view text) { return Bytes(std::string(text)); }

Bytes blank_bytes(int count) { return count <= 0 ? Bytes() : Bytes(std::string(count, '\0')); }

Bytes bytes_left(const Bytes& bytes, int count) {
  return count <= 0 ? Bytes() : Bytes(std::string(bytes.view().substr(0, count)));
}

int bytes_length(const Bytes& bytes) { return saturated_length(bytes.size()); }

Text to_text(std::string_view text) { return Text(text); }

Text to_text(const Bytes& bytes) {
  const std::string_view view = bytes.view();
  return Text(view.substr(0, view.find('\0')));
}

Text to_text(Bytes&& bytes) {
  std::string text = std::move(bytes).release();
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}
