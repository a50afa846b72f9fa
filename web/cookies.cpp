// Merging a reply's cookies into the caller's, and the item-list routines the
// merge is built from.
#include "web/cookies.h"

#include "web/search.h"

Text merge_cookies(Text& cookies, Text& new_cookies) {
  cookies = remove_all_spaces(cookies);
  new_cookies = remove_all_spaces(new_cookies);
  const TextList old_items = split_text(cookies, ";");
  TextList merged = split_text(new_cookies, ";");
  // An old item stays only when neither the reply nor an earlier old item
  // already names its cookie.
  for (const Text& item : old_items) {
    if (!cookie_listed(merged, cookie_name(item))) merged.push_back(item);
  }
  Text joined;
  for (const Text& item : merged) {
    if (text_right(item, 8) != "=deleted") joined += item + "; ";
  }
  cookies = remove_duplicate_items(text_left(joined, text_length(joined) - 2), "; ");
  return cookies;
}

Text cookie_name(std::string_view item) {
  const int equals = find_text(item, "=");
  return trim_spaces(equals == -1 ? Text(item) : text_left(item, equals - 1));
}

bool cookie_listed(const TextList& list, std::string_view name) {
  for (const Text& item : list) {
    if (cookie_name(item) == name) return true;
  }
  return false;
}

Text remove_duplicate_items(std::string_view text, std::string_view separator) {
  TextList met;
  Text joined;
  for (const Text& piece : split_text(text, separator)) {
    if (index_of_item(met, piece) != -1) continue;
    met.push_back(piece);
    joined.append(piece).append(separator);
  }
  return text_left(joined, text_length(joined) - text_length(separator));
}

int index_of_item(const TextList& list, std::string_view item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == item) return static_cast<int>(i) + 1;
  }
  return -1;
}
