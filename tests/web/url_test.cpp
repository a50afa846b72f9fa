#include "web/url.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
  std::string_view url, host, host_with_port, main_domain;
  int port;
  std::string_view path;
};

void expect_parts(const UrlCase& c) {
  SCOPED_TRACE(c.url);
  EXPECT_EQ(url_host(c.url), c.host);
  EXPECT_EQ(url_host(c.url, false, true), c.host_with_port);
  EXPECT_EQ(url_host(c.url, true), c.main_domain);
  EXPECT_EQ(url_port(c.url), c.port);
  EXPECT_EQ(url_path(c.url), c.path);
}

TEST(UrlParts, CutTellingAddresses) {
  const UrlCase cases[] = {
      {"http://files.example.com/pub/a.txt", "files.example.com", "files.example.com",
       "example.com", 80, "/pub/a.txt"},
      {"files.example.com/pub/a.txt", "files.example.com", "files.example.com", "example.com", 80,
       "/pub/a.txt"},
      {"files.example.com", "files.example.com", "files.example.com", "example.com", 80, "/"},
      {"https://files.example.com:444", "files.example.com", "files.example.com:444", "example.com",
       444, "/"},
      {"http://files.example.com:81/a?b=c", "files.example.com", "files.example.com:81",
       "example.com", 81, "/a?b=c"},
      {"HTTP://Files.Example.COM/Pub/A.TXT?Q=AbC", "files.example.com", "files.example.com",
       "example.com", 80, "/Pub/A.TXT?Q=AbC"},
      {"HTTPS://Example.COM", "example.com", "example.com", "example.com", 443, "/"},
      {"localhost:81", "localhost", "localhost:81", "localhost", 81, "/"},
      {"http://example.com?q=1", "example.com?q=1", "example.com?q=1", "example.com?q=1", 80, "/"},
      {"http://example.com?q=a/b", "example.com?q=a", "example.com?q=a", "example.com?q=a", 80,
       "/b"},
      {"http://example.com/search?u=http://other.example.org/x", "example.com", "example.com",
       "example.com", 80, "/search?u=http://other.example.org/x"},
      {"example.com/go?to=http://other.example.org/x/y", "other.example.org", "other.example.org",
       "example.org", 80, "/x/y"},
      {"example.com/go?to=https://other.example.org/x", "example.com", "example.com", "example.com",
       80, "/go?to=https://other.example.org/x"},
      {"ftp://files.example.com/pub/a.txt", "ftp", "ftp:", "ftp", 0,
       "//files.example.com/pub/a.txt"},
      {"", "", "", "", 80, "/"},
      {"http://tp/index.html", "tp", "tp", "tp", 80, "//tp/index.html"},
      {"https-gw.example.com/x", "https-gw.example.com", "https-gw.example.com", "example.com", 443,
       "/x"},
      {"http://example.com:/x", "example.com", "example.com:", "example.com", 0, "/x"},
      {"http://192.168.1.20:81/x", "192.168.1.20", "192.168.1.20:81", "1.20", 81, "/x"},
      {"http://files.example.com./x", "files.example.com.", "files.example.com.", "example.com", 80,
       "/x"},
      {"http://a..b/x", "a..b", "a..b", ".b", 80, "/x"},
      {"http://[::1]:81/x", "[", "[::1]:81", "[", 81, "/x"},
      {"http:///x", "", "", "", 80, "///x"},
      {"https://", "", "", "", 443, "//"},
  };
  for (const auto& c : cases) expect_parts(c);
}

TEST(UrlParts, UserNamesStayInTheHostText) {
  const UrlCase cases[] = {
      {"http://user@files.example.com/x", "user@files.example.com", "user@files.example.com",
       "example.com", 80, "/x"},
      {"http://user@example.com/x", "user@example.com", "user@example.com", "user@example.com", 80,
       "/x"},
      // With a password the host ends at its colon, and the port reads what follows the last one.
      {"http://user:pw@example.com:81/x", "user", "user:pw@example.com:81", "user", 81, "/x"},
      {"http://user:pw@example.com/x", "user", "user:pw@example.com", "user", 0, "/x"},
      {"http://user:12pw@example.com/x", "user", "user:12pw@example.com", "user", 12, "/x"},
      {"http://tp:pw@example.com/x", "tp", "tp:pw@example.com", "tp", 0, "//tp:pw@example.com/x"},
  };
  for (const auto& c : cases) expect_parts(c);
}

TEST(UrlParts, LeaveTwoByteCharactersAlone) {
  // GBK: 中文.com/名, and a host whose 'A' is the second byte of a character.
  expect_parts({"http://\xD6\xD0\xCE\xC4.com/\xC3\xFB", "\xD6\xD0\xCE\xC4.com",
                "\xD6\xD0\xCE\xC4.com", "\xD6\xD0\xCE\xC4.com", 80, "/\xC3\xFB"});
  expect_parts({"http://\x81\x41.COM/A", "\x81\x41.com", "\x81\x41.com", "\x81\x41.com", 80, "/A"});
}

TEST(UrlParts, BothOptionsCutTheDomainBeforeThePort) {
  EXPECT_EQ(url_host("https://files.example.com:444", true, true), "example.com:444");
}

TEST(UrlParts, ResolverRequestKeepsTheLinkWhateverItHolds) {
  const std::string link = "HTTPS://Pan.Example.com/s/1AbC?pwd=x:y@z http://q/ /";
  for (const std::string endpoint : {"http://127.0.0.1:8787", "https://Res.Example.com"}) {
    const std::string url = endpoint + "/baidu/?url=" + link;
    SCOPED_TRACE(url);
    const bool secure = endpoint.starts_with("https");
    EXPECT_EQ(url_host(url), secure ? "res.example.com" : "127.0.0.1");
    EXPECT_EQ(url_port(url), secure ? 443 : 8787);
    EXPECT_EQ(url_path(url), "/baidu/?url=" + link);
  }
}

}  // namespace
