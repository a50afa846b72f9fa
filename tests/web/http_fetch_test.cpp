// http_fetch against loopback servers: the request as it arrives byte for
// byte, the caller's variables afterwards, and the result, on the main road,
// for each option, and for each fault.
#include "web/http_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/inet/wininet.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

// User-Agent value sent when the caller's headers name no agent.
const std::string default_agent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; Vorlo; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)";
// Lines appended after the Referer line when their names are missing. The text starts with CR LF
// because it joins onto the line before it.
const std::string default_lines =
    "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
const std::string ok_hello = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";

// A reply with `headers` (each ended by CR LF) and `body`.
std::string reply(std::string_view headers, std::string_view body) {
  // Content-Length is taken from the body, so reply("X-A: 1\r\n", "the body") announces 8 bytes.
  return "HTTP/1.1 200 OK\r\n" + std::string(headers) +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// The head of a request as the server receives it, up to its empty line.
std::string head_of(std::string_view request) {
  // The four bytes of the empty line are kept in the result.
  return std::string(request.substr(0, request.find("\r\n\r\n") + 4));
}

using HttpFetchTest = InetFixture;

// No options: the request line carries the address's path and query unchanged. Host carries the
// port. User-Agent, a Referer equal to the full address, and the default lines follow, in that
// order.
TEST_F(HttpFetchTest, EveryOptionLeftOutSendsAPlainGetAndReturnsTheBody) {
  CannedServer server({{reply("X-A: 1\r\n", "the body")}});
  const std::string url = server.url("/api/?url=x&y=1");
  EXPECT_EQ(http_fetch(url), "the body");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0],
            "GET /api/?url=x&y=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                "\r\nUser-Agent: " + default_agent + "\r\nReferer: " + url + default_lines +
                "\r\n\r\n");
}

// The scheme is matched in any letter case. Trusting the test authority lets the handshake
// succeed. reply_headers holds the whole head, including its empty line.
TEST_F(HttpFetchTest, SecureAddressInAnyLetterCaseGoesOverTls) {
  const TestCertificates identity = make_test_certificates();
  CannedServer server({{ok_hello}}, identity);
  InetTestTrustCertificates(identity.authority_pem.c_str());
  const std::string url = "HTTPS://127.0.0.1:" + std::to_string(server.port()) + "/s";
  FetchState state;
  EXPECT_EQ(http_fetch(url, {}, state), "hello");
  EXPECT_EQ(state.reply_headers, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(server.requests()[0].starts_with("GET /s HTTP/1.1\r\n"));
}

// Each row gives the caller's headers and cookies. It then checks what the headers variable holds
// afterwards and the head the server saw. One server answers every row, so each row checks the
// latest request.
TEST_F(HttpFetchTest, DefaultLinesAreAddedWhereTheirNamesAreMissing) {
  CannedServer server({{ok_hello}});
  const std::string url = server.url("/");
  const std::string host_line = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  struct {
    const char* name;
    std::string url;
    Text headers;
    std::optional<Text> cookies;
    Text headers_after;
    std::string sent;      // the head after the request and Host lines
    std::string target{};  // on the request line; empty: the address's path as it is
  } cases[] = {
      {"lower-case agent line names the agent; lower-case referer does not count", url,
       "user-agent: X\r\nreferer: y", std::nullopt,
       "user-agent: X\r\nreferer: y\r\nReferer: " + url + default_lines,
       "user-agent: X\r\nreferer: y\r\nReferer: " + url + default_lines + "\r\n\r\n"},
      {"agent named inside another line", url, "X-Note: User-Agent: Spy\r\nA: 1", std::nullopt,
       "X-Note: User-Agent: Spy\r\nA: 1\r\nReferer: " + url + default_lines,
       "User-Agent: Spy\r\nX-Note: User-Agent: Spy\r\nA: 1\r\nReferer: " + url + default_lines +
           "\r\n\r\n"},
      {"text ending in CR LF gets an empty line", url, "A: 1\r\n", std::nullopt,
       "A: 1\r\n\r\nReferer: " + url + default_lines,
       "User-Agent: " + default_agent + "\r\nA: 1\r\nReferer: " + url + default_lines + "\r\n\r\n"},
      {"address holding Accept: stops that line", url + "?Accept:", "", std::nullopt,
       "Referer: " + url +
           "?Accept:\r\nAccept-Language: zh-cn\r\n"
           "Content-Type: application/x-www-form-urlencoded",
       "User-Agent: " + default_agent + "\r\nReferer: " + url +
           "?Accept:\r\nAccept-Language: zh-cn\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\n\r\n"},
      {"cookies given: a Cookie line", url, "", Text("a=1; b=2"),
       "Referer: " + url + default_lines + "\r\nCookie: a=1; b=2",
       "User-Agent: " + default_agent + "\r\nReferer: " + url + default_lines +
           "\r\nCookie: a=1; b=2\r\n\r\n"},
      {"cookies given empty: no Cookie line", url, "", Text(), "Referer: " + url + default_lines,
       "User-Agent: " + default_agent + "\r\nReferer: " + url + default_lines + "\r\n\r\n"},
      {"line break in the address escaped in the Referer line too", url + "?a=1\r\nX-Injected: 1",
       "", std::nullopt, "Referer: " + url + "?a=1%0D%0AX-Injected: 1" + default_lines,
       "User-Agent: " + default_agent + "\r\nReferer: " + url + "?a=1%0D%0AX-Injected: 1" +
           default_lines + "\r\n\r\n",
       "/?a=1%0D%0AX-Injected:%201"},
  };
  // Row by row: a lower-case agent line counts as the agent, but a lower-case referer does not, so
  // a Referer is still added. An agent named inside another line's value is sent as User-Agent.
  // The empty line of a text ending in CR LF stays in the variable but is not sent. An address
  // containing "Accept:" counts as an Accept line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FetchState state;
    state.headers = c.headers;
    state.cookies = c.cookies;
    EXPECT_EQ(http_fetch(c.url, {}, state), "hello");
    EXPECT_EQ(state.headers, c.headers_after);
    const std::string target = c.target.empty() ? c.url.substr(c.url.find('/', 8)) : c.target;
    const std::string request_line = "GET " + target + " HTTP/1.1\r\n";
    // In the last row a line break in the address is sent as %0D%0A in both Referer and target,
    // while the space becomes %20 only in the target.
    EXPECT_EQ(head_of(server.requests().back()), request_line + host_line + c.sent);
  }
}

