// The characters of a GBK text as the kit's controls step over them, and the
// few of them that a control draws turned into Unicode one by one, so that a
// long text is never converted whole to be shown.
#pragma once

#include <QChar>
#include <QString>
#include <cstddef>
#include <string_view>

namespace skin {

// Where the character that begins at `at` ends: two bytes on for a lead byte
// (0x81-0xFE) followed by a trail byte (0x40-0xFE but 0x7F), else one. A line
// break or any byte below 0x40 is therefore always a character of its own.
std::size_t character_end(std::string_view text, std::size_t at);

// The start of the character that holds the byte at `at`.
std::size_t character_start(std::string_view text, std::size_t at);

// The character that `text` holds (one as character_end delimits it) as it is
// shown: U+FFFD when GBK has no such character.
QChar shown_character(std::string_view character);

// The first `count` characters of `text` (all, when it has fewer), each as
// shown_character shows it; `end` receives where they end in `text`.
QString shown_text(std::string_view text, qsizetype count, std::size_t& end);
// Every character of `text` so, so that a position counts the same
// characters in both.
QString shown_text(std::string_view text);

}  // namespace skin
