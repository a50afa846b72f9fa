#include "platform/skin/window_skin.h"

#include "input.h"
#include "kit_window.h"

namespace {

// The main window's skin settings, with the pictures built into the program.
constexpr char skin_settings[] = R"({"background": "#FF70B92F", "title_bar_height": 29,
    "minimise": ":/skins/minimise.png", "close": ":/skins/close.png"})";

// The title-bar buttons of a 487-pixel window: 27 by 22, the close button
// 6 pixels from the right edge, the minimise button left of it.
const QPoint on_close(467, 11);
const QPoint on_minimise(440, 11);

class WindowSkinTest : public KitWindow {
 protected:
  void SetUp() override {
    KitWindow::SetUp();
    skin_ = make("WindowEx", "skin", QRect(8, 8, 60, 60), skin_settings);
    show();
  }

  QWidget* skin_ = nullptr;
};

TEST_F(WindowSkinTest, DressesTheWholeWindowWithoutAFrame) {
  EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(skin_->geometry(), window_->rect());
  EXPECT_EQ(window_->grab().toImage().pixelColor(240, 100), QColor(0x70, 0xB9, 0x2F));
}

TEST_F(WindowSkinTest, TheCloseButtonClosesOnAReleaseOverIt) {
  input::press(skin_, on_close);
  input::move(skin_, QPoint(300, 100));
  input::release(skin_, QPoint(300, 100));
  EXPECT_TRUE(window_->isVisible());
  input::click(skin_, on_close);
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(WindowSkinTest, TheMinimiseButtonMinimises) {
  input::click(skin_, on_minimise);
  EXPECT_TRUE(window_->windowState() & Qt::WindowMinimized);
}

TEST_F(WindowSkinTest, TheTitleBarDragsTheWindow) {
  input::press(skin_, QPoint(100, 10));
  input::move(skin_, QPoint(140, 40));
  input::release(skin_, QPoint(100, 10));
  EXPECT_EQ(window_->pos(), QPoint(90, 80));

  // Below the title bar the window stays where it is.
  input::press(skin_, QPoint(100, 100));
  input::move(skin_, QPoint(150, 150));
  input::release(skin_, QPoint(150, 150));
  EXPECT_EQ(window_->pos(), QPoint(90, 80));
}

}  // namespace