// A second call with the same state finds Referer and the default lines already present, so it
// adds only a new Cookie line. The headers variable grows by one Cookie line per call.
TEST_F(HttpFetchTest, OneHeaderVariableTwiceGetsOnlyTheCookieLineAgain) {
  CannedServer server({{ok_hello}});
  FetchState state;
  state.cookies = "k=v";
  http_fetch(server.url("/"), {}, state);
  state.cookies = "k=v";
  http_fetch(server.url("/"), {}, state);
  EXPECT_EQ(state.headers,
            "Referer: " + server.url("/") + default_lines + "\r\nCookie: k=v\r\nCookie: k=v");
}

// Method 0 sends GET without a body, 1 sends POST, and 2 sends GET with a body. post_bytes win
// over post_text. With a non-zero method, post_bytes come back holding the bytes sent, zero bytes
// included.
TEST_F(HttpFetchTest, MethodChoosesTheVerbAndTheBody) {
  CannedServer server({{ok_hello}});
  struct {
    const char* name;
    int method;
    Text post_text;
    Bytes post_bytes;
    std::string request_start;
    std::string body_sent;
    Bytes post_bytes_after;
  } cases[] = {
      {"method 0: no body", 0, "ignored", Bytes(), "GET ", "", Bytes()},
      {"method 1 takes the text", 1, "a=1&b=\xD6\xD0", Bytes(), "POST ", "a=1&b=\xD6\xD0",
       Bytes(std::string("a=1&b=\xD6\xD0"))},
      {"method 2: GET with a body", 2, "q", Bytes(), "GET ", "q", Bytes(std::string("q"))},
      {"bytes win over the text", 1, "text", Bytes(std::string("by\0tes", 6)), "POST ",
       std::string("by\0tes", 6), Bytes(std::string("by\0tes", 6))},
      {"both empty: an empty POST", 1, "", Bytes(), "POST ", "", Bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FetchState state;
    state.post_bytes = c.post_bytes;
    EXPECT_EQ(
        http_fetch(server.url("/form"), {.method = c.method, .post_text = c.post_text}, state),
        "hello");
    const std::string request = server.requests().back();
    EXPECT_TRUE(request.starts_with(c.request_start + "/form HTTP/1.1\r\n")) << request;
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), c.body_sent);
    // A Content-Length line is sent exactly when the method is non-zero, even for an empty POST.
    EXPECT_EQ(request.find("Content-Length:") != std::string::npos, c.method != 0) << request;
    EXPECT_EQ(state.post_bytes, c.post_bytes_after);
  }
}

