/*
 * Draws a caption in its style. The alignment and wrap flags are joined once in the constructor,
 * and set_text only stores the text and repaints.
 */
#include "platform/skin/label.h"

#include <QPainter>

namespace skin {

Label::Label(const TextStyle& style, Qt::Alignment alignment, bool wrap, QWidget* parent)
    : QWidget(parent),
      style_(style),
      flags_(static_cast<int>(alignment) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine)) {
  // Mouse events go to whatever lies beneath, since a label handles none.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Label::set_text(const QString& text) {
  text_ = text;
  update();
}

void Label::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  draw_text(painter, rect(), flags_, text_, style_);
}

}  // namespace skin
