#include "platform/skin/gbk.h"

#include "base/charset.h"

namespace skin {

// Each direction is opened once per thread: the controls convert a character
// at a time as they lay out what they draw.

QString from_gbk(std::string_view text) {
  thread_local const LenientConverter to_utf8(kGbk, "UTF-8", "\xEF\xBF\xBD");
  const std::string utf8 = to_utf8.convert(text).value_or("");
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text to_gbk(const QString& text) {
  thread_local const LenientConverter from_utf8("UTF-8", kGbk, "?");
  // A Text ends at its first zero byte: what follows a U+0000 is no part of it.
  QStringView taken(text);
  if (const qsizetype zero = taken.indexOf(u'\0'); zero >= 0) taken.truncate(zero);
  const QByteArray utf8 = taken.toUtf8();
  return from_utf8.convert(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())))
      .value_or("");
}

}  // namespace skin
