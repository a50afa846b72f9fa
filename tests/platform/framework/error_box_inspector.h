// For death tests of the framework's error box: once the box is up, writes
// what it shows to standard error (title, icon, buttons, text in UTF-8, line
// breaks as '/') and presses its OK button.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/skin/gbk.h"

// What the inspector writes for a box with the error icon, the title "错误",
// one OK button and the text of `gbk_text`.
inline std::string error_box_shown(const std::string& gbk_text) {
  return "box '" + skin::from_gbk("\xB4\xED\xCE\xF3").toStdString() +  // 错误
         "' error icon, OK only: '" +
         skin::from_gbk(gbk_text)
             .replace(QStringLiteral("\r\n"), QStringLiteral("/"))
             .toStdString() +
         "'";
}

// Inspects the box when the box's own message loop first runs; `while_shown`
// runs before the OK button is pressed.
inline void inspect_error_box_soon(void (*while_shown)() = nullptr) {
  QTimer::singleShot(0, [while_shown] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      const bool ok_only = box->buttons().size() == 1 && box->button(QMessageBox::Ok) != nullptr;
      std::fprintf(stderr, "box '%s' %s, %s: '%s'\n", box->windowTitle().toUtf8().constData(),
                   box->icon() == QMessageBox::Critical ? "error icon" : "other icon",
                   ok_only ? "OK only" : "other buttons",
                   box->text().replace(QLatin1Char('\n'), QLatin1Char('/')).toUtf8().constData());
      if (while_shown != nullptr) while_shown();
      box->button(QMessageBox::Ok)->click();
      return;
    }
    inspect_error_box_soon(while_shown);
  });
}
