// ShapeframeEx: a framed panel: a translucent fill inside a border with
// rounded corners, the straight part of the top edge dashed.
#pragma once

#include <QColor>
#include <QWidget>

namespace skin {

struct PanelLook {
  QColor fill;
  QColor border;
  int border_width;
  int corner_radius;
  int dash;  // the top edge: `dash` pixels drawn, `gap` left out
  int gap;
};

class Panel : public QWidget {
  Q_OBJECT

 public:
  Panel(const PanelLook& look, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PanelLook look_;
};

}  // namespace skin
