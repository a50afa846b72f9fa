#include "platform/skin/text_style.h"

#include <QImage>
#include <QPainter>

namespace skin {
namespace {

// The glyphs filled with the glow colour into a picture `glow_size` times
// smaller, then stretched back over the text's place: the stretching blurs
// them into a halo.
void draw_glow(QPainter& painter, const QRect& rect, int flags, const QString& text,
               const TextStyle& style) {
  const int reduction = style.glow_size;
  QImage glow((rect.width() + reduction - 1) / reduction,
              (rect.height() + reduction - 1) / reduction, QImage::Format_ARGB32_Premultiplied);
  glow.fill(Qt::transparent);
  QPainter glow_painter(&glow);
  glow_painter.setRenderHint(QPainter::Antialiasing);
  glow_painter.scale(1.0 / reduction, 1.0 / reduction);
  glow_painter.setFont(style.font);
  glow_painter.setPen(style.glow_colour);
  glow_painter.drawText(QRect(QPoint(0, 0), rect.size()), flags, text);
  glow_painter.end();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(rect.topLeft(), glow.size() * reduction), glow);
}

}  // namespace

void draw_text(QPainter& painter, const QRect& rect, int flags, const QString& text,
               const TextStyle& style) {
  painter.save();
  if (style.glow_size > 0) draw_glow(painter, rect, flags, text, style);
  painter.setFont(style.font);
  painter.setPen(style.colour);
  painter.drawText(rect, flags, text);
  painter.restore();
}

}  // namespace skin
