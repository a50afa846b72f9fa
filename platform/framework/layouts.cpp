#include "platform/framework/layouts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/framework/handler_table.h"

namespace framework {
namespace {

// A value that is no string gives an empty string, so a missing "parent" means the window itself.
std::string utf8(const QJsonValue& value) { return value.toString().toStdString(); }

// A place is [left, top, width, height] in whole pixels.
std::optional<QRect> read_place(const QJsonValue& stored) {
  const QJsonArray place = stored.toArray();
  if (place.size() != 4) return std::nullopt;
  for (const QJsonValue& number : place) {
    if (!number.isDouble()) return std::nullopt;
  }
  return QRect(place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt());
}

// Events are {"event": "handler name"}; a name no handler is registered
// under leaves its event unbound.
std::optional<std::vector<EventBinding>> read_events(const QJsonValue& stored) {
  // A missing "events" means no events; one that is present but no object fails the layout.
  if (stored.isUndefined()) return std::vector<EventBinding>();
  if (!stored.isObject()) return std::nullopt;
  const QJsonObject events = stored.toObject();
  std::vector<EventBinding> bindings;
  for (auto event = events.begin(); event != events.end(); ++event) {
    if (!event.value().isString()) return std::nullopt;
    // The handler is looked up now: a routine registered under this name after reading is not
    // bound.
    bindings.push_back({event.key().toStdString(), registered_handler(utf8(event.value()))});
  }
  return bindings;
}

std::optional<ControlLayout> read_control(const QJsonObject& stored) {
  const auto place = read_place(stored[QStringLiteral("place")]);
  auto events = read_events(stored[QStringLiteral("events")]);
  if (!stored[QStringLiteral("id")].isString() || !stored[QStringLiteral("kind")].isString() ||
      !place || !events) {
    return std::nullopt;
  }
  return ControlLayout{utf8(stored[QStringLiteral("id")]),
                       utf8(stored[QStringLiteral("kind")]),
                       utf8(stored[QStringLiteral("parent")]),
                       *place,
                       stored[QStringLiteral("settings")].toObject(),
                       std::move(*events)};
}

std::optional<WindowLayout> read_window(const QJsonObject& stored) {
  const auto place = read_place(stored[QStringLiteral("place")]);
  auto events = read_events(stored[QStringLiteral("events")]);
  // A missing "title" becomes an empty title.
  if (!stored[QStringLiteral("id")].isString() || !place || !events) return std::nullopt;
  WindowLayout window{utf8(stored[QStringLiteral("id")]),
                      stored[QStringLiteral("title")].toString(),
                      *place,
                      std::move(*events),
                      {}};
  // A missing "controls" gives a window without controls; an entry that is no object reads as an
  // empty one and fails for lack of an id.
  for (const QJsonValue& control : stored[QStringLiteral("controls")].toArray()) {
    auto layout = read_control(control.toObject());
    // One bad control fails its window, and through read_layouts the whole data.
    if (!layout) return std::nullopt;
    window.controls.push_back(std::move(*layout));
  }
  return window;
}

}  // namespace

std::optional<std::vector<WindowLayout>> read_layouts(std::string_view data) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(data.data(), static_cast<qsizetype>(data.size())), &error);
  const QJsonValue windows = document.object()[QStringLiteral("windows")];
  // On a parse error the document holds no object, so "windows" is missing too; the check covers
  // both failures.
  if (error.error != QJsonParseError::NoError || !windows.isArray()) return std::nullopt;
  std::vector<WindowLayout> layouts;
  for (const QJsonValue& window : windows.toArray()) {
    auto layout = read_window(window.toObject());
    // Windows keep their stored order; any bad window rejects all of them.
    if (!layout) return std::nullopt;
    layouts.push_back(std::move(*layout));
  }
  return layouts;
}

}  // namespace framework
