// Turns of the mouse wheel into steps, added up as a scroll bar adds them, so
// that the small turns of a touchpad or a smooth wheel scroll as far in all as
// the notches of an ordinary wheel.
#pragma once

class QWheelEvent;

namespace skin {

class WheelSteps {
 public:
  // The whole steps that `event` scrolls by, `per_notch` a notch (120
  // units) and never more than `page`: positive towards the end, negative
  // towards the start. What is left over of a step waits for the next turn
  // in the same direction. With Ctrl or Shift held a turn scrolls by pages.
  int take(const QWheelEvent& event, double per_notch, int page);

 private:
  double left_over_ = 0;
};

}  // namespace skin
