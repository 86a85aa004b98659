#include "net/HttpFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "text/AsciiCase.h"

namespace stellix {

namespace {

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
  });
}

struct Transfer {
  std::string body;
  std::string rawHeaders;
  std::size_t maxBodyBytes = kMaxFetchBodyBytes;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
    // Returning less than was given ends the transfer with a write error.
    transfer->tooLarge = true;
    transfer->body.clear();
    transfer->body.shrink_to_fit();
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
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
long TimeoutMilliseconds(int timeoutSeconds) { return EffectiveTimeoutSeconds(timeoutSeconds) * 1000L; }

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
  } else if (transfer.tooLarge) {
    result.outcome = FetchOutcome::TooLarge;
  } else {
    result.error = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(*code);
    // A body cut off by a broken connection is not the answer: give nothing
    // rather than half a feed.
    result.outcome = *code == CURLE_OPERATION_TIMEDOUT ? FetchOutcome::TimedOut : FetchOutcome::Failed;
  }
  return result;
}

void CommonOptions(CURL* easy, const std::string& wireUrl, Transfer& transfer, long timeoutMilliseconds) {
  curl_easy_setopt(easy, CURLOPT_URL, wireUrl.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, std::string(kFetchAgent).c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMilliseconds);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  // Only plain http is spoken; a redirect elsewhere is not followed.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
}

}  // namespace

int EffectiveTimeoutSeconds(int timeoutSeconds) {
  return timeoutSeconds == 0 ? kDefaultFetchTimeoutSeconds : timeoutSeconds;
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
    // A caller that says what its body is (a JSON query) keeps its own
    // Content-Type: a second one would leave the server to pick either.
    if (!ContainsIgnoringCase(block, "Content-Type: ")) block += "Content-Type: application/x-www-form-urlencoded\r\n";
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
  transfer.maxBodyBytes = request.maxBodyBytes;
  const std::string wireUrl = WireUrl(request.url);
  CommonOptions(easy.handle, wireUrl, transfer,
                request.timeoutMilliseconds > 0 ? request.timeoutMilliseconds
                                                : TimeoutMilliseconds(request.timeoutSeconds));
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

FetchResult PlainGet(std::string_view url, int timeoutSeconds, std::stop_token stop, std::size_t maxBodyBytes) {
  if (timeoutSeconds < 0) return TimedOutAtOnce();
  if (HostOf(url).empty()) return {};
  EnsureCurlReady();
  EasyHandle easy;
  if (easy.handle == nullptr) return {};
  Transfer transfer;
  transfer.maxBodyBytes = maxBodyBytes;
  const std::string wireUrl = WireUrl(url);
  CommonOptions(easy.handle, wireUrl, transfer, TimeoutMilliseconds(timeoutSeconds));
  curl_easy_setopt(easy.handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(easy.handle, CURLOPT_PROXY, "");
  curl_easy_setopt(easy.handle, CURLOPT_HTTPGET, 1L);
  CurlList headers;
  headers.Add("Accept: */*");
  curl_easy_setopt(easy.handle, CURLOPT_HTTPHEADER, headers.head);
  return Finish(transfer, Perform(easy.handle, stop), easy.handle);
}

}  // namespace stellix
