// The clipboard in a real X server (run by x_test.sh), where another program
// may own it: the X server gives the clipboard to the claim with the latest
// time stamp and ignores older ones, so a copy stamped before another
// program's claim does not reach the clipboard, and says so.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "tests/platform/clipboard/copy.h"

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Another X client on a connection of its own, with a window to own the
// clipboard by; it never answers requests for the clipboard's content.
class OtherProgram {
 public:
  OtherProgram() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, 9, "CLIPBOARD"),
                              nullptr),
        &std::free);
    clipboard_ = atom ? atom->atom : XCB_NONE;
  }
  ~OtherProgram() { xcb_disconnect(connection_); }

  xcb_window_t window() const { return window_; }

  xcb_window_t clipboard_owner() {
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_),
                                      nullptr),
        &std::free);
    return owner ? owner->owner : XCB_NONE;
  }

  // Claims the clipboard with a time stamp later than any the server has
  // given out so far, as a program does whose copy comes after ours.
  void take_clipboard() {
    const xcb_timestamp_t now = server_time();
    xcb_timestamp_t later = now;
    while (later == now) later = server_time();  // the clock counts milliseconds
    xcb_set_selection_owner(connection_, window_, clipboard_, later);
  }

 private:
  // The server's current time, from the notice of an empty change to a
  // property of the window (the ICCCM's way to learn it).
  xcb_timestamp_t server_time() {
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    while (const ReplyPtr<xcb_generic_event_t> event{xcb_wait_for_event(connection_), &std::free}) {
      if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
        return reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
      }
    }
    return XCB_CURRENT_TIME;  // the connection broke
  }

  xcb_connection_t* connection_;
  xcb_window_t window_ = XCB_NONE;
  xcb_atom_t clipboard_ = XCB_NONE;
};

TEST(ClipboardOnX, ACopyOlderThanAnotherProgramsClaimIsReportedAsNotSet) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  OtherProgram other;
  ASSERT_TRUE(copy("http://d/first"));
  EXPECT_NE(other.clipboard_owner(), XCB_NONE);

  // No event reaches this program in between, so its next claim carries the
  // time stamp of its first.
  other.take_clipboard();
  ASSERT_EQ(other.clipboard_owner(), other.window());
  EXPECT_FALSE(copy("http://d/second"));
  EXPECT_EQ(other.clipboard_owner(), other.window());
}

}  // namespace
