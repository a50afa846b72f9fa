/*
 * Lays out and caches the lines of an EditText for drawing. lay_out turns one line's GBK bytes
 * into at most shown_characters shown characters, plus an ellipsis standing for the rest, and
 * records one byte offset per character; it then wraps them in a QTextLayout at the set width.
 * line() hands out laid-out lines from a map keyed by line start, and set_width, set_preedit and
 * changed drop lines from that map. Every other query (rows, x, row ends, words) maps a byte
 * position to a shown index through offsets, asks QTextLayout, and maps the answer back to bytes.
 * While an input method composes, the line holding the caret is laid out on each call and not
 * kept.
 */
#include "platform/skin/edit_layout.h"

#include <QTextLine>
#include <QtMath>
#include <algorithm>

#include "platform/skin/gbk_characters.h"

namespace skin {
namespace {

// Laid out of one line at most: far more than any link or file name, and
// few enough to lay out in a few milliseconds.
constexpr int shown_characters = 4096;
// Lines kept laid out: a few boxes' worth, so that paging through a text
// never lays a shown line out twice.
constexpr std::size_t kept_lines = 256;

// The height QTextLayout gives a row of text in `font`.
int height_of_row(const QFont& font) {
  // A single space stands for every row, since rows are later placed at multiples of this height
  // whatever their own glyphs need.
  QTextLayout probe(QStringLiteral(" "), font);
  probe.beginLayout();
  const QTextLine row = probe.createLine();
  probe.endLayout();
  return qCeil(row.height());
}

}  // namespace

// Takes the last offset not above the position. With offsets {0, 2, 3}, a position 2 bytes in
// gives index 1, and one 3 bytes in (the line's end) gives index 2. A position inside a two-byte
// character falls on that character.
int EditLayout::Line::index_of(std::size_t at) const {
  return static_cast<int>(std::upper_bound(offsets.begin(), offsets.end(), at - start) -
                          offsets.begin()) -
         1;
}

EditLayout::EditLayout(const EditText& text, const QFont& font)
    : text_(text), font_(font), row_height_(height_of_row(font)) {}

void EditLayout::set_width(int width) {
  if (width == width_) return;
  width_ = width;
  // A new width rewraps every line, so all kept layouts are dropped and laid out again as they are
  // asked for.
  lines_.clear();
}

void EditLayout::set_preedit(const QString& preedit) {
  preedit_ = preedit;
  // The caret's line shows it: laid out afresh while it is composed.
  lines_.erase(text_.line_start(text_.caret()));
}

void EditLayout::changed(const EditText::Change& change) {
  const std::size_t changed_end = change.at + change.removed;
  for (auto kept = lines_.begin(); kept != lines_.end();) {
    Line& line = *kept->second;
    // A line ending before the change keeps its layout. A line whose end equals change.at is taken
    // out too, since text added at its end joins it.
    if (line.end < change.at) {
      ++kept;
      continue;
    }
    // The line is taken out either way: it goes back only under a shifted key, and otherwise its
    // layout is dropped.
    auto node = lines_.extract(kept++);
    // A line after the change, its line break before it untouched, is the
    // same line further on.
    if (line.start > changed_end) {
      // start exceeds changed_end, which is at least removed, so the subtraction cannot wrap.
      line.start = line.start - change.removed + change.inserted;
      line.end = line.end - change.removed + change.inserted;
      node.key() = line.start;
      lines_.insert(std::move(node));
    }
  }
}

std::shared_ptr<EditLayout::Line> EditLayout::lay_out(std::size_t start) const {
  const std::string_view bytes = text_.bytes();
  auto line = std::make_shared<Line>();
  line->start = start;
  line->end = text_.line_end(start);
  QString shown;
  std::size_t at = start;
  // The cap is on the length of the shown string, not on bytes, so a line of two-byte characters
  // still shows thousands of characters.
  while (at < line->end && shown.size() < shown_characters) {
    line->offsets.push_back(at - start);
    const std::size_t end = character_end(bytes, at);
    shown += shown_character(bytes.substr(at, end - at));
    at = end;
  }
  // offsets ends up one entry longer than the characters it counts, so index_of and position also
  // work at the end of what is shown.
  line->offsets.push_back(at - start);
  if (at < line->end) {
    shown += QChar(0x2026);  // …: the rest of the line is not shown
    // The ellipsis spans from the last shown character's end to the line break, so an index after
    // it maps to the line's end.
    line->offsets.push_back(line->end - start);
  }
  QList<QTextLayout::FormatRange> preedit;
  const std::size_t caret = text_.caret();
  if (!preedit_.isEmpty() && caret >= line->start && caret <= line->end) {
    // Underlined before the caret, each of its characters standing where
    // the caret stands in the text.
    const int index = line->index_of(caret);
    shown.insert(index, preedit_);
    // Each composed character copies the caret's offset, so every index inside the composed text
    // maps back to the caret's byte and offsets stays as long as the shown string.
    line->offsets.insert(line->offsets.begin() + index, preedit_.size(), line->offsets[index]);
    preedit.append({index, static_cast<int>(preedit_.size()), {}});
    preedit.back().format.setFontUnderline(true);
  }

  QTextLayout& layout = line->layout;
  layout.setText(shown);
  layout.setFont(font_);
  layout.setFormats(preedit);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrapping);
  layout.setCacheEnabled(true);  // no shaping again at each caret blink
  layout.beginLayout();
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    row.setLineWidth(width_);
    // Each row sits at its row number times row_height_, so every row of every line takes the same
    // height.
    row.setPosition(QPointF(0, row.lineNumber() * row_height_));
  }
  layout.endLayout();
  return line;
}

