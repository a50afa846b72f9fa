// The WinInet stand-in against loopback servers: what goes out on the wire,
// what the calls hand back, and where each fault leaves them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/inet/wininet.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

struct CloseHandle {
  void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, CloseHandle>;

// One request as the caller shapes it.
struct Call {
  std::string verb = "GET";
  std::string object = "/";
  DWORD flags = 0;
  // Lines handed to HttpSendRequestA as written, with CR LF between them; no CR LF is needed after
  // the last one, as the first test shows.
  std::string headers{};
  // An unset body and an empty one both send zero bytes, since exchange turns either into an empty
  // string.
  std::optional<std::string> body{};
  std::string agent = "TestAgent/1.0";
  std::optional<std::string> proxy_list{};  // none: a direct session
  // Handed to InternetConnectA as the host name; the server-name test puts user parts, '?', '#'
  // and paths here.
  std::string server = "127.0.0.1";
};

// What came back, read in pieces of 1024 bytes until a read gives none.
struct Outcome {
  bool sent = false;
  std::string body;
  // The result of the final InternetReadFile only, the one that ended the loop: a clean end gives
  // true with zero bytes, a fault gives false.
  bool last_read_ok = false;
  DWORD read_error = ERROR_SUCCESS;    // the last error after the last read
  std::optional<std::string> headers;  // none: the header query failed
};

// Takes two calls: the first, with no buffer, learns the size needed; the second fills a buffer of
// that size, and the string is cut to the length that call reports, which leaves out the
// terminating zero. A first call that succeeds, a size of zero or a failing second call all give
// std::nullopt, which Outcome reads as a failed query.
std::optional<std::string> query_headers(HINTERNET request) {
  DWORD length = 0;
  if (HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &length, nullptr)) return {};
  if (length == 0) return std::nullopt;
  std::string buffer(length, '\0');
  if (!HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &length, nullptr)) {
    return std::nullopt;
  }
  buffer.resize(length);
  return buffer;
}

