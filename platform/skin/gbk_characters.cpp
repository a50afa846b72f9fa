/*
 * Splits GBK bytes into characters by the lead and trail byte ranges, and turns only the
 * characters a control shows into Unicode, one at a time. character_end steps forward.
 * character_start backs up and then recounts forward with character_end. shown_text walks
 * character_end and shown_character until it has enough characters.
 */
#include "platform/skin/gbk_characters.h"

#include <limits>

#include "platform/skin/gbk.h"

namespace skin {
namespace {

bool is_lead_byte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x81 && value <= 0xFE;
}

bool is_trail_byte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x40 && value <= 0xFE && value != 0x7F;
}

}  // namespace

std::size_t character_end(std::string_view text, std::size_t at) {
  const bool pair = is_lead_byte(text[at]) && at + 1 < text.size() && is_trail_byte(text[at + 1]);
  return at + (pair ? 2 : 1);
}

std::size_t character_start(std::string_view text, std::size_t at) {
  // A byte outside 0x81-0xFE ends a character, whether it stands alone or is
  // a trail byte, so characters are counted afresh after the last such byte.
  std::size_t start = at;
  while (start > 0 && is_lead_byte(text[start - 1])) --start;
  for (;;) {
    const std::size_t end = character_end(text, start);
    if (end > at) return start;
    start = end;
  }
}

QChar shown_character(std::string_view character) {
  const auto first = static_cast<unsigned char>(character[0]);
  // Bytes below 0x80 need no converter.
  if (first < 0x80) return QChar(first);
  const QString converted = from_gbk(character);
  // Any result other than exactly one UTF-16 unit shows as U+FFFD, so each character adds exactly
  // one QChar.
  return converted.size() == 1 ? converted[0] : QChar(QChar::ReplacementCharacter);
}

QString shown_text(std::string_view text, qsizetype count, std::size_t& end) {
  QString shown;
  // Example: "a", B0 A1, "b" with `count` 2 gives two QChars and sets `end` to 3. A `count` of 0
  // or less gives "" and `end` 0.
  for (end = 0; end < text.size() && shown.size() < count;) {
    const std::size_t next = character_end(text, end);
    shown += shown_character(text.substr(end, next - end));
    end = next;
  }
  return shown;
}

QString shown_text(std::string_view text) {
  std::size_t end = 0;
  return shown_text(text, std::numeric_limits<qsizetype>::max(), end);
}

}  // namespace skin
