// ButtonEx: a colour-drawn button with four looks (normal, pointer over,
// pressed, disabled), each drawn from five colours. Clicked when the left
// button is released over it after a press on it.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <array>

#include "platform/skin/text_style.h"

namespace skin {

// The five colours of one look, in stored order: fill at the top, fill at the
// bottom, outer ring, border, inner highlight.
using ButtonLook = std::array<QColor, 5>;
using ButtonLooks = std::array<ButtonLook, 4>;

class Button : public QAbstractButton {
  Q_OBJECT

 public:
  Button(const ButtonLooks& looks, const TextStyle& style, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  const ButtonLook& current_look() const;

  ButtonLooks looks_;
  TextStyle style_;
};

}  // namespace skin
