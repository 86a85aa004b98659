#include "net/HttpFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace stellix {

namespace {

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
  return out;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view needle) {
  return ToLowerAscii(text).find(ToLowerAscii(needle)) != std::string::npos;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && ToLowerAscii(text.substr(0, prefix.size())) == ToLowerAscii(prefix);
}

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

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
  });
}

struct Transfer {
  std::string body;
  std::string rawHeaders;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<Transfer*>(user)->body.append(data, size * count);
  return size * count;
}

std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // An interim answer (100 Continue) is followed by the real one: keep only
  // the last response's block.
  if (line.starts_with("HTTP/")) transfer->rawHeaders.clear();
  transfer->rawHeaders.append(line);
  return size * count;
}

struct CurlList {
  curl_slist* head = nullptr;
  void Add(const std::string& line) {
    curl_slist* next = curl_slist_append(head, line.c_str());
    if (next == nullptr) throw std::bad_alloc();
    head = next;
  }
  ~CurlList() { curl_slist_free_all(head); }
};

struct EasyHandle {
  CURL* handle = curl_easy_init();
  ~EasyHandle() { curl_easy_cleanup(handle); }
};

struct MultiHandle {
  CURLM* handle = curl_multi_init();
  ~MultiHandle() { curl_multi_cleanup(handle); }
};

// Runs a prepared easy handle to its end, waking at once when `stop` is
// requested. Returns the transfer's result code, or nothing when cancelled.
std::optional<CURLcode> Perform(CURL* easy, std::stop_token stop) {
  MultiHandle multi;
  if (multi.handle == nullptr) return CURLE_FAILED_INIT;
  curl_multi_add_handle(multi.handle, easy);
  std::optional<CURLcode> result = CURLE_FAILED_INIT;
  {
    std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.handle); });
    int running = 1;
    for (;;) {
      if (stop.stop_requested()) {
        result.reset();
        break;
      }
      if (curl_multi_perform(multi.handle, &running) != CURLM_OK) break;
      if (running == 0) {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.handle, &queued)) {
          if (message->msg == CURLMSG_DONE) result = message->data.result;
        }
        break;
      }
      curl_multi_poll(multi.handle, nullptr, 0, 1000, nullptr);
    }
  }
  curl_multi_remove_handle(multi.handle, easy);
  return result;
}

// 0 means the default; counted in long so no time-out overflows.
long TimeoutMilliseconds(int timeoutSeconds) {
  return (timeoutSeconds == 0 ? kDefaultFetchTimeoutSeconds : timeoutSeconds) * 1000L;
}

// A negative time-out has run out before the request could start.
FetchResult TimedOutAtOnce() {
  FetchResult result;
  result.outcome = FetchOutcome::TimedOut;
  return result;
}

// Builds the URL libcurl connects to: always plain http, host in lower case.
std::string WireUrl(std::string_view url) {
  int port = PortOf(url);
  if (port == 0) port = 80;  // an unreadable port means the service's default
  return "http://" + HostOf(url) + ":" + std::to_string(port) + PathOf(url);
}

FetchResult Finish(Transfer& transfer, std::optional<CURLcode> code, CURL* easy) {
  FetchResult result;
  if (!code) {
    result.outcome = FetchOutcome::Cancelled;
    return result;
  }
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  if (*code == CURLE_OK) {
    result.outcome = FetchOutcome::Completed;
    result.body = std::move(transfer.body);
  } else {
    // A body cut off by a broken connection is not the answer: give nothing
    // rather than half a feed.
    result.outcome = *code == CURLE_OPERATION_TIMEDOUT ? FetchOutcome::TimedOut : FetchOutcome::Failed;
  }
  return result;
}

