#include "platform/clipboard/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/skin/gbk.h"

namespace clipboard {
namespace {

// Like the Windows clipboard, one opener at a time.
bool held_open = false;

QClipboard* desktop_clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

}  // namespace

bool open() {
  if (held_open || desktop_clipboard() == nullptr) return false;
  held_open = true;
  return true;
}

void empty() {
  if (held_open) desktop_clipboard()->clear();
}

bool set_text(std::string_view text) {
  if (!held_open) return false;
  desktop_clipboard()->setText(skin::from_gbk(text));
  return true;
}

void close() { held_open = false; }

}  // namespace clipboard
