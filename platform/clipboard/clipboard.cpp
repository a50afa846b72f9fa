#include "platform/clipboard/clipboard.h"

#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "platform/skin/gbk.h"

namespace clipboard {
namespace {

// Like the Windows clipboard, one opener at a time.
bool held_open = false;

QClipboard* desktop_clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

// Whether the X server names a window of this program as the clipboard's
// owner. Qt believes it owns the clipboard once it has asked for it, but the
// server refuses a claim older than another client's, and only it can tell.
// Elsewhere Qt's own view is all there is.
bool x_server_gave_us_the_clipboard() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  xcb_connection_t* connection =
      qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const xcb_intern_atom_cookie_t atom_asked = xcb_intern_atom(connection, 0, 9, "CLIPBOARD");
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, atom_asked, nullptr), &std::free);
  if (!atom) return false;
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                    nullptr),
      &std::free);
  // Every window this client makes has an id from its own range.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return owner && owner->owner != XCB_NONE &&
         (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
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
  QClipboard* clipboard = desktop_clipboard();
  clipboard->setText(skin::from_gbk(text));
  // The text reached the clipboard only if it came through the conversion
  // unchanged and this program, not another, holds the clipboard now.
  return x_server_gave_us_the_clipboard() && skin::to_gbk(clipboard->text()) == text;
}

void close() { held_open = false; }

}  // namespace clipboard