void CommonOptions(CURL* easy, const std::string& wireUrl, Transfer& transfer, int timeoutSeconds) {
  curl_easy_setopt(easy, CURLOPT_URL, wireUrl.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, std::string(kFetchAgent).c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(timeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  // Only plain http is spoken; a redirect elsewhere is not followed.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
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

CookieStore& CookieStore::Process() {
  static CookieStore store;
  return store;
}

void CookieStore::StoreFromHeaders(std::string_view host, std::string_view rawHeaders) {
  constexpr std::string_view kMarker = "Set-Cookie: ";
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
      Store(host, "", std::string(rest));
    } else {
      Store(host, std::string(rest.substr(0, equals)), std::string(rest.substr(equals + 1)));
    }
  }
}

void CookieStore::Store(std::string_view host, std::string name, std::string data) {
  std::lock_guard lock(mutex_);
  auto it = byHost_.find(host);
  if (it == byHost_.end()) it = byHost_.emplace(std::string(host), decltype(byHost_)::mapped_type{}).first;
  for (auto& [storedName, storedData] : it->second) {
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

std::string CompleteHeaderBlock(std::string_view callerHeaders, std::string_view url, std::string_view method,
                                std::string_view body) {
  std::string block(callerHeaders);
  if (!ContainsIgnoringCase(block, "Accept: ")) {
    block +=
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
        "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";
  }
  if (!ContainsIgnoringCase(block, "Referer: ")) {
    block += "Referer: ";
    block += url;
    block += "\r\n";
  }
  if (!ContainsIgnoringCase(block, "Accept-Language: ")) block += "Accept-Language: zh-cn\r\n";
  if (method == "POST" && !body.empty()) {
    block += "Content-Type: application/x-www-form-urlencoded\r\n";
    block += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  return block;
}

FetchResult Fetch(const FetchRequest& request, std::stop_token stop, CookieStore& cookies) {
  const bool isGet = request.method.empty() || request.method == "GET";
  const bool isPost = request.method == "POST";
  if (!isGet && !isPost) return {};
  if (request.timeoutSeconds < 0) return TimedOutAtOnce();
  const std::string host = HostOf(request.url);
  if (host.empty()) return {};

  EnsureCurlReady();
  EasyHandle easy;
  if (easy.handle == nullptr) return {};
  Transfer transfer;
  const std::string wireUrl = WireUrl(request.url);
  CommonOptions(easy.handle, wireUrl, transfer, request.timeoutSeconds);
  curl_easy_setopt(easy.handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

  std::string proxy = request.proxy;
  std::erase(proxy, ' ');
  // An empty proxy also overrides any proxy named in the environment.
  curl_easy_setopt(easy.handle, CURLOPT_PROXY, proxy.c_str());

  CurlList headers;
  const std::string block = CompleteHeaderBlock(request.headers, request.url, request.method, request.body);
  std::size_t begin = 0;
  while (begin < block.size()) {
    auto end = block.find("\r\n", begin);
    if (end == std::string::npos) end = block.size();
    if (end > begin) headers.Add(block.substr(begin, end - begin));
    begin = end + 2;
  }
  const std::string cookie = cookies.CookieHeaderFor(host);
  if (!cookie.empty()) headers.Add("Cookie: " + cookie);
  if (isPost) {
    // The block already says everything about the body; libcurl must not
    // add its own lines or wait for "100 Continue".
    headers.Add("Expect:");
    // A POST without a body says so with "Content-Length: 0", as any HTTP
    // stack does, but names no content type.
    if (request.body.empty()) headers.Add("Content-Type:");
    curl_easy_setopt(easy.handle, CURLOPT_POST, 1L);
    curl_easy_setopt(easy.handle, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy.handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    curl_easy_setopt(easy.handle, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(easy.handle, CURLOPT_HTTPHEADER, headers.head);

  const auto code = Perform(easy.handle, stop);
  FetchResult result = Finish(transfer, code, easy.handle);
  if (result.outcome == FetchOutcome::Completed || result.outcome == FetchOutcome::Failed) {
    cookies.StoreFromHeaders(host, transfer.rawHeaders);
  }
  return result;
}

FetchResult PlainGet(std::string_view url, int timeoutSeconds, std::stop_token stop) {
  if (timeoutSeconds < 0) return TimedOutAtOnce();
  if (HostOf(url).empty()) return {};
  EnsureCurlReady();
  EasyHandle easy;
  if (easy.handle == nullptr) return {};
  Transfer transfer;
  const std::string wireUrl = WireUrl(url);
  CommonOptions(easy.handle, wireUrl, transfer, timeoutSeconds);
  curl_easy_setopt(easy.handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(easy.handle, CURLOPT_PROXY, "");
  curl_easy_setopt(easy.handle, CURLOPT_HTTPGET, 1L);
  CurlList headers;
  headers.Add("Accept: */*");
  curl_easy_setopt(easy.handle, CURLOPT_HTTPHEADER, headers.head);
  return Finish(transfer, Perform(easy.handle, stop), easy.handle);
}

AsyncFetch::AsyncFetch(FetchRequest request, Completion onDone, CookieStore& cookies)
    : worker_([request = std::move(request), onDone = std::move(onDone), &cookies](std::stop_token stop) {
        FetchResult result = Fetch(request, stop, cookies);
        if (onDone) onDone(std::move(result));
      }) {}

AsyncFetch::~AsyncFetch() = default;  // std::jthread requests stop and joins

void AsyncFetch::Wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace stellix
