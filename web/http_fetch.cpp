// One HTTP exchange through the WinInet functions, each looked up by name at
// its first call, followed by the scan of the reply headers and the UTF-8
// test on the body.
#include "web/http_fetch.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "platform/framework/outside.h"
#include "platform/inet/wininet.h"
#include "web/code_page.h"
#include "web/cookies.h"
#include "web/markers.h"
#include "web/search.h"
#include "web/url.h"

namespace {

constexpr std::string_view default_agent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; Vorlo; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)";
constexpr DWORD read_size = 1024;
constexpr int reply_header_size = 5000;
// A longer reply body counts as a failed request. The service's reply is a
// short text; without a bound, a remote service could end the program.
constexpr std::size_t body_ceiling = std::size_t{16} << 20;
// "utf-8" in the body counts only when it begins before this position.
constexpr int utf8_limit = 500;

// The WinInet function `name`, found through the outside-function table.
template <class Function>
Function* wininet(std::string_view name) {
  return outside<Function*>("wininet.dll", name);
}

// Closes a WinInet handle; the result is not looked at.
struct CloseHandle {
  void operator()(HINTERNET handle) const {
    wininet<decltype(InternetCloseHandle)>("InternetCloseHandle")(handle);
  }
};
// One WinInet handle, closed when its owner goes; null when it was not opened.
using InetHandle = std::unique_ptr<void, CloseHandle>;

// The agent named by a User-Agent line of `headers`, else the default one.
Text request_agent(const Text& headers) {
  if (find_text(headers, "User-Agent:", 1, true) == -1) return Text(default_agent);
  Text agent = trim_spaces(text_between(headers, "User-Agent:", "\r\n"));
  // The line is the last one or blank: what follows the text's first colon.
  return agent.empty() ? value_after_colon(headers) : agent;
}

DWORD request_flags(std::string_view url, bool cookies_given, bool no_redirect) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  if (cookies_given) flags |= INTERNET_FLAG_NO_COOKIES;
  if (no_redirect) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= to_lower_case(text_left(url, 5)) == "https" ? INTERNET_FLAG_SECURE
                                                       : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

// Appends each default line whose name the header text lacks anywhere, and
// the Cookie line when there are cookies to send.
void add_request_lines(Text& headers, std::string_view url, const Text& cookies) {
  if (find_text(headers, "Referer:", 1) == -1) {
    headers += headers.empty() ? "Referer: " : "\r\nReferer: ";
    // A line break in the address would start a header line of its own.
    headers += percent_encode(url, [](unsigned char byte) { return byte == '\r' || byte == '\n'; });
  }
  if (find_text(headers, "Accept:", 1) == -1) headers += "\r\nAccept: */*";
  if (find_text(headers, "Accept-Language:", 1) == -1) headers += "\r\nAccept-Language: zh-cn";
  if (find_text(headers, "Content-Type:", 1) == -1) {
    headers += "\r\nContent-Type: application/x-www-form-urlencoded";
  }
  if (!cookies.empty()) headers += "\r\nCookie: " + cookies;
}

