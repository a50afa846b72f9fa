// One HTTP exchange through the WinInet layer: the only routine of the system
// that talks to the network.
#pragma once

#include <optional>

#include "web/text.h"

// What a caller may pass besides the address. Left-out members act as empty,
// 0 or false; `cookies` and `proxy` also act on whether they are given.
struct FetchOptions {
  int method = 0;               // 1: "POST"; any value but 0 sends a body
  Text post_text{};             // the body when `post_bytes` is empty
  std::optional<Text> proxy{};  // given: through the proxy list "http=" + proxy
  bool no_redirect = false;     // true: redirects are not followed
};

// The caller's in-out and out variables. A member the caller does not care
// about is simply left as it is and read by nobody.
struct FetchState {
  std::optional<Text> cookies;  // in-out; given: sent, merged, own cookie handling off
  Text reply_cookies;           // out: the reply's name=value pairs
  Text headers;                 // in-out: receives the default lines and the Cookie line
  Text location;                // in-out: the last Location value, or the reply headers
  Bytes post_bytes;             // in-out: the body sent; filled from `post_text`
  Text reply_headers;           // out: the raw reply headers, whole; 5000 spaces when
                                // they cannot be had
};

// Sends one request to `url` and returns the reply body as text (converted
// from UTF-8 to GBK when it or its headers mention "utf-8"), ending at its
// first zero byte; empty when the session, connection or request cannot be
// opened, in which case `state` is left untouched.
Text http_fetch(std::string_view url, const FetchOptions& options, FetchState& state);
// The same with every option left out.
Text http_fetch(std::string_view url);
