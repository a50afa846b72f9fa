// The stored window layouts as the framework reads them: each window's place,
// title and controls, and each event bound to the handler its layout names.
#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/handlers.h"

namespace framework {

// An event and its handler; the handler is empty when the event is unbound.
struct EventBinding {
  std::string event;
  Handler handler;
};

struct ControlLayout {
  std::string id;
  std::string kind;
  std::string parent;  // a control's id; empty for the window itself
  QRect place;
  QJsonObject settings;  // handed to the kit as they are
  std::vector<EventBinding> events;
};

struct WindowLayout {
  std::string id;
  QString title;
  QRect place;
  std::vector<EventBinding> events;
  std::vector<ControlLayout> controls;
};

// The windows of `data` (JSON, UTF-8) with their events bound to the handlers
// registered now; none when the data is not a readable set of layouts.
std::optional<std::vector<WindowLayout>> read_layouts(std::string_view data);

}  // namespace framework
