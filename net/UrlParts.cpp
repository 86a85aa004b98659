#include "net/UrlParts.h"

#include "text/AsciiCase.h"

namespace stellix {

namespace {

// The host part of a URL (host and port) and where it ends.
struct HostPart {
  std::string_view text;
  std::size_t end = 0;  // index just after the host part in the URL
};

HostPart HostPartOf(std::string_view url) {
  std::size_t begin = 0;
  if (StartsWithIgnoringCase(url, "http://")) begin = 7;
  const auto slash = url.find('/', begin);
  const std::size_t end = slash == std::string_view::npos ? url.size() : slash;
  return {url.substr(begin, end - begin), end};
}

// The longest leading decimal number of a text; 0 when there is none.
long long LeadingNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 1'000'000) break;  // far beyond any port; stop before overflow
  }
  return value;
}

}  // namespace

std::string HostOf(std::string_view url) {
  std::string_view host = HostPartOf(url).text;
  host = host.substr(0, host.find(':'));
  return ToLowerAscii(host);
}

std::string PathOf(std::string_view url) {
  const std::size_t end = HostPartOf(url).end;
  if (end >= url.size()) return "/";
  return std::string(url.substr(end));
}

int PortOf(std::string_view url) {
  std::string_view host = HostPartOf(url).text;
  const auto colon = host.find(':');
  if (colon == std::string_view::npos) return 80;
  return static_cast<int>(LeadingNumber(host.substr(colon + 1)));
}

}  // namespace stellix
