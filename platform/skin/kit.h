// The skin kit as the window framework sees it: started and ended with the
// program, it makes each control of a window from the control's stored
// settings, keeps it under its id for the commands, and reports its events.
#pragma once

#include <QJsonObject>
#include <QRect>
#include <functional>
#include <string_view>

class QWidget;

namespace skin {

// Sets the kit up: the face that stands in for the layouts' font.
void start_kit();

// Forgets every control; the kit's commands then find none.
void end_kit();

// Makes a control of `kind` (WindowEx, ShapeframeEx, LabelEx, EditboxEx,
// ButtonEx, SuperlistboxEx) from its stored `settings`, at `place` in
// `parent`, known to the commands as `id` (UTF-8). Null for an unknown kind.
QWidget* make_control(std::string_view kind, std::string_view id, const QRect& place,
                      const QJsonObject& settings, QWidget* parent);

// Calls `raise` with the event's two integers each time `control` raises
// `event` (clicked, row_double_clicked); false when it has no such event.
using EventSink = std::function<void(int, int)>;
bool connect_event(QWidget* control, std::string_view event, EventSink raise);

// The control known as `id`, in UTF-8 or in GBK; null when there is none.
QWidget* find_control(std::string_view id);

}  // namespace skin
