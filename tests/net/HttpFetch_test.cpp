// The parts of HttpFetch that need no network: URL pieces, the header
// block and the cookie rules.
#include "net/HttpFetch.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

// One URL with the host, path and port that HostOf, PathOf and PortOf must return for it.
struct UrlCase {
  std::string url, host, path;
  int port;
};

TEST(HttpFetchUrl, HostPathAndPort) {
  // The host is lowercased, and the scheme is optional and case-blind. The path defaults to "/"
  // and keeps its query. The port defaults to 80, is 0 when it is not numeric, and otherwise is
  // its leading digits.
  const UrlCase cases[] = {
      {"HTTP://Data.Example.COM:8080/zt/6haomen.asp?a=macaujc/y/2024", "data.example.com",
       "/zt/6haomen.asp?a=macaujc/y/2024", 8080},
      {"example.com", "example.com", "/", 80},
      {"http://example.com", "example.com", "/", 80},
      {"Example.com/zt/6.asp", "example.com", "/zt/6.asp", 80},
      {"http://example.com:abc/x", "example.com", "/x", 0},
      {"http://127.0.0.1:8086/zt/6hbz.txt", "127.0.0.1", "/zt/6hbz.txt", 8086},
      {"http://h:12x/", "h", "/", 12},  // the longest leading number
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostOf(c.url), c.host) << c.url;
    EXPECT_EQ(PathOf(c.url), c.path) << c.url;
    EXPECT_EQ(PortOf(c.url), c.port) << c.url;
  }
}

// With no caller headers, no method and no body, only Accept, Referer and Accept-Language are
// added, each ending in CRLF. Referer is the URL exactly as given, with its case kept.
TEST(HttpFetchHeaders, NoCallerHeadersGiveExactlyThreeLines) {
  EXPECT_EQ(CompleteHeaderBlock("", "HTTP://Host/x", "", ""),
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
            "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
            "Referer: HTTP://Host/x\r\n"
            "Accept-Language: zh-cn\r\n");
}

// Caller lines stay first and unchanged. Accept and Accept-Language given in lowercase count as
// present, so only Referer is appended.
TEST(HttpFetchHeaders, PresenceTestsIgnoreCase) {
  const std::string block = CompleteHeaderBlock("accept: text/html\r\naccept-language: en\r\n", "u", "GET", "");
  EXPECT_EQ(block, "accept: text/html\r\naccept-language: en\r\nReferer: u\r\n");
}

// The form Content-Type and Content-Length are added only for a POST with a non-empty body; the
// length is the body's byte count, 3 for "a=1". A GET body adds neither.
TEST(HttpFetchHeaders, PostBodyLines) {
  EXPECT_NE(CompleteHeaderBlock("", "u", "POST", "a=1")
                .find("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n"),
            std::string::npos);
  EXPECT_EQ(CompleteHeaderBlock("", "u", "POST", "").find("Content-"),
            std::string::npos);  // libcurl adds "Content-Length: 0"
  EXPECT_EQ(CompleteHeaderBlock("", "u", "GET", "ignored").find("Content-"), std::string::npos);
  // A caller's own Content-Type is the only one sent.
  const std::string json = CompleteHeaderBlock("Content-Type: application/json\r\n", "u", "POST", "{}");
  EXPECT_EQ(json.find("x-www-form-urlencoded"), std::string::npos);
  EXPECT_NE(json.find("Content-Length: 2\r\n"), std::string::npos);
}

// Set-Cookie is matched in any case, and the name ends at the first "=", so "sid" keeps "abc=def;
// path=/". The Cookie header sends each value only up to its first ";". A cookie with an empty
// name is sent as its bare value, and a host with no cookies gets an empty header.
TEST(CookieStore, SetCookieLinesAsTheRuleCutsThem) {
  CookieStore store;
  store.StoreFromHeaders("h",
                         "HTTP/1.1 200 OK\r\n"
                         "set-cookie: sid=abc=def; path=/\r\n"  // split at the first "="
                         "Set-Cookie: flag\r\n"                 // no "=": empty name
                         "Content-Type: text/plain\r\n\r\n");
  const auto cookies = store.CookiesOf("h");
  ASSERT_EQ(cookies.size(), 2u);
  EXPECT_EQ(cookies.at("sid"), "abc=def; path=/");
  EXPECT_EQ(cookies.at(""), "flag");
  EXPECT_EQ(store.CookieHeaderFor("h"), "sid=abc=def; flag");
  EXPECT_EQ(store.CookieHeaderFor("other"), "");
}

// A second store of "a" overwrites its value while "b" is added beside it.
TEST(CookieStore, LaterCookieReplacesSameName) {
  CookieStore store;
  store.StoreFromHeaders("h", "Set-Cookie: a=1\r\n");
  store.StoreFromHeaders("h", "Set-Cookie: a=2\r\nSet-Cookie: b=3\r\n");
  EXPECT_EQ(store.CookieHeaderFor("h"), "a=2; b=3");
}

// A server that ends its header lines with a bare LF: each line is still
// one line, so no cookie swallows the lines after it.
TEST(CookieStore, LinesEndingInABareLineFeedAreLinesToo) {
  CookieStore store;
  store.StoreFromHeaders("h", "HTTP/1.0 200 OK\nSet-Cookie: a=1\nSet-Cookie: b=2; path=/\nContent-Length: 2\n\n");
  const auto cookies = store.CookiesOf("h");
  // Comparing the whole map shows that neither the status line nor Content-Length became a cookie.
  EXPECT_EQ(cookies, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2; path=/"}}));
  EXPECT_EQ(store.CookieHeaderFor("h"), "a=1; b=2");
}

// A 2000-character header line comes before the cookie, and the cookie after it is still kept.
TEST(CookieStore, LongHeaderBlocksKeepTheirCookies) {
  CookieStore store;
  std::string block = "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(2000, 'x') + "\r\nSet-Cookie: late=1\r\n\r\n";
  store.StoreFromHeaders("h", block);
  EXPECT_EQ(store.CookieHeaderFor("h"), "late=1");
}

}  // namespace
}  // namespace stellix
