// Real input for widget tests: mouse events sent to the widget's window
// through the platform layer, so that grabs, double-click detection and the
// widgets under the pointer behave as with a user's mouse.
#pragma once

#include <QTest>
#include <QWidget>

namespace input {

inline QPoint in_window(QWidget* widget, QPoint at) { return widget->mapTo(widget->window(), at); }

inline void press(QWidget* widget, QPoint at) {
  QTest::mousePress(widget->window()->windowHandle(), Qt::LeftButton, {}, in_window(widget, at));
}

inline void release(QWidget* widget, QPoint at) {
  QTest::mouseRelease(widget->window()->windowHandle(), Qt::LeftButton, {}, in_window(widget, at));
}

inline void click(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, in_window(widget, at));
}

inline void double_click(QWidget* widget, QPoint at) {
  QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {}, in_window(widget, at));
}

inline void move(QWidget* widget, QPoint at) {
  QTest::mouseMove(widget->window()->windowHandle(), in_window(widget, at));
}

}  // namespace input
