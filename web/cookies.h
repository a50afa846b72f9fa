// Cookie texts ("name=value" items joined by "; ") and item lists.
#pragma once

#include "web/text.h"

// Folds the cookies a reply set into the caller's cookies: a reply item
// replaces old items of its name, items ending in "=deleted" go, duplicates
// go. Both arguments lose their spaces; `cookies` receives the merged text,
// which is also returned.
Text merge_cookies(Text& cookies, Text& new_cookies);

// The bytes before the item's first '=' (all of it without one), trimmed.
Text cookie_name(std::string_view item);

// Whether some item of `list` has the cookie name `name`.
bool cookie_listed(const TextList& list, std::string_view name);

// The distinct items of `text`, in order of first occurrence, joined by `separator`.
Text remove_duplicate_items(std::string_view text, std::string_view separator);

// The position (from 1) of the first item equal to `item`, or -1.
int index_of_item(const TextList& list, std::string_view item);
