/*
 * Paints the panel in three passes. The fill goes inside the border, then the border stroke is
 * drawn with the straight stretch of its top edge clipped out, and last that stretch is drawn as a
 * dashed line.
 */
#include "platform/skin/panel.h"

#include <QPainter>

namespace skin {

Panel::Panel(const PanelLook& look, QWidget* parent) : QWidget(parent), look_(look) {}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int width = look_.border_width;
  const int radius = look_.corner_radius;
  const qreal middle = width / 2.0;  // strokes run along the middle of the border

  painter.setPen(Qt::NoPen);
  painter.setBrush(look_.fill);
  // The fill is inset by the border width and its radius shrunk to match: radius 10 and width 2
  // give a rect inset by 2 with radius 8.
  painter.drawRoundedRect(rect().adjusted(width, width, -width, -width), radius - width,
                          radius - width);

  // The straight part of the top edge, between the two corner arcs.
  const QRect top_edge(radius, 0, this->width() - 2 * radius, width);
  painter.save();
  // The solid stroke skips the top stretch and leaves it to the dashed pen.
  painter.setClipRegion(QRegion(rect()).subtracted(top_edge));
  painter.setPen(QPen(look_.border, width));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(middle, middle, -middle, -middle),
                          radius - middle, radius - middle);
  // Restoring drops the clip, which would otherwise hide the dashes too.
  painter.restore();

  QPen dashed(look_.border, width, Qt::CustomDashLine, Qt::FlatCap);
  // Qt measures dash patterns in pen widths: dash 6 and gap 4 at width 2 become 3 and 2.
  dashed.setDashPattern({qreal(look_.dash) / width, qreal(look_.gap) / width});
  painter.setPen(dashed);
  // right() is left + width - 1, so the +1 ends the line at x = width - radius.
  painter.drawLine(QPointF(top_edge.left(), middle), QPointF(top_edge.right() + 1, middle));
}

}  // namespace skin
