/*
 * Checks the skin kit's controls built in a KitWindow: when a button emits clicked and which of
 * its four looks it paints, where a label draws its caption and how glow widens it, which font
 * family serves a named layout face, and how the command functions find controls by id. Controls
 * are made from a kind name, an id, a rectangle and JSON settings, then read and changed by id
 * through the commands, which are also checked on missing ids, wrong kinds, unknown kinds and
 * events, and after end_kit.
 */
#include <QApplication>
#include <QFontInfo>
#include <QSignalSpy>

#include "input.h"
#include "kit_window.h"
#include "platform/skin/button.h"
#include "platform/skin/commands.h"
#include "platform/skin/label.h"

namespace {

using namespace skin;

using ButtonTest = KitWindow;

TEST_F(ButtonTest, ClickedOnlyByAReleaseOverItAfterAPressOnIt) {
  auto* button = make<Button>("ButtonEx", "button", QRect(308, 210, 78, 34), R"({"text": "go"})");
  show();
  QSignalSpy clicks(button, &QAbstractButton::clicked);
  // (39, 17) is the middle of the 78 by 34 button and (-30, 17) lies left of it: only a press and
  // a release both inside click, and a right click does not.
  const QPoint inside(39, 17);
  const QPoint outside(-30, 17);

  input::press(button, inside);
  input::release(button, inside);
  EXPECT_EQ(clicks.size(), 1);

  input::press(button, inside);
  input::move(button, outside);
  input::release(button, outside);
  EXPECT_EQ(clicks.size(), 1);

  input::press(button, outside);
  input::move(button, inside);
  input::release(button, inside);
  EXPECT_EQ(clicks.size(), 1);

  QTest::mouseClick(button->window()->windowHandle(), Qt::RightButton, {},
                    input::in_window(button, inside));
  EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ButtonTest, ShowsItsFourLooks) {
  // Each look is one opaque colour here, so that the middle of the button
  // shows which look is drawn.
  auto* button = make<Button>("ButtonEx", "button", QRect(10, 10, 78, 34), R"({"looks": [
      ["#FF0000FF", "#FF0000FF", "#00000000", "#FF000000", "#FF000000"],
      ["#FF00FF00", "#FF00FF00", "#00000000", "#FF000000", "#FF000000"],
      ["#FFFF0000", "#FFFF0000", "#00000000", "#FF000000", "#FF000000"],
      ["#FF808080", "#FF808080", "#00000000", "#FF000000", "#FF000000"]]})");
  show();
  // Pixel (39, 5) is halfway across, near the top; the looks go normal, pointer over, pressed and
  // disabled, blue, green, red and grey here.
  const auto middle = [button] { return button->grab().toImage().pixelColor(39, 5); };
  EXPECT_EQ(middle(), QColor(Qt::blue));
  input::move(button, QPoint(120, 17));  // the pointer comes in from the side
  input::move(button, QPoint(39, 17));
  EXPECT_EQ(middle(), QColor(Qt::green));
  input::press(button, QPoint(39, 17));
  EXPECT_EQ(middle(), QColor(Qt::red));
  input::release(button, QPoint(39, 17));
  // Releasing over the button returns to the pointer-over look, not the normal one.
  EXPECT_EQ(middle(), QColor(Qt::green));
  button->setEnabled(false);
  EXPECT_EQ(middle(), QColor(0x80, 0x80, 0x80));
}

using LabelTest = KitWindow;

// The label alone on a transparent picture.
QImage drawn(QWidget* label) {
  // Only DrawChildren is passed, leaving out DrawWindowBackground, so no background is painted and
  // every inked pixel comes from the label itself.
  QImage picture(label->size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  label->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  return picture;
}

TEST_F(LabelTest, CaptionIsTheControlText) {
  make("LabelEx", "label", QRect(304, 255, 174, 24), R"({"text": "start", "alignment": 4})");
  EXPECT_EQ(control_text("label"), "start");
  const Text copied = "\xB5\xD8\xD6\xB7\xD2\xD1\xB8\xB4\xD6\xC6";  // 地址已复制
  set_control_text("label", copied);
  EXPECT_EQ(control_text("label"), copied);
}

TEST_F(LabelTest, DrawsItsCaptionWhereTheAlignmentCodeSays) {
  // Code 8: far across and far down. White text on a transparent label.
  auto* label = make("LabelEx", "label", QRect(0, 0, 200, 60),
                     R"({"text": "MMMM", "alignment": 8, "text_colour": "#FFFFFF",
                         "font": {"size": 20}})");
  const QImage picture = drawn(label);
  QRect inked;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Unites every pixel more than half opaque into one rectangle bounding the ink.
      if (qAlpha(picture.pixel(x, y)) > 128) inked |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(inked.isEmpty());
  // Left past 100 of 200 and top past 30 of 60: all the ink sits in the lower right quarter.
  EXPECT_GT(inked.left(), 100);
  EXPECT_GT(inked.top(), 30);
}

