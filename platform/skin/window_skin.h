// WindowEx: dresses its top-level window: makes it frameless, paints its
// background colour over all of it, draws the title and the minimise and
// close buttons, and lets the title bar drag the window.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include "platform/skin/text_style.h"

namespace skin {

struct WindowSkinLook {
  QColor background;
  QPixmap minimise;  // four looks side by side: normal, pointer over, pressed, disabled
  QPixmap close;     // the same
  TextStyle title;
  int title_bar_height;
};

class WindowSkin : public QWidget {
  Q_OBJECT

 public:
  WindowSkin(const WindowSkinLook& look, QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  enum TitleButton { no_button, minimise_button, close_button };

  QRect button_rect(TitleButton button) const;
  TitleButton button_at(const QPoint& point) const;
  void paint_button(QPainter& painter, TitleButton button, const QPixmap& looks);

  WindowSkinLook look_;
  TitleButton hovered_ = no_button;
  TitleButton pressed_ = no_button;
  bool dragging_ = false;
  QPoint drag_offset_;
};

}  // namespace skin
