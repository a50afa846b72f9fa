// The lines of an edit box's text as they are drawn: the first few thousand
// characters of each line laid out in rows of the box's width. A line is laid
// out once and kept until a change touches it, and every question of where
// things stand (caret, rows, words, pages, hits) is answered from its layout.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <compare>
#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/skin/edit_text.h"

namespace skin {

class EditLayout {
 public:
  // One line of the text as it is drawn.
  struct Line {
    std::size_t start = 0;  // where the line begins in the text
    std::size_t end = 0;    // its line break, or the text's end
    // Where each laid-out character begins, counted from the line's start,
    // then where the last one ends.
    std::vector<std::size_t> offsets;
    QTextLayout layout;

    int rows() const { return layout.lineCount(); }
    // The laid-out character that text position `at` falls on.
    int index_of(std::size_t at) const;
    // Where laid-out character `index` begins in the text.
    std::size_t position(int index) const { return start + offsets[index]; }
  };
  // A row of the text: a line by its start, and a row of that line.
  struct Row {
    std::size_t line;
    int row;
    auto operator<=>(const Row&) const = default;
  };

  EditLayout(const EditText& text, const QFont& font);

  int row_height() const { return row_height_; }
  // Lays the lines out anew when `width` is not the width they have.
  void set_width(int width);
  // What an input method composes, shown before the caret.
  void set_preedit(const QString& preedit);
  const QString& preedit() const { return preedit_; }
  // Drops the lines `change` touched; those after it move along.
  void changed(const EditText::Change& change);

  std::shared_ptr<const Line> line(std::size_t start) const;

  Row row_of(std::size_t at) const;
  // Moves `row` by up to `count` rows, down for a positive count and up for a
  // negative one; returns how many it moved, likewise signed.
  int step(Row& row, int count) const;
  // The text position nearest to `x` in `row`.
  std::size_t position_in_row(Row row, qreal x) const;
  qreal x_of(std::size_t at) const;
  // Where the row that holds `at` begins and ends, as Home and End go: the
  // end of a row that wraps at a space stays before that space.
  std::size_t row_start(std::size_t at) const;
  std::size_t row_end(std::size_t at) const;

  // Word moves and the word under a position, by Qt's word boundaries on the
  // laid-out text; a line's end and the next line's start are a word apart.
  std::size_t next_word(std::size_t at) const;
  std::size_t previous_word(std::size_t at) const;
  // The word that holds `at`, or the one before when `at` is in the spaces
  // after it; empty at the end of a line that ends in a space.
  std::pair<std::size_t, std::size_t> word_at(std::size_t at) const;

 private:
  std::shared_ptr<Line> lay_out(std::size_t start) const;

  const EditText& text_;
  QFont font_;
  int row_height_;
  int width_ = 0;
  QString preedit_;
  mutable std::map<std::size_t, std::shared_ptr<Line>> lines_;
};

}  // namespace skin
