// The WinInet-shaped HTTP client the web routines call by name through the
// outside-function table: session, connection and request handles, used
// synchronously, with the few types and constants their arguments need.
#pragma once

#include <cstdint>

using HINTERNET = void*;  // 0 (null) means "not opened"
using DWORD = std::uint32_t;
using BOOL = int;
using INTERNET_PORT = std::uint16_t;
using DWORD_PTR = std::uintptr_t;

inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
inline constexpr DWORD INTERNET_FLAG_ASYNC = 0x10000000;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_PORT = 0;
inline constexpr DWORD INTERNET_SERVICE_HTTP = 3;

inline constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
inline constexpr DWORD INTERNET_FLAG_NEED_FILE = 0x00000010;
inline constexpr DWORD INTERNET_FLAG_NO_COOKIES = 0x00080000;
inline constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;
inline constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
inline constexpr DWORD INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS = 0x00004000;

inline constexpr DWORD HTTP_QUERY_RAW_HEADERS_CRLF = 22;

// The reasons HttpSendRequestA and InternetReadFile give through GetLastError.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;     // not a request ready for the call
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;  // an allocation failed
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;         // the deadline passed
inline constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;  // no request went out
// The exchange broke off after a request went out: cut, silent for the idle
// time, a redirect loop, headers too large.
inline constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;

extern "C" {

// A session: `agent`, up to any line break in it, goes out as the
// User-Agent when the request's lines name none; with INTERNET_OPEN_TYPE_PROXY
// the requests go through the proxy list `proxy` ("http=host:port", entries
// split by spaces or ';', an entry without "scheme=" serving every scheme).
// The bypass list is not used. Only synchronous sessions exist: null for
// INTERNET_FLAG_ASYNC.
HINTERNET InternetOpenA(const char* agent, DWORD access_type, const char* proxy,
                        const char* proxy_bypass, DWORD flags);

// A connection to `server` at `port` (0: 80 or 443 by the request's scheme).
// `server` is a host name or address and nothing else: one holding what no
// host name holds ('@', '?', '/'...) fails at the send like an unknown host.
// Only HTTP; user name and password are not used. Touches no network.
HINTERNET InternetConnectA(HINTERNET session, const char* server, INTERNET_PORT port,
                           const char* user, const char* password, DWORD service, DWORD flags,
                           DWORD_PTR context);

// A request for `object` (path and query) with `verb` ("GET" when null) and
// `version` ("HTTP/1.0" or "HTTP/1.1", the default). The object goes out as
// given, %-escapes too, but for the bytes a request line may not hold: a
// space, a control byte, a '#' and every byte of 0x80 and above are sent as
// %XX in upper case, in path and query alike. The server decodes them to the
// bytes given, so a GBK link arrives byte for byte. Null when a referrer or
// accept types are passed: this client does not send them.
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object,
                           const char* version, const char* referrer, const char** accept_types,
                           DWORD flags, DWORD_PTR context);

// Sends the request with the header lines `headers` (CR LF separated; length
// (DWORD)-1: up to the zero byte) and the body `optional` when it has bytes
// or the verb is POST, then waits for the final reply's headers. True when
// they arrived. The exchange, redirects included, ends at its deadline, 120 s
// after the send, however the server trickles: the send or read that meets
// it fails with ERROR_INTERNET_TIMEOUT.
BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headers_length, void* optional,
                      DWORD optional_length);

// Copies up to `size` bytes of the reply body into `buffer`, waiting for them;
// `*read` is 0 at the end of the body, and then the result is false when the
// exchange failed.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD size, DWORD* read);

// HTTP_QUERY_RAW_HEADERS_CRLF only: the final reply's header block, status
// line first, each line ended by CR LF, and an empty line last, as a zero-ended
// text. When it does not fit, the buffer is left alone, `*length` receives the
// size needed with the zero byte, and the result is false.
BOOL HttpQueryInfoA(HINTERNET request, DWORD info_level, void* buffer, DWORD* length, DWORD* index);

// Releases one handle; each handle stands alone, so the order does not matter.
BOOL InternetCloseHandle(HINTERNET handle);

// Why the calling thread's last HttpSendRequestA or InternetReadFile failed,
// ERROR_SUCCESS when it did not (one of the ERROR_ values above). On Windows
// the system keeps this; here no other stand-in sets one, so this layer does.
DWORD GetLastError();

// For tests only; the program never calls these four.
// Trusts the PEM certificates `pem` in place of the system's store (null: the
// store again), for requests sent from now on.
void InetTestTrustCertificates(const char* pem);
// Sets the connect and no-data time-outs in milliseconds (0: the default).
void InetTestSetTimeouts(DWORD connect_ms, DWORD idle_ms);
// Sets the deadline of requests sent from now on in milliseconds (0: the default).
void InetTestSetDeadline(DWORD deadline_ms);
// Forgets every cookie kept so far.
void InetTestForgetCookies();
}
