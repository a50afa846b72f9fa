// The clipboard, in the shape the program's copy routine expects: open it,
// drop its former content, put a text on it, close it. Texts arrive as GBK
// and go onto the desktop's clipboard as Unicode, so other programs can paste
// them.
#pragma once

#include <string_view>

namespace clipboard {

// Takes the clipboard for this program; false when it is already held open
// or there is no clipboard to take.
bool open();
// Drops the clipboard's former content. Only while open.
void empty();
// Puts `text` (GBK) on the clipboard as plain text. True only when the
// clipboard holds `text` afterwards and this program owns it; false when the
// clipboard is not open, `text` is no GBK that Unicode carries unchanged, or
// another program keeps the clipboard. Only while open.
bool set_text(std::string_view text);
// Gives the clipboard back.
void close();

}  // namespace clipboard