// Runs one whole exchange as a caller would: session, connection and request handles, one send,
// reads until a read yields no bytes, then the header query. No step stops the rest: a null handle
// is passed on to the next call, so the fields of the Outcome show where a fault left things. The
// handles close in reverse order of declaration, the request first.
Outcome exchange(int port, const Call& call) {
  // A proxy list opens a proxied session with an empty bypass list; without one the session is
  // direct.
  Handle session(call.proxy_list ? InternetOpenA(call.agent.c_str(), INTERNET_OPEN_TYPE_PROXY,
                                                 call.proxy_list->c_str(), "", 0)
                                 : InternetOpenA(call.agent.c_str(), INTERNET_OPEN_TYPE_DIRECT,
                                                 nullptr, nullptr, 0));
  Handle connection(InternetConnectA(session.get(), call.server.c_str(),
                                     static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  Handle request(HttpOpenRequestA(connection.get(), call.verb.c_str(), call.object.c_str(),
                                  "HTTP/1.1", nullptr, nullptr, call.flags, 0));
  EXPECT_NE(request, nullptr);
  Outcome outcome;
  // The body is copied out of the optional so that an unset one goes out as zero bytes.
  std::string body = call.body.value_or("");
  outcome.sent =
      HttpSendRequestA(request.get(), call.headers.c_str(), static_cast<DWORD>(call.headers.size()),
                       body.data(), static_cast<DWORD>(body.size()));
  char buffer[1024];
  DWORD count = 0;
  // Pieces of 1024 bytes: a 3000-byte body comes as 1024, 1024 and 952 bytes, then a fourth read
  // yields zero and ends the loop. A failed read that yields zero bytes ends it too, and any bytes
  // a read yields are kept whether it succeeded or not.
  do {
    outcome.last_read_ok = InternetReadFile(request.get(), buffer, sizeof buffer, &count);
    outcome.body.append(buffer, count);
  } while (count > 0);
  // The last error the final read left; the tests expect ERROR_SUCCESS after a clean end and the
  // fault's own code otherwise.
  outcome.read_error = GetLastError();
  // Queried after the reads, so after redirects it reports the headers of the final response.
  outcome.headers = query_headers(request.get());
  return outcome;
}

// The expected head for a default Call: the request line, Host with the server's port, the default
// agent, the caller's `lines` (each already ending in CR LF), then the blank line.
std::string head(std::string_view request_line, int port, std::string_view lines = "") {
  return std::string(request_line) + "\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nUser-Agent: TestAgent/1.0\r\n" + std::string(lines) + "\r\n";
}

// Its Content-Length of 5 matches the body "hello" exactly.
const std::string ok_hello = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";

using InetTest = InetFixture;

TEST_F(InetTest, GetSendsTheCallersLinesAndStreamsTheBody) {
  // A 3000-byte body, longer than one 1024-byte read; the check on its first 27 bytes shows the
  // server fills it with a to z over and over.
  CannedServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nX-A: 1\r\n\r\n", 3000}});
  Call call;
  call.object = "/path/../x?q=1&r=%41";
  call.headers = "Referer: http://a/\r\nAccept: */*\r\nAccept-Language: zh-cn";
  const Outcome outcome = exchange(server.port(), call);

  ASSERT_EQ(server.requests().size(), 1u);
  // The object goes out untouched, "/path/../" and "%41" included, and the caller's lines follow
  // the agent with a CR LF added after the last one.
  EXPECT_EQ(server.requests()[0],
            head("GET /path/../x?q=1&r=%41 HTTP/1.1", server.port(),
                 "Referer: http://a/\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n"));
  EXPECT_TRUE(outcome.sent);
  EXPECT_EQ(outcome.body.size(), 3000u);
  EXPECT_EQ(outcome.body.substr(0, 27), "abcdefghijklmnopqrstuvwxyza");
  EXPECT_TRUE(outcome.last_read_ok);
  EXPECT_EQ(outcome.read_error, ERROR_SUCCESS);
  // The headers end with the blank line and hold none of the body's bytes.
  EXPECT_EQ(outcome.headers, "HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nX-A: 1\r\n\r\n");
}

TEST_F(InetTest, RequestLinesGoOutAsTheCallerWroteThem) {
  struct {
    const char* name;
    Call call;
    std::string expected;  // after the Host line
    std::string target{};  // the object on the request line; empty: as given
  } cases[] = {
      {"no lines: nothing added", {}, "User-Agent: TestAgent/1.0\r\n\r\n"},
      {"own agent, accept and type, once each",
       {.headers = "user-agent: Mine\r\naccept: text/html\r\nContent-Type: a/b"},
       "user-agent: Mine\r\naccept: text/html\r\nContent-Type: a/b\r\n\r\n"},
      {"empty line and empty value kept in their form",
       {.headers = "A: 1\r\n\r\nReferer: \r\nB: 2\r\n"},
       "User-Agent: TestAgent/1.0\r\nA: 1\r\nReferer:\r\nB: 2\r\n\r\n"},
      {"space in the object escaped",
       {.object = "/a b"},
       "User-Agent: TestAgent/1.0\r\n\r\n",
       "/a%20b"},
      {"'#' escaped wherever it stands, %-escapes kept as they are",
       {.object = "/a#b%4a?q=%4A#c"},
       "User-Agent: TestAgent/1.0\r\n\r\n",
       "/a%23b%4a?q=%4A%23c"},
      {"bytes of 0x80 and above escaped in upper case in path and query alike, "
       "a GBK second byte in ASCII and escapes kept as given",
       {.object = "/\xD6\xD0?q=\xB9\xFA\x81\x5C&r=%d6%d0"},
       "User-Agent: TestAgent/1.0\r\n\r\n",
       "/%D6%D0?q=%B9%FA%81\x5C&r=%d6%d0"},
      {"post body without a type or expectation added",
       {.verb = "POST", .body = std::string(2 << 20, 'p')},
       "User-Agent: TestAgent/1.0\r\nContent-Length: 2097152\r\n\r\n" + std::string(2 << 20, 'p')},
      {"post without bytes",
       {.verb = "POST"},
       "User-Agent: TestAgent/1.0\r\nContent-Length: 0\r\n\r\n"},
      {"get with a body",
       {.headers = "Content-Type: x/y", .body = "k=v"},
       "User-Agent: TestAgent/1.0\r\nContent-Type: x/y\r\nContent-Length: 3\r\n\r\nk=v"},
  };
  // Each case gets a fresh server. A caller's own User-Agent, in any letter case, replaces the
  // default one; an empty line among the caller's lines is dropped and a value of only a space
  // goes out as a bare name and colon; Content-Length is added to a POST even with no bytes and to
  // a GET with a body, 2 << 20 giving 2097152; in the GBK case 0x81 is escaped, but the 0x5C after
  // it is below 0x80 and goes out as it is.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CannedServer server({{ok_hello}});
    const Outcome outcome = exchange(server.port(), c.call);
    EXPECT_EQ(outcome.body, "hello");
    ASSERT_EQ(server.requests().size(), 1u);
    // An empty target means the object is expected on the request line byte for byte.
    const std::string object = c.target.empty() ? c.call.object : c.target;
    EXPECT_EQ(server.requests()[0], c.call.verb + " " + object + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                        std::to_string(server.port()) + "\r\n" + c.expected);
  }
}

TEST_F(InetTest, HeaderQueryReportsTheSizeNeededAndLeavesAShortBufferAlone) {
  CannedServer server({{"HTTP/1.1 204 No Content\nX-Bare: lf\n\n"}});
  Handle session(InternetOpenA("a", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  Handle connection(InternetConnectA(session.get(), "127.0.0.1",
                                     static_cast<INTERNET_PORT>(server.port()), nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  Handle request(
      HttpOpenRequestA(connection.get(), "GET", "/", "HTTP/1.1", nullptr, nullptr, 0, 0));
  ASSERT_TRUE(HttpSendRequestA(request.get(), "", 0, const_cast<char*>(""), 0));
  // The reply's bare LF line ends come back from the query as CR LF.
  const std::string expected = "HTTP/1.1 204 No Content\r\nX-Bare: lf\r\n\r\n";

  // A buffer exactly as long as the 39 bytes of headers, with no room for the terminating zero.
  std::string buffer(expected.size(), '#');
  DWORD length = static_cast<DWORD>(buffer.size());
  EXPECT_FALSE(
      HttpQueryInfoA(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &length, nullptr));
  // Too small a buffer makes the call fail, write nothing and report the size needed with the
  // zero: 39 bytes of headers ask for 40.
  EXPECT_EQ(length, expected.size() + 1);
  EXPECT_EQ(buffer, std::string(expected.size(), '#'));

  // With the reported size the call succeeds and length drops to 39, the count without the zero,
  // while the zero lands in the last byte.
  buffer.assign(length, '#');
  ASSERT_TRUE(
      HttpQueryInfoA(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &length, nullptr));
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(buffer, expected + '\0');
  // Level 19 is refused even with room to spare.
  EXPECT_FALSE(HttpQueryInfoA(request.get(), 19, buffer.data(), &length, nullptr));
}

TEST_F(InetTest, RedirectsAreFollowedUnlessSwitchedOff) {
  const std::string moved =
      "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 4\r\n\r\nmove";
  {
    CannedServer server({{moved}, {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone"}});
    const Outcome outcome = exchange(server.port(), {.object = "/first"});
    // The 302's own body is not handed back: the body and headers are those of the reply at /next,
    // reached with a second GET.
    EXPECT_EQ(outcome.body, "done");
    EXPECT_EQ(outcome.headers, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(server.requests()[1].starts_with("GET /next HTTP/1.1\r\n"));
  }
  {
    CannedServer server({{moved}, {ok_hello}});
    const Outcome outcome =
        exchange(server.port(), {.object = "/first", .flags = INTERNET_FLAG_NO_AUTO_REDIRECT});
    EXPECT_EQ(outcome.body, "move");
    EXPECT_EQ(outcome.headers,
              "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 4\r\n\r\n");
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

TEST_F(InetTest, RedirectLoopEndsAtTheLimitWithTheLastRedirectsHeaders) {
  const std::string loop = "HTTP/1.1 301 Moved\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n";
  CannedServer server({{loop}});
  const Outcome outcome = exchange(server.port(), {});
  EXPECT_EQ(outcome.body, "");
  EXPECT_FALSE(outcome.last_read_ok);
  EXPECT_EQ(outcome.headers, loop);
  // Eleven requests: the first and ten redirects followed, all answered by the one canned reply;
  // then the last 301 is handed back with its headers, and the final read fails rather than ending
  // cleanly.
  EXPECT_EQ(server.requests().size(), 11u);
}

TEST_F(InetTest, CookiesAreKeptForTheRunUnlessSwitchedOff) {
  const CannedReply sets_cookie{
      "HTTP/1.1 200 OK\r\nSet-Cookie: id=42; Path=/\r\nContent-Length: 0\r\n\r\n"};
  CannedServer server({sets_cookie, sets_cookie, {ok_hello}});
  // Each exchange opens its own session, so a cookie sent later shows the store outlives a
  // session. The first request ignores its Set-Cookie, the second stores one, the third sends it
  // and the fourth, switched off, withholds it.
  exchange(server.port(), {.flags = INTERNET_FLAG_NO_COOKIES});
  exchange(server.port(), {});
  exchange(server.port(), {});
  exchange(server.port(), {.flags = INTERNET_FLAG_NO_COOKIES});
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1].find("Cookie:"), std::string::npos) << "not stored when switched off";
  // Only the name and value go back; the Path attribute stays off the line.
  EXPECT_NE(requests[2].find("\r\nCookie: id=42\r\n"), std::string::npos) << requests[2];
  EXPECT_EQ(requests[3].find("Cookie:"), std::string::npos) << "not sent when switched off";
}

TEST_F(InetTest, ProxyListServesPlainHttp) {
  CannedServer origin({{ok_hello}});
  ForwardProxy proxy;
  // "http=" routes plain HTTP to the proxy, which gets the absolute URL on its request line and
  // passes the request on, so the origin still sees the path form.
  const Outcome through =
      exchange(origin.port(), {.object = "/p?q", .proxy_list = "http=" + proxy.address()});
  EXPECT_EQ(through.body, "hello");
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_TRUE(proxy.requests()[0].starts_with(
      "GET http://127.0.0.1:" + std::to_string(origin.port()) + "/p?q HTTP/1.1\r\n"))
      << proxy.requests()[0];
  EXPECT_TRUE(origin.requests()[0].starts_with("GET /p?q HTTP/1.1\r\n"));

  // An empty entry after "http=" means no proxy: the request goes straight to the origin and the
  // proxy's count stays at 1.
  const Outcome direct = exchange(origin.port(), {.proxy_list = "http="});
  EXPECT_EQ(direct.body, "hello");
  EXPECT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(origin.requests().size(), 2u);
}

TEST_F(InetTest, SecureRequestsTrustOnlyWhatTheyShould) {
  const TestCertificates good = make_test_certificates();
  CannedServer trusted({{ok_hello}}, good);
  CannedServer other_address({{ok_hello}}, make_test_certificates("127.0.0.2"));
  CannedServer self_signed({{ok_hello}}, make_self_signed_certificates());
  // The test authority is trusted from here until the null call below, after which only the
  // system's store is asked, as the last check's message says.
  InetTestTrustCertificates(good.authority_pem.c_str());

  const Outcome fine = exchange(trusted.port(), {.flags = INTERNET_FLAG_SECURE});
  EXPECT_TRUE(fine.sent);
  EXPECT_EQ(fine.body, "hello");

  for (const CannedServer* server : {&other_address, &self_signed}) {
    const Outcome refused = exchange(server->port(), {.flags = INTERNET_FLAG_SECURE});
    EXPECT_FALSE(refused.sent);
    EXPECT_EQ(refused.body, "");
    EXPECT_EQ(refused.headers, std::nullopt);
    EXPECT_TRUE(server->requests().empty());
  }

  InetTestTrustCertificates(nullptr);
  EXPECT_FALSE(exchange(trusted.port(), {.flags = INTERNET_FLAG_SECURE}).sent)
      << "the system's store does not know the test authority";
}

TEST_F(InetTest, SecureRequestIsNotFollowedOntoPlainHttp) {
  const TestCertificates identity = make_test_certificates();
  CannedServer plain({{ok_hello}});
  const std::string down =
      "HTTP/1.1 302 Found\r\nLocation: " + plain.url("/") + "\r\nContent-Length: 0\r\n\r\n";
  CannedServer secure({{down}}, identity);
  InetTestTrustCertificates(identity.authority_pem.c_str());
  // The 302 points at plain HTTP on another port; the secure request hands back the 302 itself
  // with its empty body and never contacts the plain server.
  const Outcome outcome = exchange(secure.port(), {.flags = INTERNET_FLAG_SECURE});
  EXPECT_EQ(outcome.headers, down);
  EXPECT_EQ(outcome.body, "");
  EXPECT_TRUE(plain.requests().empty());
}

TEST_F(InetTest, FaultsEndInADefinedState) {
  // Short times keep each fault case under a second; the trickling case is the one that runs into
  // the deadline of 1000 ms.
  InetTestSetTimeouts(500, 200);
  InetTestSetDeadline(1000);
  RefusingPort refusing;
  const std::string huge_headers =
      "HTTP/1.1 200 OK\r\nX-Big: " + std::string(10 << 20, 'h') + "\r\nContent-Length: 0\r\n\r\n";
  CannedServer cut({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf"}});
  CannedServer silent({{"", 0, true}});
  CannedServer stalls({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome", 0, true}});
  CannedServer huge({{huge_headers}});
  std::string slow_lines = "HTTP/1.1 200 OK\r\n";
  for (int line = 0; line < 100; ++line) slow_lines += "X-Slow: 1\r\n";
  // A trickle_from of 17 is the length of "HTTP/1.1 200 OK\r\n": the status line arrives at once
  // and the hundred header lines after it trickle.
  CannedServer trickles({{.bytes = slow_lines + "Content-Length: 0\r\n\r\n", .trickle_from = 17}});
  struct {
    const char* name;
    int port;
    DWORD flags;
    bool sent;
    std::string body;
    bool has_headers;
    DWORD error;
  } cases[] = {
      {"refused", refusing.port(), 0, false, "", false, ERROR_INTERNET_CANNOT_CONNECT},
      {"closed in mid-body", cut.port(), 0, true, "half", true, ERROR_INTERNET_CONNECTION_ABORTED},
      {"silent", silent.port(), 0, false, "", false, ERROR_INTERNET_CONNECTION_ABORTED},
      {"silent in the TLS handshake", silent.port(), INTERNET_FLAG_SECURE, false, "", false,
       ERROR_INTERNET_CANNOT_CONNECT},
      {"silent in mid-body", stalls.port(), 0, true, "some", true,
       ERROR_INTERNET_CONNECTION_ABORTED},
      {"10 MB of headers", huge.port(), 0, false, "", false, ERROR_INTERNET_CONNECTION_ABORTED},
      {"header lines trickled past the deadline", trickles.port(), 0, false, "", false,
       ERROR_INTERNET_TIMEOUT},
  };
  // Every fault case ends with a failed final read whose error names the fault; headers exist only
  // where the server's head arrived whole before the fault, as with the cut and stalled bodies.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = exchange(c.port, {.flags = c.flags});
    EXPECT_EQ(outcome.sent, c.sent);
    EXPECT_EQ(outcome.body, c.body);
    EXPECT_FALSE(outcome.last_read_ok);
    EXPECT_EQ(outcome.read_error, c.error);
    EXPECT_EQ(outcome.headers.has_value(), c.has_headers);
  }
}

TEST_F(InetTest, IdleTimeEndsOnlyASilentServer) {
  // Here the idle time is what ends an exchange: 500 ms without a byte ends it, while a slow but
  // steady trickle does not.
  InetTestSetTimeouts(0, 500);
  InetTestSetDeadline(60'000);  // a hang guard: each case ends well before
  const std::string status = "HTTP/1.1 200 OK\r\n";
  const std::string body_head = status + "Content-Length: 100\r\n\r\n";
  CannedServer header_trickles(
      {{.bytes = status + "X-Slow: " + std::string(100, 's') + "\r\nContent-Length: 5\r\n\r\nhello",
        .trickle_from = status.size()}});
  CannedServer body_trickles(
      {{.bytes = body_head + std::string(100, 'b'), .trickle_from = body_head.size()}});
  CannedServer silent_in_line({{status + "X-Part", 0, true}});
  struct {
    const char* name;
    int port;
    bool sent;
    std::string body;
    DWORD error;
  } cases[] = {
      {"a header line trickled for longer than the idle time", header_trickles.port(), true,
       "hello", ERROR_SUCCESS},
      {"a body trickled for longer than the idle time", body_trickles.port(), true,
       std::string(100, 'b'), ERROR_SUCCESS},
      {"silent in mid-line", silent_in_line.port(), false, "", ERROR_INTERNET_CONNECTION_ABORTED},
  };
  // The trickled cases end cleanly with their whole body; the server that falls silent inside a
  // header line ends in ERROR_INTERNET_CONNECTION_ABORTED with nothing sent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = exchange(c.port, {});
    EXPECT_EQ(outcome.sent, c.sent);
    EXPECT_EQ(outcome.body, c.body);
    EXPECT_EQ(outcome.read_error, c.error);
  }
}

TEST_F(InetTest, ServerNameIsAHostNameAndNothingElse) {
  CannedServer server({{ok_hello}});
  ForwardProxy proxy;
  const std::optional<std::string> routes[] = {std::nullopt, "http=" + proxy.address()};
  // Each name is refused before any connection, direct or through the proxy, with the error an
  // unknown host gives.
  for (const char* name : {"someone@127.0.0.1", "127.0.0.1?", "127.0.0.1#", "127.0.0.1/x"}) {
    for (const std::optional<std::string>& proxy_list : routes) {
      SCOPED_TRACE(std::string(name) + (proxy_list ? " through the proxy" : " direct"));
      const Outcome outcome = exchange(server.port(), {.proxy_list = proxy_list, .server = name});
      EXPECT_FALSE(outcome.sent);
      EXPECT_EQ(outcome.read_error, ERROR_INTERNET_CANNOT_CONNECT) << "like an unknown host";
    }
  }
  // gtest evaluates a streamed message only when the check fails, so requests()[0] is read only
  // when there is a request.
  EXPECT_TRUE(server.requests().empty()) << server.requests()[0];
  EXPECT_TRUE(proxy.requests().empty()) << proxy.requests()[0];
}

TEST_F(InetTest, HandlesRefuseWhatThisClientDoesNotDo) {
  // INTERNET_FLAG_ASYNC is refused, and so is a proxied session without a proxy list.
  EXPECT_EQ(InternetOpenA("a", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, INTERNET_FLAG_ASYNC),
            nullptr);
  EXPECT_EQ(InternetOpenA("a", INTERNET_OPEN_TYPE_PROXY, nullptr, nullptr, 0), nullptr);
  Handle session(InternetOpenA("a", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  ASSERT_NE(session, nullptr);
  // An empty server name and a service other than INTERNET_SERVICE_HTTP give no connection.
  EXPECT_EQ(InternetConnectA(session.get(), "", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0),
            nullptr);
  EXPECT_EQ(InternetConnectA(session.get(), "127.0.0.1", 80, nullptr, nullptr, 1, 0, 0), nullptr);
  // Port 9 has no server, yet connecting succeeds, since nothing goes on the network before a
  // send.
  Handle connection(InternetConnectA(session.get(), "127.0.0.1", 9, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  ASSERT_NE(connection, nullptr) << "no network is touched yet";
  // A session handle in place of a connection, an HTTP/2 version and a referrer are each refused.
  EXPECT_EQ(HttpOpenRequestA(session.get(), "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(HttpOpenRequestA(connection.get(), "GET", "/", "HTTP/2", nullptr, nullptr, 0, 0),
            nullptr);
  EXPECT_EQ(HttpOpenRequestA(connection.get(), "GET", "/", nullptr, "http://r/", nullptr, 0, 0),
            nullptr);
  // Reading from a connection handle fails with ERROR_INVALID_HANDLE and sets the count of 7 to 0.
  DWORD count = 7;
  EXPECT_FALSE(InternetReadFile(connection.get(), nullptr, 0, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(InternetCloseHandle(nullptr));
}

}  // namespace
