// The ids of the main window's controls as its stored layout names them, in
// GBK: the handlers address the controls by these, and so do their tests.
#pragma once

#include <string_view>

namespace main_window {

inline constexpr std::string_view window_skin = "\xB4\xB0\xBF\xDA\x45\x58\x31";  // 窗口EX1
inline constexpr std::string_view panel =
    "\xCD\xE2\xD0\xCE\xBF\xF2\x5F\xCA\xD7\xD2\xB3\x31";  // 外形框_首页1
inline constexpr std::string_view link_box = "\xB1\xE0\xBC\xAD\xBF\xF2\x45\x58\x31";  // 编辑框EX1
inline constexpr std::string_view link_label = "\xB1\xEA\xC7\xA9\x45\x58\x37";        // 标签EX7
inline constexpr std::string_view list =
    "\xB3\xAC\xBC\xB6\xC1\xD0\xB1\xED\xBF\xF2\x45\x58\x31";  // 超级列表框EX1
inline constexpr std::string_view information_box =
    "\xB1\xE0\xBC\xAD\xBF\xF2\x45\x58\x32";                                         // 编辑框EX2
inline constexpr std::string_view resolve_button = "\xB0\xB4\xC5\xA5\x45\x58\x35";  // 按钮EX5
inline constexpr std::string_view clear_button = "\xB0\xB4\xC5\xA5\x45\x58\x31";    // 按钮EX1
inline constexpr std::string_view status_label = "\xB1\xEA\xC7\xA9\x45\x58\x31";    // 标签EX1

}  // namespace main_window
