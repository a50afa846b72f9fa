/*
 * Paints a rounded button with three nested rings in one of four colour looks, picked from the
 * widget's state on each paint, and centres its caption on top. The enter and leave handlers ask
 * for a repaint, so the pointer-over look appears and goes as the pointer crosses the button.
 */
#include "platform/skin/button.h"

#include <QLinearGradient>
#include <QPainter>

namespace skin {

Button::Button(const ButtonLooks& looks, const TextStyle& style, QWidget* parent)
    : QAbstractButton(parent), looks_(looks), style_(style) {
  // Only the mouse presses these buttons, as on the skinned window they
  // stand in for.
  setFocusPolicy(Qt::NoFocus);
}

const ButtonLook& Button::current_look() const {
  // The order sets priority: disabled beats pressed, and pressed beats pointer-over, so a button
  // held down under the pointer shows the pressed look.
  if (!isEnabled()) return looks_[3];
  if (isDown()) return looks_[2];
  if (underMouse()) return looks_[1];
  return looks_[0];
}

void Button::paintEvent(QPaintEvent*) {
  const ButtonLook& look = current_look();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts one-pixel strokes on pixel centres, so antialiasing keeps them
  // sharp. Each ring is one pixel further in: a 20-pixel-high button gives rings 19, 17 and 15
  // pixels high.
  const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QRectF border = outer.adjusted(1, 1, -1, -1);
  const QRectF inner = border.adjusted(1, 1, -1, -1);

  QLinearGradient fill(0, border.top(), 0, border.bottom());
  fill.setColorAt(0, look[0]);
  fill.setColorAt(1, look[1]);
  painter.setPen(look[2]);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(outer, 4, 4);
  painter.setPen(look[3]);
  painter.setBrush(fill);
  painter.drawRoundedRect(border, 3, 3);
  painter.setPen(look[4]);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(inner, 2, 2);

  draw_text(painter, rect(), Qt::AlignCenter | Qt::TextSingleLine, text(), style_);
}

void Button::enterEvent(QEnterEvent* event) {
  update();
  QAbstractButton::enterEvent(event);
}

void Button::leaveEvent(QEvent* event) {
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace skin
