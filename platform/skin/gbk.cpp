#include "platform/skin/gbk.h"

#include "base/charset.h"

namespace skin {

QString from_gbk(std::string_view text) {
  const std::string utf8 = convert_leniently(text, kGbk, "UTF-8", "\xEF\xBF\xBD").value_or("");
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text to_gbk(const QString& text) {
  // A Text ends at its first zero byte: what follows a U+0000 is no part of it.
  QStringView taken(text);
  if (const qsizetype zero = taken.indexOf(u'\0'); zero >= 0) taken.truncate(zero);
  const QByteArray utf8 = taken.toUtf8();
  return convert_leniently(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                           "UTF-8", kGbk, "?")
      .value_or("");
}

}  // namespace skin
