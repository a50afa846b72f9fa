// A fixture with one top-level window to which tests add controls through
// the kit, as the framework does when it loads a window.
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/skin/kit.h"

class KitWindow : public testing::Test {
 protected:
  void SetUp() override {
    skin::start_kit();
    window_ = std::make_unique<QWidget>();
    window_->setGeometry(50, 50, 487, 296);
  }

  void TearDown() override {
    window_.reset();
    skin::end_kit();
  }

  // Makes a control from settings written as JSON text.
  template <class Control = QWidget>
  Control* make(const char* kind, const char* id, QRect place, const char* settings = "{}") {
    QWidget* control = skin::make_control(
        kind, id, place, QJsonDocument::fromJson(settings).object(), window_.get());
    EXPECT_NE(control, nullptr) << kind;
    return qobject_cast<Control*>(control);
  }

  void show() {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  std::unique_ptr<QWidget> window_;
};