// Through a proxy the request line carries the full address. An empty proxy text connects
// directly, so the proxy's count stays at 1 while the origin's reaches 2.
TEST_F(HttpFetchTest, ProxyGivenSendsPlainHttpThroughIt) {
  CannedServer origin({{ok_hello}});
  ForwardProxy proxy;
  FetchState state;
  EXPECT_EQ(http_fetch(origin.url("/via"), {.proxy = proxy.address()}, state), "hello");
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_TRUE(proxy.requests()[0].starts_with("GET " + origin.url("/via") + " HTTP/1.1\r\n"));

  EXPECT_EQ(http_fetch(origin.url("/direct"), {.proxy = Text()}, state), "hello")
      << "the list \"http=\" names no proxy";
  EXPECT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(origin.requests().size(), 2u);
}

TEST_F(HttpFetchTest, RedirectsAreFollowedUnlessSwitchedOff) {
  const std::string moved =
      "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 4\r\n\r\nmove";
  const std::string final_reply = reply("", "done");
  {
    CannedServer server({{moved}, {final_reply}});
    FetchState state;
    // The redirect is followed, so the body and reply headers come from the final reply.
    EXPECT_EQ(http_fetch(server.url("/"), {}, state), "done");
    // Dropping the last four bytes removes the body "done", leaving the head.
    EXPECT_EQ(state.reply_headers, final_reply.substr(0, final_reply.size() - 4));
    EXPECT_EQ(state.location, state.reply_headers) << "no Location line: the whole headers";
  }
  {
    CannedServer server({{moved}, {final_reply}});
    FetchState state;
    // With redirects off, the 302 body comes back and location holds the Location value. Only one
    // request is made.
    EXPECT_EQ(http_fetch(server.url("/"), {.no_redirect = true}, state), "move");
    EXPECT_EQ(state.location, "/next");
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

// Each row starts from a given location and a stale reply-cookie text. Set-Cookie lines give their
// first pair, joined by "; ". Lower-case set-cookie adds nothing. A Set-Cookie2 line adds an empty
// pair. Content-Location counts as a Location line and the last one wins. An empty Location value
// gives the whole headers.
TEST_F(HttpFetchTest, ReplyHeaderScanFindsLocationAndCookies) {
  struct {
    const char* name;
    std::string headers;
    Text location_before;
    Text location_after;  // "*": the whole reply headers
    Text reply_cookies;
  } cases[] = {
      {"cookie pairs joined", "Set-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\n", "", "*",
       "a=1; b=2"},
      {"lower-case set-cookie adds nothing", "set-cookie: c=3\r\n", "kept", "kept", ""},
      {"Set-Cookie2 adds an empty pair", "Set-Cookie: a=1\r\nSet-Cookie2: d=4\r\n", "kept", "kept",
       "a=1; "},
      {"last Location-like line wins", "Location: /next\r\nContent-Location: /c\r\n", "", "/c", ""},
      {"empty Location value", "Location:   \r\n", "old", "*", ""},
      {"no cookie line drops the caller's", "X: y\r\n", "", "*", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CannedServer server({{reply(c.headers, "")}});
    FetchState state;
    state.location = c.location_before;
    state.reply_cookies = "stale=1";
    EXPECT_EQ(http_fetch(server.url("/"), {}, state), "");
    EXPECT_EQ(state.location, c.location_after == "*" ? state.reply_headers : c.location_after);
    // reply_cookies is rebuilt on every call, so "stale=1" never survives. cookies stays unset
    // because none was given.
    EXPECT_EQ(state.reply_cookies, c.reply_cookies);
    EXPECT_EQ(state.cookies, std::nullopt);
  }
}

// Given cookies are merged with the reply's as merge_cookies does: "a=1; b=2" with "b=3; path=/"
// and "c=deleted" gives "b=3; a=1".
TEST_F(HttpFetchTest, GivenCookiesAreMergedAndTheLayersOwnCookiesStayOff) {
  CannedServer server({{reply("Set-Cookie: b=3; path=/\r\nSet-Cookie: c=deleted\r\n", "")}});
  FetchState state;
  state.cookies = "a=1; b=2";
  http_fetch(server.url("/"), {}, state);
  EXPECT_EQ(state.cookies, "b=3; a=1");
  EXPECT_EQ(state.reply_cookies, "b=3;c=deleted");

  // Given but empty cookies still take part in the merge, so only "b=3" remains once "c=deleted"
  // is dropped.
  FetchState empty_given;
  empty_given.cookies = Text();
  http_fetch(server.url("/"), {}, empty_given);
  EXPECT_EQ(empty_given.cookies, "b=3");

  // Third request: the given-cookie calls stored nothing in the connection layer, so no Cookie
  // line is sent.
  http_fetch(server.url("/"));
  EXPECT_EQ(server.requests()[2].find("Cookie:"), std::string::npos)
      << "cookies of the given-cookie calls were not kept";
  // Fourth request: the previous call left cookies out, so the layer stored the reply's "b=3" and
  // now sends it.
  http_fetch(server.url("/"));
  const std::string last = server.requests()[3];
  const std::size_t cookie_line = last.find("\r\nCookie: ");
  ASSERT_NE(cookie_line, std::string::npos) << "left out, the layer keeps and sends them";
  EXPECT_NE(last.substr(cookie_line, last.find("\r\n", cookie_line + 2)).find("b=3"),
            std::string::npos);
}

// "utf-8" in lower case starting before body index 499 converts the body to GBK. Starting at 498
// it converts; at 499 it does not. Upper-case "UTF-8" in the body does not convert. In the headers
// any letter case converts, wherever the body's mark lies.
TEST_F(HttpFetchTest, Utf8TestLooksAtTheBodyStartOrTheHeaders) {
  const std::string han_utf8 = "\xE4\xB8\xAD";  // 中
  const std::string han_gbk = "\xD6\xD0";
  struct {
    const char* name;
    std::string headers;
    std::string body;
    std::string result;
  } cases[] = {
      {"utf-8 at 499", "", std::string(498, '.') + "utf-8" + han_utf8,
       std::string(498, '.') + "utf-8" + han_gbk},
      {"utf-8 at 500", "", std::string(499, '.') + "utf-8" + han_utf8,
       std::string(499, '.') + "utf-8" + han_utf8},
      {"UTF-8 in the body only", "", "UTF-8" + han_utf8, "UTF-8" + han_utf8},
      {"charset in the headers", "Content-Type: text/html; charset=UTF-8\r\n", han_utf8, han_gbk},
      {"utf-8 at 600 and in the headers", "X: Utf-8\r\n", std::string(599, '.') + han_utf8,
       std::string(599, '.') + han_gbk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CannedServer server({{reply(c.headers, c.body)}});
    EXPECT_EQ(http_fetch(server.url("/")), c.result);
  }
}

// The result stops at the first zero byte of the body.
TEST_F(HttpFetchTest, ResultEndsAtTheFirstZeroByte) {
  CannedServer server({{reply("", std::string("ab\0cd", 5))}});
  EXPECT_EQ(http_fetch(server.url("/")), "ab");
}

// Headers four times past 5000 bytes are read whole, and the Location and Set-Cookie lines after
// the padding are still found.
TEST_F(HttpFetchTest, HeadersLongerThan5000BytesArriveWholeAndAreScanned) {
  const std::string padding = "X-Pad: " + std::string(20000, 'p') + "\r\n";
  CannedServer server({{reply(padding + "Location: /far\r\nSet-Cookie: s=1\r\n", "ok")}});
  FetchState state;
  EXPECT_EQ(http_fetch(server.url("/"), {}, state), "ok");
  EXPECT_GT(state.reply_headers.size(), 20000u);
  EXPECT_TRUE(state.reply_headers.ends_with("Set-Cookie: s=1\r\nContent-Length: 2\r\n\r\n"));
  EXPECT_EQ(state.location, "/far");
  EXPECT_EQ(state.reply_cookies, "s=1");
}

// After each fault reply_cookies is emptied. reply_headers and location are 5000 spaces, except
// where a head did arrive. A body cut mid-way returns what came, with the full head. A redirect
// loop leaves the loop reply and its Location. A user name in the host fails like a refused
// connection.
TEST_F(HttpFetchTest, FaultsEndInTheDefinedState) {
  InetTestSetTimeouts(2000, 200);
  const std::string spaces(5000, ' ');
  const std::string loop = "HTTP/1.1 301 Moved\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n";
  RefusingPort refusing;
  CannedServer cut({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf"}});
  CannedServer silent({{"", 0, true}});
  CannedServer self_signed({{ok_hello}}, make_self_signed_certificates());
  // 10 << 20 is 10 MiB of header value.
  CannedServer huge({{reply("X-Big: " + std::string(10 << 20, 'h') + "\r\n", "")}});
  CannedServer looping({{loop}});
  CannedServer fine({{ok_hello}});
  struct {
    const char* name;
    std::string url;
    std::string result;
    std::string reply_headers;
    std::string location;
  } cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/", "", spaces, spaces},
      {"closed in mid-body", cut.url("/"), "half", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n",
       "*"},
      {"silent", silent.url("/"), "", spaces, spaces},
      {"bad certificate", self_signed.url("/"), "", spaces, spaces},
      {"10 MB of headers", huge.url("/"), "", spaces, spaces},
      {"redirect loop", looping.url("/"), "", loop, "/again"},
      {"user name in the host", "http://someone@127.0.0.1:" + std::to_string(fine.port()) + "/", "",
       spaces, spaces},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FetchState state;
    state.reply_cookies = "stale=1";
    EXPECT_EQ(http_fetch(c.url, {}, state), c.result);
    EXPECT_EQ(state.reply_headers, c.reply_headers);
    EXPECT_EQ(state.location, c.location == "*" ? c.reply_headers : c.location);
    EXPECT_EQ(state.reply_cookies, "");
  }
}

// Each server answers slowly enough to pass the deadline. The result is empty and reply_headers
// holds as much of a head as arrived: the full head, none (spaces), the first 100 Continue block,
// or the redirect.
TEST_F(HttpFetchTest, HostileRepliesFailAtTheDeadline) {
  InetTestSetDeadline(1000);
  using std::chrono_literals::operator""ms;
  const std::string spaces(5000, ' ');
  // Each would end well after the deadline with a reply of its own.
  const std::string body_head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
  CannedServer body_trickle(
      {{.bytes = body_head + std::string(1000, 'b'), .trickle_from = body_head.size()}});
  // A status line and 100 header lines; trickling starts right after the status line, so the head
  // never completes.
  std::string header_lines = "HTTP/1.1 200 OK\r\n";
  for (int line = 0; line < 100; ++line) header_lines += "X-Slow: 1\r\n";
  CannedServer header_trickle({{.bytes = header_lines + "Content-Length: 2\r\n\r\nok",
                                .trickle_from = header_lines.find("\r\n") + 2}});
  const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
  std::string endless;
  // Forty 100 Continue blocks, trickled from the second one, so the final reply comes too late.
  for (int block = 0; block < 40; ++block) endless += go_on;
  CannedServer continues({{.bytes = endless + ok_hello, .trickle_from = go_on.size()}});
  const std::string moved = "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 0\r\n\r\n";
  const CannedReply slowly_moved{.bytes = moved, .silence = 400ms};
  // The four silences of 400 ms add up to 1600 ms before the final reply.
  CannedServer slow_chain({{.bytes = moved},
                           slowly_moved,
                           slowly_moved,
                           slowly_moved,
                           {.bytes = ok_hello, .silence = 400ms}});
  struct {
    const char* name;
    std::string url;
    std::string reply_headers;  // as far as they came
    std::string location;       // "*": the whole reply headers
  } cases[] = {
      {"body trickled", body_trickle.url("/"), body_head, "*"},
      {"header lines trickled", header_trickle.url("/"), spaces, "*"},
      {"100 Continue again and again", continues.url("/"), go_on, "*"},
      {"redirects each after a silence", slow_chain.url("/"), moved, "/next"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FetchState state;
    state.reply_cookies = "stale=1";
    EXPECT_EQ(http_fetch(c.url, {}, state), "");
    EXPECT_EQ(state.reply_headers, c.reply_headers);
    EXPECT_EQ(state.location, c.location == "*" ? c.reply_headers : c.location);
    EXPECT_EQ(state.reply_cookies, "");
  }
}

TEST_F(HttpFetchTest, ConnectionThatCannotBeOpenedLeavesTheCallersVariables) {
  FetchState state;
  state.cookies = "c=1";
  state.reply_cookies = "r=1";
  state.headers = "H: 1";
  state.location = "loc";
  state.post_bytes = Bytes(std::string("pb"));
  state.reply_headers = "rh";
  const FetchState before = state;
  // An address with no host fails before any connection. Every caller variable keeps its value,
  // post_bytes too, even though method 1 with post text would rewrite them on success.
  EXPECT_EQ(http_fetch("http:///no-host", {.method = 1, .post_text = "t"}, state), "");
  EXPECT_EQ(state.cookies, before.cookies);
  EXPECT_EQ(state.reply_cookies, before.reply_cookies);
  EXPECT_EQ(state.headers, before.headers);
  EXPECT_EQ(state.location, before.location);
  EXPECT_EQ(state.post_bytes, before.post_bytes);
  EXPECT_EQ(state.reply_headers, before.reply_headers);
}

// The ceiling is 16 << 20 = 16777216 bytes. A body of exactly that size comes back whole. One byte
// more gives an empty result under any framing, while the head is still read and scanned.
TEST_F(HttpFetchTest, BodyOverTheCeilingCountsAsFailed) {
  const std::size_t ceiling = std::size_t{16} << 20;
  enum class Framing { length, chunked, close };
  struct {
    const char* name;
    Framing framing;
    std::size_t size;
    bool whole;  // false: the result is empty
  } cases[] = {
      {"exactly the ceiling, with its length", Framing::length, ceiling, true},
      {"exactly the ceiling, ended by the close", Framing::close, ceiling, true},
      {"one byte over, with its length", Framing::length, ceiling + 1, false},
      {"one byte over, chunked", Framing::chunked, ceiling + 1, false},
      {"one byte over, ended by the close", Framing::close, ceiling + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body(c.size, 'b');
    std::string headers = "HTTP/1.1 200 OK\r\nLocation: /next\r\nSet-Cookie: s=1\r\n";
    std::string sent_body = body;
    if (c.framing == Framing::length) {
      headers += "Content-Length: " + std::to_string(c.size) + "\r\n";
    } else if (c.framing == Framing::chunked) {
      headers += "Transfer-Encoding: chunked\r\n";
      std::string size_hex;
      // Hex digits are put in front, most significant first: 16777217 becomes "1000001".
      for (std::size_t left = c.size; left > 0; left /= 16) {
        size_hex.insert(size_hex.begin(), "0123456789abcdef"[left % 16]);
      }
      // The body goes as a single chunk, followed by the zero-size chunk and the empty line that
      // end the stream.
      sent_body = size_hex + "\r\n" + body + "\r\n0\r\n\r\n";
    }
    headers += "\r\n";
    CannedServer server({{headers + sent_body}});
    FetchState state;
    const Text result = http_fetch(server.url("/"), {}, state);
    EXPECT_EQ(result.size(), c.whole ? c.size : 0);
    EXPECT_TRUE(!c.whole || result == body);
    EXPECT_EQ(state.reply_headers, headers) << "the reply headers are read and scanned still";
    EXPECT_EQ(state.location, "/next");
    EXPECT_EQ(state.reply_cookies, "s=1");
  }
}

}  // namespace
