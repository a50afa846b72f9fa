#include "platform/skin/wheel_steps.h"

#include <QWheelEvent>
#include <algorithm>

namespace skin {

int WheelSteps::take(const QWheelEvent& event, double per_notch, int page) {
  // The wheel turned away from the user scrolls towards the start.
  const double notches = -event.angleDelta().y() / 120.0;
  if (event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
    left_over_ = 0;
    return std::clamp(static_cast<int>(notches * page), -page, page);
  }
  const double steps = notches * per_notch;
  if (left_over_ * steps < 0) left_over_ = 0;  // turned the other way
  left_over_ += steps;
  const int whole = static_cast<int>(left_over_);
  left_over_ -= whole;
  return std::clamp(whole, -page, page);
}

}  // namespace skin
