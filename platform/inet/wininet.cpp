// The exported WinInet-shaped calls. Handles are plain heap objects; each
// copies what it needs from its parent when it is opened, so closing them in
// any order is safe. No exception crosses the C boundary: a failure inside
// becomes the call's failure result.
#include "platform/inet/wininet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "platform/inet/settings.h"
#include "platform/inet/transfer.h"

namespace {

enum class Kind { session, connection, request };

struct Handle {
  explicit Handle(Kind kind) : kind(kind) {}
  virtual ~Handle() = default;
  const Kind kind;
};

struct Session : Handle {
  Session() : Handle(Kind::session) {}
  std::string agent;
  std::optional<std::string> proxy_list;  // none: direct
};

struct Connection : Handle {
  explicit Connection(const Session& session) : Handle(Kind::connection), session(session) {}
  Session session;
  std::string server;
  INTERNET_PORT port = INTERNET_DEFAULT_PORT;
};

struct Request : Handle {
  explicit Request(const Connection& connection) : Handle(Kind::request), connection(connection) {}
  Connection connection;
  std::string verb;
  std::string object;
  long http_version = CURL_HTTP_VERSION_1_1;
  DWORD flags = 0;
  bool sent = false;
  Transfer transfer;
};

// The handle as the object of `Type`, or null when it is another kind.
template <class Type, Kind kind>
Type* open_handle(HINTERNET handle) {
  auto* base = static_cast<Handle*>(handle);
  return base != nullptr && base->kind == kind ? static_cast<Type*>(base) : nullptr;
}

// Runs `call`, turning any exception into `failure`.
template <class Result, class Call>
Result guarded(Result failure, Call call) {
  try {
    return call();
  } catch (...) {
    return failure;
  }
}

// What the calling thread's last sending or reading call left.
thread_local DWORD last_error = ERROR_SUCCESS;

// Runs `call`, which gives ERROR_SUCCESS or why it failed, keeps that as the
// thread's last error, and says whether it succeeded. Only allocation throws
// in these calls.
template <class Call>
BOOL reporting(Call call) {
  try {
    last_error = call();
  } catch (...) {
    last_error = ERROR_NOT_ENOUGH_MEMORY;
  }
  return last_error == ERROR_SUCCESS;
}

// Why the exchange failed.
DWORD exchange_error(const Transfer& transfer) {
  if (transfer.past_deadline()) return ERROR_INTERNET_TIMEOUT;
  return transfer.connected() ? ERROR_INTERNET_CONNECTION_ABORTED : ERROR_INTERNET_CANNOT_CONNECT;
}

// The proxy that the list names for `scheme`: "scheme=host:port", or an
// entry without "=" that serves every scheme. Empty when there is none.
std::string proxy_for(std::string_view list, std::string_view scheme) {
  std::string found;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find_first_of(" ;", start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view entry = list.substr(start, end - start);
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      if (found.empty()) found = entry;
    } else if (equal_ignoring_ascii_case(entry.substr(0, equals), scheme)) {
      found = entry.substr(equals + 1);
    }
    start = end + 1;
  }
  if (found.empty() || found.find("://") != std::string::npos) return found;
  return "http://" + found;
}

// The object name as it can stand in a request line: a space or control
// byte, which would break the line, a '#', which would end the address, and a
// byte of 0x80 and above, which a request line may not hold, %-escaped; a
// leading '/' ensured.
std::string request_target(std::string_view object) {
  const std::string target = percent_encode(
      object, [](unsigned char byte) { return byte <= 0x20 || byte >= 0x7F || byte == '#'; });
  return object.starts_with('/') ? target : "/" + target;
}

// The request's address in its parts.
void set_address(TransferSpec& spec, const Request& request) {
  const bool secure = (request.flags & INTERNET_FLAG_SECURE) != 0;
  spec.scheme = secure ? "https" : "http";
  const std::string& server = request.connection.server;
  spec.host = server.find(':') != std::string::npos ? "[" + server + "]" : server;
  spec.port = request.connection.port != INTERNET_DEFAULT_PORT ? request.connection.port
              : secure                                         ? 443
                                                               : 80;
  spec.target = request_target(request.object);
}

