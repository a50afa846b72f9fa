/*
 * Reads the layouts from the Qt resource; one that cannot be opened yields an empty string.
 */
#include "resources/window_template_data.h"

#include <QFile>

std::string window_template_data() {
  QFile layouts(QStringLiteral(":/window_template_data.json"));
  if (!layouts.open(QIODevice::ReadOnly)) return std::string();
  return layouts.readAll().toStdString();
}