TEST_F(LabelTest, GlowModeDrawsAHaloAroundTheText) {
  const char* plain = R"({"text": "Hi", "alignment": 4, "text_colour": "#FFFFFF",
                          "font": {"size": 15, "style": 1, "mode": 4}})";
  const char* glowing = R"({"text": "Hi", "alignment": 4, "text_colour": "#FFFFFF",
                            "font": {"size": 15, "style": 1, "mode": 6, "effect_size": 4,
                                     "effect_colour": "#000000", "effect_alpha": 255}})";
  const auto covered = [](QWidget* label) {
    const QImage picture = drawn(label);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) count += qAlpha(picture.pixel(x, y)) > 0;
    }
    return count;
  };
  const int without = covered(make("LabelEx", "a", QRect(0, 0, 80, 24), plain));
  const int with = covered(make("LabelEx", "b", QRect(0, 30, 80, 24), glowing));
  // A glow of effect size 4 must more than double the count of pixels with any alpha at all.
  EXPECT_GT(with, without * 2);
}

using KitTest = KitWindow;

TEST_F(KitTest, TheLayoutFaceIsServedByTheStandInFace) {
  // A control that names it, and the kit's default for one that names none.
  auto* box = make("EditboxEx", "box", QRect(0, 0, 100, 30), R"({"font": {"face": "微软雅黑"}})");
  EXPECT_EQ(QFontInfo(box->font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
}

TEST_F(KitTest, CommandsFindControlsByTheirIdInUtf8OrGbk) {
  make("LabelEx", "标签EX1", QRect(0, 0, 10, 10), R"({"text": "status"})");
  // The id written in UTF-8 in the source is found when asked for in GBK bytes too.
  EXPECT_EQ(control_text("\xB1\xEA\xC7\xA9\x45\x58\x31"), "status");  // 标签EX1 in GBK
  EXPECT_EQ(control_text("标签EX1"), "status");
}

TEST_F(KitTest, CommandsOnAMissingControlOrTheWrongKindDoNothing) {
  make("LabelEx", "label", QRect(0, 0, 10, 10), R"({"text": "kept"})");
  // A missing id reads as empty and writes to it are ignored; edit box and list box commands on a
  // label return 0 or empty, and the label's text stays as it was.
  EXPECT_EQ(control_text("nothing"), "");
  set_control_text("nothing", "x");
  editbox_insert_text("label", -1, "x");
  EXPECT_EQ(listbox_insert_row("label"), 0);
  EXPECT_EQ(listbox_current_row("label"), 0);
  EXPECT_EQ(listbox_get_cell_text("label", 0, 1), "");
  EXPECT_EQ(control_text("label"), "kept");
}

TEST_F(KitTest, UnknownKindsAndEventsAreRefused) {
  // An unknown kind yields no control, and connect_event returns false for an event the control's
  // kind lacks.
  EXPECT_EQ(skin::make_control("SliderEx", "x", QRect(), QJsonObject(), window_.get()), nullptr);
  QWidget* label = make("LabelEx", "label", QRect(0, 0, 10, 10));
  EXPECT_FALSE(skin::connect_event(label, "clicked", [](int, int) {}));
  QWidget* button = make("ButtonEx", "button", QRect(0, 0, 10, 10));
  EXPECT_FALSE(skin::connect_event(button, "row_double_clicked", [](int, int) {}));
  EXPECT_TRUE(skin::connect_event(button, "clicked", [](int, int) {}));
}

TEST_F(KitTest, EndingTheKitForgetsItsControls) {
  make("LabelEx", "label", QRect(0, 0, 10, 10), R"({"text": "kept"})");
  // After end_kit the id no longer finds the label, so its text reads empty.
  skin::end_kit();
  EXPECT_EQ(control_text("label"), "");
}

}  // namespace
