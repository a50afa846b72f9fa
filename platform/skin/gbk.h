// The edge between the system's GBK texts and Qt's Unicode strings: every text
// that crosses into a control or comes out of one passes through here.
#pragma once

#include <QString>
#include <string_view>

#include "base/text_types.h"

namespace skin {

// `text` (GBK) as Unicode; a byte that begins no GBK character becomes U+FFFD.
QString from_gbk(std::string_view text);

// `text` up to its first U+0000 as GBK, since a Text ends at its first zero
// byte; a character that GBK lacks becomes '?'.
Text to_gbk(const QString& text);

}  // namespace skin
