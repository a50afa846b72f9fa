/*
 * Covers the top-level window with a frameless skin that paints the background, the title and two
 * title-bar buttons. Left-button presses become button clicks or window drags. Filtering the
 * window's events lets the skin follow its size and repaint when the title changes. hovered_ and
 * pressed_ carry the pointer's state from press through move to release.
 */
#include "platform/skin/window_skin.h"

#include <QMouseEvent>
#include <QPainter>

namespace skin {
namespace {

// Each button picture holds four looks side by side.
constexpr int looks_per_picture = 4;
// Pixels between the close button and the right edge.
constexpr int button_right_margin = 6;

}  // namespace

WindowSkin::WindowSkin(const WindowSkinLook& look, QWidget* window) : QWidget(window), look_(look) {
  window->setWindowFlag(Qt::FramelessWindowHint);
  // Brings the window's Resize and WindowTitleChange events to eventFilter.
  window->installEventFilter(this);
  // Delivers moves with no button held, which the hover looks need.
  setMouseTracking(true);
  setGeometry(window->rect());
  // Stays beneath the window's other children, as their background.
  lower();
}

bool WindowSkin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  if (event->type() == QEvent::WindowTitleChange) update();
  // Passes the event on, so the window still handles it.
  return QWidget::eventFilter(watched, event);
}

QRect WindowSkin::button_rect(TitleButton button) const {
  // Both buttons are sized from the close picture. A 120x30 picture gives 30x30.
  const QSize size(look_.close.width() / looks_per_picture, look_.close.height());
  const int close_left = width() - button_right_margin - size.width();
  // The minimise button sits just left of close. Width 400 gives close at x 364 and minimise at
  // 334.
  const int left = button == close_button ? close_left : close_left - size.width();
  return QRect(QPoint(left, 0), size);
}

WindowSkin::TitleButton WindowSkin::button_at(const QPoint& point) const {
  if (button_rect(close_button).contains(point)) return close_button;
  if (button_rect(minimise_button).contains(point)) return minimise_button;
  return no_button;
}

void WindowSkin::paint_button(QPainter& painter, TitleButton button, const QPixmap& looks) {
  int look = 0;
  // Disabled wins. Pressed shows only while the pointer stays on the pressed button. Hover shows
  // only when nothing is pressed.
  if (!isEnabled()) {
    look = 3;
  } else if (pressed_ == button && hovered_ == button) {
    look = 2;
  } else if (hovered_ == button && pressed_ == no_button) {
    look = 1;
  }
  const int look_width = looks.width() / looks_per_picture;
  painter.drawPixmap(button_rect(button).topLeft(), looks,
                     QRect(look * look_width, 0, look_width, looks.height()));
}

void WindowSkin::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), look_.background);
  const QRect title_bar(8, 0, button_rect(minimise_button).left() - 8, look_.title_bar_height);
  draw_text(painter, title_bar, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            window()->windowTitle(), look_.title);
  paint_button(painter, minimise_button, look_.minimise);
  paint_button(painter, close_button, look_.close);
}

void WindowSkin::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // A press off both buttons but inside the title bar starts a drag.
  pressed_ = button_at(at);
  if (pressed_ != no_button) {
    update();
  } else if (at.y() < look_.title_bar_height) {
    dragging_ = true;
    // Keeps the pointer's offset from the window's corner for the whole drag.
    drag_offset_ = event->globalPosition().toPoint() - window()->pos();
  }
}

void WindowSkin::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    window()->move(event->globalPosition().toPoint() - drag_offset_);
    return;
  }
  const TitleButton hovered = button_at(event->position().toPoint());
  if (hovered != hovered_) {
    hovered_ = hovered;
    update();
  }
}

void WindowSkin::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Any left release ends a drag.
  dragging_ = false;
  const TitleButton released = button_at(event->position().toPoint());
  const TitleButton pressed = pressed_;
  pressed_ = no_button;
  update();
  // Acts only when the release lands on the button that was pressed.
  if (released != pressed) return;
  if (pressed == close_button) window()->close();
  if (pressed == minimise_button) window()->showMinimized();
}

void WindowSkin::leaveEvent(QEvent*) {
  hovered_ = no_button;
  update();
}

}  // namespace skin
