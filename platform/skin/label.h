// LabelEx: a caption drawn in its own style, aligned in a 3 by 3 grid, on one
// line or wrapped.
#pragma once

#include <QWidget>

#include "platform/skin/text_style.h"

namespace skin {

class Label : public QWidget {
  Q_OBJECT

 public:
  // `alignment` is Qt's; `wrap` lets the caption run onto further lines.
  Label(const TextStyle& style, Qt::Alignment alignment, bool wrap, QWidget* parent);

  QString text() const { return text_; }
  void set_text(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TextStyle style_;
  int flags_;
  QString text_;
};

}  // namespace skin
