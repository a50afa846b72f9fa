// EditboxEx: a multi-line edit box. Its text reads and writes with CR LF line
// ends, and Enter starts a new line at the caret.
#pragma once

#include <QPlainTextEdit>

#include "platform/skin/text_style.h"

namespace skin {

class EditBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  // `selection` is the colour behind selected text.
  EditBox(const TextStyle& style, const QColor& selection, QWidget* parent);

  // The whole text, each line break as CR LF.
  QString text() const;
  // Replaces the whole text; CR LF, CR or LF each break the line.
  void set_text(const QString& text);
  // Inserts `text` at character `position` of text(); -1 or a position past
  // its end appends it.
  void insert_text(int position, const QString& text);
};

}  // namespace skin