// A session with `agent`, direct, or through the proxy list "http=" followed
// by `proxy` when that is given.
InetHandle open_session(const Text& agent, const std::optional<Text>& proxy) {
  auto* open = wininet<decltype(InternetOpenA)>("InternetOpenA");
  if (!proxy) {
    return InetHandle(open(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  }
  const Text proxy_list = "http=" + *proxy;
  return InetHandle(open(agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxy_list.c_str(), "", 0));
}

// Completes the caller's header text, fills the caller's body bytes from the
// text when a body goes out and they are empty, and sends the request; the
// send's result is not looked at.
void send_request(HINTERNET request, std::string_view url, const FetchOptions& options,
                  FetchState& state) {
  add_request_lines(state.headers, url, state.cookies.value_or(Text()));
  char no_body[] = "";
  void* body_bytes = no_body;
  DWORD body_length = 0;
  if (options.method != 0) {
    if (state.post_bytes.empty()) state.post_bytes = text_to_bytes(options.post_text);
    body_bytes = const_cast<char*>(state.post_bytes.data());
    body_length = static_cast<DWORD>(bytes_length(state.post_bytes));
  }
  wininet<decltype(HttpSendRequestA)>("HttpSendRequestA")(
      request, state.headers.c_str(), static_cast<DWORD>(text_length(state.headers)), body_bytes,
      body_length);
}

// The body, read until a read reports no bytes, whether it ended or failed;
// none when it runs past the ceiling, where reading stops. The buffer is
// reserved at the ceiling once, so it never moves or holds the bytes twice:
// the reservation costs address space only, and memory is taken as the
// bytes arrive.
std::optional<Bytes> read_body(HINTERNET request) {
  auto* read_file = wininet<decltype(InternetReadFile)>("InternetReadFile");
  std::string body;
  body.reserve(body_ceiling);
  std::array<char, read_size> buffer;
  for (;;) {
    DWORD count = 0;
    read_file(request, buffer.data(), read_size, &count);
    if (count == 0) return Bytes(std::move(body));
    if (count > body_ceiling - body.size()) return std::nullopt;
    body.append(buffer.data(), count);
  }
}

// Whether the reads ended at the layer's deadline, which fails the request
// however much of the reply came.
bool deadline_passed() {
  return wininet<decltype(GetLastError)>("GetLastError")() == ERROR_INTERNET_TIMEOUT;
}

// The raw reply headers up to their zero byte: 5000 spaces when the query
// fails, and the whole headers, whatever their length, when it only lacked
// room (then it is asked again with the length it reported).
Text reply_headers_of(HINTERNET request) {
  auto* query_info = wininet<decltype(HttpQueryInfoA)>("HttpQueryInfoA");
  Text headers = blank_text(reply_header_size);
  DWORD length = reply_header_size;
  if (!query_info(request, HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), &length, nullptr) &&
      length > reply_header_size) {
    Text larger = blank_text(static_cast<int>(length));
    if (query_info(request, HTTP_QUERY_RAW_HEADERS_CRLF, larger.data(), &length, nullptr)) {
      headers = std::move(larger);
    }
  }
  headers.resize(std::min(headers.size(), headers.find('\0')));
  return headers;
}

// The name=value part of a line holding "Set-Cookie": what follows its first
// "Set-Cookie:" (any letter case) up to a ";" or the end, trimmed; empty
// when the colon is missing.
Text cookie_pair(std::string_view line) {
  const std::string_view marker = "Set-Cookie:";
  const int at = find_text(line, marker, 1, true);
  if (at == -1) return Text();
  const std::string_view rest = line.substr(at - 1 + marker.size());
  const int end = find_text(rest, ";", 1);
  return trim_spaces(end == -1 ? rest : rest.substr(0, end - 1));
}

// Takes the redirect location and the cookies out of the reply headers,
// merging the cookies into the caller's when the caller gave them.
void scan_reply_headers(FetchState& state) {
  state.reply_cookies.clear();
  for (const Text& line : split_text(state.reply_headers, "\r\n")) {
    if (find_text(line, "Location:", 1) != -1) state.location = value_after_colon(line);
    if (find_text(line, "Set-Cookie", 1) != -1) state.reply_cookies += cookie_pair(line) + "; ";
  }
  state.reply_cookies = text_left(state.reply_cookies, text_length(state.reply_cookies) - 2);
  if (state.cookies) merge_cookies(*state.cookies, state.reply_cookies);
  if (state.location.empty()) state.location = state.reply_headers;
}

// Whether the reply is UTF-8: "utf-8" begins in the body before position
// 500, or stands in the headers in any letter case.
bool is_utf8(const Bytes& body, const Text& reply_headers) {
  constexpr std::string_view marker = "utf-8";
  const int limit = utf8_limit + static_cast<int>(marker.size()) - 2;  // last byte that counts
  const int at = find_bytes(bytes_left(body, limit), marker);
  return (at != -1 && at < utf8_limit) || find_text(reply_headers, marker, 1, true) != -1;
}

}  // namespace

Text http_fetch(std::string_view url, const FetchOptions& options, FetchState& state) {
  std::optional<Bytes> body;  // none: the request failed after it was sent
  {
    // Declared in opening order, so the request is closed first, then the
    // connection, then the session, when the block or the call ends.
    const InetHandle session = open_session(request_agent(state.headers), options.proxy);
    if (!session) return Text();
    const InetHandle connection(wininet<decltype(InternetConnectA)>("InternetConnectA")(
        session.get(), url_host(url).c_str(), static_cast<INTERNET_PORT>(url_port(url)), nullptr,
        nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return Text();
    const InetHandle request(wininet<decltype(HttpOpenRequestA)>("HttpOpenRequestA")(
        connection.get(), options.method == 1 ? "POST" : "GET", url_path(url).c_str(), "HTTP/1.1",
        nullptr, nullptr, request_flags(url, state.cookies.has_value(), options.no_redirect), 0));
    if (!request) return Text();

    send_request(request.get(), url, options, state);
    body = read_body(request.get());
    if (deadline_passed()) body.reset();
    state.reply_headers = reply_headers_of(request.get());
  }

  scan_reply_headers(state);
  if (!body) return Text();
  if (is_utf8(*body, state.reply_headers)) body = convert_code_page(*body);
  return to_text(std::move(*body));
}

Text http_fetch(std::string_view url) {
  FetchState scratch;
  return http_fetch(url, FetchOptions{}, scratch);
}
