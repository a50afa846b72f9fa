#include "platform/skin/gbk.h"

#include "base/charset.h"

namespace skin {

QString from_gbk(std::string_view text) {
  const std::string utf8 = convert_leniently(text, kGbk, "UTF-8", "\xEF\xBF\xBD").value_or("");
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text to_gbk(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return convert_leniently(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                           "UTF-8", kGbk, "?")
      .value_or("");
}

}  // namespace skin
