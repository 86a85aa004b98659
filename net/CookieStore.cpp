/*
 * Keeps cookies per host as name and data pairs in the order first seen, under one mutex.
 * StoreFromHeaders hands each Set-Cookie line to Store, which overwrites a same-named cookie or
 * appends; CookieHeaderFor joins them for the next request.
 */
#include "net/CookieStore.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace stellix {

CookieStore& CookieStore::Process() {
  static CookieStore store;
  return store;
}

void CookieStore::StoreFromHeaders(std::string_view host, std::string_view rawHeaders) {
  constexpr std::string_view kMarker = "Set-Cookie: ";
  // A whole-block check first, so a response without cookies is never split into lines.
  if (!ContainsIgnoringCase(rawHeaders, kMarker)) return;
  // Lines end in CR LF, or in a bare LF from servers that send only that
  // (libcurl hands the lines over as they arrived): either ending ends a line.
  std::size_t begin = 0;
  while (begin < rawHeaders.size()) {
    auto end = rawHeaders.find('\n', begin);
    if (end == std::string_view::npos) end = rawHeaders.size();
    std::string_view line = rawHeaders.substr(begin, end - begin);
    begin = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!ContainsIgnoringCase(line, kMarker)) continue;
    std::string_view rest = line.substr(std::min(line.size(), kMarker.size()));
    const auto equals = rest.find('=');
    if (equals == std::string_view::npos) {
      // A line with no "=", such as "Set-Cookie: abc", is kept under the empty name and sent back
      // as just "abc".
      Store(host, "", std::string(rest));
    } else {
      Store(host, std::string(rest.substr(0, equals)), std::string(rest.substr(equals + 1)));
    }
  }
}

void CookieStore::Store(std::string_view host, std::string name, std::string data) {
  std::lock_guard lock(mutex_);
  auto it = byHost_.find(host);
  // With std::less<> a string_view host is looked up without a copy; a string key is made only for
  // a new host.
  if (it == byHost_.end()) it = byHost_.emplace(std::string(host), decltype(byHost_)::mapped_type{}).first;
  for (auto& [storedName, storedData] : it->second) {
    // A cookie already stored under this name keeps its place and takes the new data.
    if (storedName == name) {
      storedData = std::move(data);
      return;
    }
  }
  it->second.emplace_back(std::move(name), std::move(data));
}

std::string CookieStore::CookieHeaderFor(std::string_view host) const {
  std::lock_guard lock(mutex_);
  const auto it = byHost_.find(host);
  if (it == byHost_.end()) return {};
  std::string header;
  for (const auto& [name, data] : it->second) {
    if (!header.empty()) header += "; ";
    std::string_view value = data;
    // Data "abc; Path=/" is sent as "abc".
    value = value.substr(0, value.find(';'));
    if (!name.empty()) header += name + "=";
    header += value;
  }
  return header;
}

std::map<std::string, std::string> CookieStore::CookiesOf(std::string_view host) const {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::string> cookies;
  const auto it = byHost_.find(host);
  if (it != byHost_.end()) cookies.insert(it->second.begin(), it->second.end());
  return cookies;
}

void CookieStore::Clear() {
  std::lock_guard lock(mutex_);
  byHost_.clear();
}

}  // namespace stellix
