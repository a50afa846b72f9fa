// The reference of the start-up benchmark: a bare Qt window of the main
// window's size and place, with nothing in it.
#include <QApplication>
#include <QWidget>

#include "first_paint_probe.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  install_first_paint_probe();
  QWidget window;
  window.setWindowTitle(QStringLiteral("Zolvant"));
  window.setGeometry(50, 50, 487, 296);
  window.show();
  return QApplication::exec();
}
