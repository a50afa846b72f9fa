// Cutting values out of texts by their surroundings.
#include "web/markers.h"

#include <climits>

#include "web/search.h"

namespace {

// `marker` with every "#引号" written as the double quote it stands for.
Text with_quotes(std::string_view marker) {
  return replace_text(marker, "#\xD2\xFD\xBA\xC5", "\"", 0, std::nullopt, true);  // #引号
}

}  // namespace

Text text_between(std::string_view text, std::string_view start_marker, std::string_view end_marker,
                  int start_position, bool case_sensitive) {
  const Text start = with_quotes(start_marker);
  const Text end = with_quotes(end_marker);
  int from = find_text(text, start, start_position, !case_sensitive);
  // Just after the start marker; not found either when that position does not fit.
  if (from != -1) from = from <= INT_MAX - text_length(start) ? from + text_length(start) : -1;
  const int to = find_text(text, end, from, !case_sensitive);
  if (from == -1 || to == -1) return Text();
  return text_mid(text, from, to - from);
}

Text value_after_colon(std::string_view text) {
  const int colon = find_text(text, ":");
  const Text value = colon == -1 ? Text() : text_right(text, text_length(text) - colon);
  return trim_spaces(value);
}
