#include "platform/skin/edit_box.h"

#include <QTextCursor>

namespace skin {
namespace {

// Qt keeps one character per line break where the text has two (CR LF).
QString qt_line_breaks(const QString& text) {
  QString converted = text;
  return converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

EditBox::EditBox(const TextStyle& style, const QColor& selection, QWidget* parent)
    : QPlainTextEdit(parent) {
  setFont(style.font);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QColor(255, 255, 255, 235));
  colours.setColor(QPalette::WindowText, QColor(128, 128, 128, 200));  // the frame
  colours.setColor(QPalette::Text, style.colour);
  colours.setColor(QPalette::Highlight, selection);
  colours.setColor(QPalette::HighlightedText, style.colour);
  setPalette(colours);
}

QString EditBox::text() const {
  return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void EditBox::set_text(const QString& text) { setPlainText(qt_line_breaks(text)); }

void EditBox::insert_text(int position, const QString& text) {
  QTextCursor cursor(document());
  const QString current = this->text();
  if (position < 0 || position >= current.size()) {
    cursor.movePosition(QTextCursor::End);
  } else {
    cursor.setPosition(position - current.left(position).count(QStringLiteral("\r\n")));
  }
  cursor.insertText(qt_line_breaks(text));
}

}  // namespace skin
