#pragma once
// Cookies kept per host name and sent on later requests to that host.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stellix {

class CookieStore {
 public:
  // The process-wide store every fetch uses unless given another.
  static CookieStore& Process();

  // Stores the cookies of a raw response header block (status line and
  // header lines, each ending in CR LF or a bare LF): for each line holding "Set-Cookie: " in
  // any letter case, the line's first 12 characters are removed and the rest
  // is split at its first "=" into name and data (attributes included). The
  // whole block is read however long it is, so no cookie is dropped.
  void StoreFromHeaders(std::string_view host, std::string_view rawHeaders);
  void Store(std::string_view host, std::string name, std::string data);
  // The "name=value; ..." text of a Cookie header for host ("" if none).
  // The value is the data up to its first ";": attributes such as path and
  // expires describe the cookie and are not sent back.
  std::string CookieHeaderFor(std::string_view host) const;
  // name -> data as stored, for inspection.
  std::map<std::string, std::string> CookiesOf(std::string_view host) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> byHost_;
};

}  // namespace stellix