// The caller's header text as curl's list: one entry per non-empty line, a
// line with an empty value in the form that curl sends rather than drops.
// Where the caller gave no Accept, Content-Type or Expect line, an entry
// stops curl from adding its own, so the request carries the caller's lines.
std::vector<std::string> header_lines(std::string_view text) {
  std::vector<std::string> lines;
  bool has_accept = false, has_content_type = false, has_expect = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    has_accept |= equal_ignoring_ascii_case(name, "Accept");
    has_content_type |= equal_ignoring_ascii_case(name, "Content-Type");
    has_expect |= equal_ignoring_ascii_case(name, "Expect");
    const bool empty_value = colon != std::string_view::npos &&
                             line.find_first_not_of(' ', colon + 1) == std::string_view::npos;
    lines.push_back(empty_value ? std::string(name) + ";" : std::string(line));
  }
  if (!has_accept) lines.push_back("Accept:");
  if (!has_content_type) lines.push_back("Content-Type:");
  if (!has_expect) lines.push_back("Expect:");
  return lines;
}

TransferSpec transfer_spec(const Request& request, std::string_view headers,
                           std::optional<std::string> body) {
  const bool secure = (request.flags & INTERNET_FLAG_SECURE) != 0;
  TransferSpec spec;
  set_address(spec, request);
  spec.verb = request.verb;
  spec.http_version = request.http_version;
  spec.agent = request.connection.session.agent;
  if (request.connection.session.proxy_list) {
    spec.proxy = proxy_for(*request.connection.session.proxy_list, secure ? "https" : "http");
  }
  spec.header_lines = header_lines(headers);
  spec.body = std::move(body);
  spec.follow_redirects = (request.flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
  // A secure request never falls back to plain http; a plain one moves up
  // to https only when the caller allows it.
  spec.redirect_protocols = secure ? "https"
                            : (request.flags & INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS) != 0
                                ? "http,https"
                                : "http";
  spec.cookies = (request.flags & INTERNET_FLAG_NO_COOKIES) == 0;
  return spec;
}

}  // namespace

