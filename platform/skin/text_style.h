// How the kit's controls draw their texts: a font with its colour and alpha,
// and for the glow rendering mode a soft halo drawn behind the text.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace skin {

struct TextStyle {
  QFont font;
  QColor colour;      // the text colour, its alpha the font's
  int glow_size = 0;  // 0: no glow; else how many times the halo is reduced
  QColor glow_colour;
};

// Draws `text` into `rect` with Qt `flags`, the halo first when `style` has one.
void draw_text(QPainter& painter, const QRect& rect, int flags, const QString& text,
               const TextStyle& style);

}  // namespace skin
