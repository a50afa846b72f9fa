#include "platform/skin/panel.h"

#include <qdrawutil.h>
#include <QPainter>

namespace skin {
namespace {

// The picture's corners, which hold the curved border, are drawn unscaled.
constexpr int corner = 12;

}  // namespace

Panel::Panel(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QMargins margins(corner, corner, corner, corner);
  // Edges repeat rather than stretch, so that the dashes keep their length.
  qDrawBorderPixmap(&painter, rect(), margins, picture_, picture_.rect(), margins,
                    QTileRules(Qt::RepeatTile));
}

}  // namespace skin