extern "C" {

HINTERNET InternetOpenA(const char* agent, DWORD access_type, const char* proxy,
                        const char* /*proxy_bypass*/, DWORD flags) {
  return guarded<HINTERNET>(nullptr, [&]() -> HINTERNET {
    if ((flags & INTERNET_FLAG_ASYNC) != 0) return nullptr;
    auto session = std::make_unique<Session>();
    const std::string_view given = agent != nullptr ? agent : "";
    session->agent = given.substr(0, given.find_first_of("\r\n"));
    if (access_type == INTERNET_OPEN_TYPE_PROXY) {
      if (proxy == nullptr) return nullptr;
      session->proxy_list = proxy;
    } else if (access_type != INTERNET_OPEN_TYPE_DIRECT &&
               access_type != INTERNET_OPEN_TYPE_PRECONFIG) {
      return nullptr;
    }
    return session.release();
  });
}

HINTERNET InternetConnectA(HINTERNET session_handle, const char* server, INTERNET_PORT port,
                           const char* /*user*/, const char* /*password*/, DWORD service,
                           DWORD /*flags*/, DWORD_PTR /*context*/) {
  return guarded<HINTERNET>(nullptr, [&]() -> HINTERNET {
    auto* session = open_handle<Session, Kind::session>(session_handle);
    if (session == nullptr || server == nullptr || *server == '\0' ||
        service != INTERNET_SERVICE_HTTP) {
      return nullptr;
    }
    auto connection = std::make_unique<Connection>(*session);
    connection->server = server;
    connection->port = port;
    return connection.release();
  });
}

HINTERNET HttpOpenRequestA(HINTERNET connection_handle, const char* verb, const char* object,
                           const char* version, const char* referrer, const char** accept_types,
                           DWORD flags, DWORD_PTR /*context*/) {
  return guarded<HINTERNET>(nullptr, [&]() -> HINTERNET {
    auto* connection = open_handle<Connection, Kind::connection>(connection_handle);
    if (connection == nullptr || referrer != nullptr || accept_types != nullptr) return nullptr;
    auto request = std::make_unique<Request>(*connection);
    request->verb = verb != nullptr && *verb != '\0' ? verb : "GET";
    request->object = object != nullptr ? object : "/";
    const std::string_view version_text = version != nullptr ? version : "HTTP/1.1";
    if (version_text == "HTTP/1.0") {
      request->http_version = CURL_HTTP_VERSION_1_0;
    } else if (version_text != "HTTP/1.1" && !version_text.empty()) {
      return nullptr;
    }
    request->flags = flags;
    return request.release();
  });
}

BOOL HttpSendRequestA(HINTERNET request_handle, const char* headers, DWORD headers_length,
                      void* optional, DWORD optional_length) {
  return reporting([&]() -> DWORD {
    auto* request = open_handle<Request, Kind::request>(request_handle);
    if (request == nullptr || request->sent) return ERROR_INVALID_HANDLE;
    request->sent = true;
    std::string_view header_text;
    if (headers != nullptr) {
      header_text = headers_length == static_cast<DWORD>(-1)
                        ? std::string_view(headers)
                        : std::string_view(headers, headers_length);
    }
    std::optional<std::string> body;
    if (optional_length > 0 && optional != nullptr) {
      body.emplace(static_cast<const char*>(optional), optional_length);
    } else if (request->verb == "POST") {
      body.emplace();
    }
    Transfer& transfer = request->transfer;
    if (!transfer.start(transfer_spec(*request, header_text, std::move(body))) ||
        transfer.past_deadline() || !transfer.headers()) {
      return exchange_error(transfer);
    }
    return ERROR_SUCCESS;
  });
}

BOOL InternetReadFile(HINTERNET request_handle, void* buffer, DWORD size, DWORD* read) {
  return reporting([&]() -> DWORD {
    if (read == nullptr) return ERROR_INVALID_PARAMETER;
    *read = 0;
    auto* request = open_handle<Request, Kind::request>(request_handle);
    if (request == nullptr || !request->sent) return ERROR_INVALID_HANDLE;
    if (buffer == nullptr && size > 0) return ERROR_INVALID_PARAMETER;
    *read = static_cast<DWORD>(request->transfer.read(static_cast<char*>(buffer), size));
    return *read > 0 || !request->transfer.failed() ? ERROR_SUCCESS
                                                    : exchange_error(request->transfer);
  });
}

BOOL HttpQueryInfoA(HINTERNET request_handle, DWORD info_level, void* buffer, DWORD* length,
                    DWORD* /*index*/) {
  return guarded<BOOL>(false, [&]() -> BOOL {
    auto* request = open_handle<Request, Kind::request>(request_handle);
    if (request == nullptr || info_level != HTTP_QUERY_RAW_HEADERS_CRLF || length == nullptr ||
        !request->transfer.headers()) {
      return false;
    }
    const std::string& headers = *request->transfer.headers();
    if (buffer == nullptr || headers.size() + 1 > *length) {
      *length = static_cast<DWORD>(headers.size() + 1);
      return false;
    }
    std::memcpy(buffer, headers.c_str(), headers.size() + 1);
    *length = static_cast<DWORD>(headers.size());
    return true;
  });
}

BOOL InternetCloseHandle(HINTERNET handle) {
  if (handle == nullptr) return false;
  delete static_cast<Handle*>(handle);
  return true;
}

void InetTestTrustCertificates(const char* pem) {
  set_trusted_certificates(pem != nullptr ? pem : "");
}

DWORD GetLastError() { return last_error; }

void InetTestSetTimeouts(DWORD connect_ms, DWORD idle_ms) { set_timeouts(connect_ms, idle_ms); }

void InetTestSetDeadline(DWORD deadline_ms) { set_deadline(deadline_ms); }

void InetTestForgetCookies() { forget_cookies(); }
}
