// ShapeframeEx: a framed panel whose look is a picture stretched over it,
// corners and edges kept at their own size.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace skin {

class Panel : public QWidget {
  Q_OBJECT

 public:
  Panel(const QPixmap& picture, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

}  // namespace skin