std::shared_ptr<const EditLayout::Line> EditLayout::line(std::size_t start) const {
  if (auto kept = lines_.find(start); kept != lines_.end()) return kept->second;
  std::shared_ptr<Line> line = lay_out(start);
  const std::size_t caret = text_.caret();
  if (!preedit_.isEmpty() && caret >= line->start && caret <= line->end) return line;
  // When the map is full it is emptied whole, not just its oldest line; a caller still holding a
  // line keeps it through its shared_ptr.
  if (lines_.size() >= kept_lines) lines_.clear();
  lines_.emplace(start, line);
  return line;
}

EditLayout::Row EditLayout::row_of(std::size_t at) const {
  const auto line = this->line(text_.line_start(at));
  return {line->start, line->layout.lineForTextPosition(line->index_of(at)).lineNumber()};
}

int EditLayout::step(Row& row, int count) const {
  int moved = 0;
  // Down: from row 0 of a two-row line, a count of 3 goes to its row 1, then to row 0 of the next
  // line (the byte after the break), then to that line's row 1 if it has one. At the text's last
  // row it stops early and returns the shorter count.
  for (; moved < count; ++moved) {
    const auto line = this->line(row.line);
    if (row.row + 1 < line->rows()) {
      ++row.row;
    } else if (line->end < text_.bytes().size()) {
      row = {line->end + 1, 0};
    } else {
      break;
    }
  }
  for (; moved > count; --moved) {
    if (row.row > 0) {
      --row.row;
    } else if (row.line > 0) {
      // row.line - 1 is the previous line's break, so line_start of it finds that line, whose last
      // row is taken.
      const std::size_t start = text_.line_start(row.line - 1);
      row = {start, line(start)->rows() - 1};
    } else {
      break;
    }
  }
  return moved;
}

std::size_t EditLayout::position_in_row(Row row, qreal x) const {
  const auto line = this->line(row.line);
  return line->position(line->layout.lineAt(row.row).xToCursor(x));
}

qreal EditLayout::x_of(std::size_t at) const {
  const auto line = this->line(text_.line_start(at));
  const int index = line->index_of(at);
  return line->layout.lineForTextPosition(index).cursorToX(index);
}

std::size_t EditLayout::row_start(std::size_t at) const {
  const auto line = this->line(text_.line_start(at));
  return line->position(line->layout.lineForTextPosition(line->index_of(at)).textStart());
}

std::size_t EditLayout::row_end(std::size_t at) const {
  const auto line = this->line(text_.line_start(at));
  const QTextLine row = line->layout.lineForTextPosition(line->index_of(at));
  int end = row.textStart() + row.textLength();
  // A wrapped row keeps the space it broke at. Ending before that space keeps End's caret on this
  // row rather than at the next row's start, which is the same index.
  if (row.lineNumber() + 1 < line->rows() && end > row.textStart() &&
      line->layout.text()[end - 1].isSpace()) {
    --end;
  }
  return line->position(end);
}

std::size_t EditLayout::next_word(std::size_t at) const {
  const auto line = this->line(text_.line_start(at));
  // From a line's end, a word move only crosses the line break, one byte, unless the text ends
  // there.
  if (at >= line->end) return at < text_.bytes().size() ? at + 1 : at;
  return line->position(
      line->layout.nextCursorPosition(line->index_of(at), QTextLayout::SkipWords));
}

std::size_t EditLayout::previous_word(std::size_t at) const {
  const std::size_t start = text_.line_start(at);
  // From a line's start, a move back only crosses the previous line break.
  if (at == start) return at > 0 ? at - 1 : 0;
  const auto line = this->line(start);
  return line->position(
      line->layout.previousCursorPosition(line->index_of(at), QTextLayout::SkipWords));
}

std::pair<std::size_t, std::size_t> EditLayout::word_at(std::size_t at) const {
  const auto line = this->line(text_.line_start(at));
  const QString& shown = line->layout.text();
  const int length = static_cast<int>(shown.size());
  const auto separates = [&shown](int index) {
    return shown[index].isSpace() ||
           QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(shown[index]);
  };
  int start = line->index_of(at);
  // At the end of a line whose last character separates words, no word is under `at`, so the pair
  // is empty.
  if (start == length && start > 0 && separates(start - 1)) return {at, at};
  // Searching back from one past `at` finds the start of the word that `at` begins, not of the
  // word before it.
  if (start > 0) {
    start =
        line->layout.previousCursorPosition(std::min(start + 1, length), QTextLayout::SkipWords);
  }
  // A word's end: where the next word move lands, less the spaces it skips.
  int end = line->layout.nextCursorPosition(start, QTextLayout::SkipWords);
  while (end > start && shown[end - 1].isSpace()) --end;
  return {line->position(start), line->position(end)};
}

}  // namespace skin
