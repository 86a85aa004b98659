// HttpFetch and the plain GET against an in-process server on a free
// loopback port: what arrives on the wire, time-outs, cancellation, cookies.
#include "net/HttpFetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <thread>

#include "draws/DrawFeeds.h"
#include "support/LocalHttpServer.h"

namespace stellix {
namespace {

using namespace std::chrono_literals;

// Record of the last request that reached /echo. Server threads write it under the mutex in the
// handler, and HeaderValues reads it under the same mutex. count goes up on every recorded
// request, so a test can show that no request got through.
struct Received {
  std::mutex mutex;
  std::string version, method, body;
  httplib::Headers headers;
  int count = 0;
};

// Sets only url, method and body. The tests leave method empty for plain fetches, and those
// requests arrive at the server as GET.
FetchRequest Request(std::string url, std::string method = "", std::string body = "") {
  FetchRequest request;
  request.url = std::move(url);
  request.method = std::move(method);
  request.body = std::move(body);
  return request;
}

// Takes and returns the request by value, so calls nest, as in WithTimeout(Request(url), 1).
FetchRequest WithTimeout(FetchRequest request, int seconds) {
  request.timeoutSeconds = seconds;
  return request;
}

class HttpFetchTest : public ::testing::Test {
 protected:
  // Every route is registered before server_.Start(), so each handler exists before the first
  // request can arrive.
  void SetUp() override {
    // Shared by GET and POST /echo. It answers "answer:" plus the path without the query, so
    // /echo?a=1 answers "answer:/echo".
    auto record = [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(received_.mutex);
      received_.version = request.version;
      received_.method = request.method;
      received_.body = request.body;
      received_.headers = request.headers;
      ++received_.count;
      response.set_content("answer:" + request.path, "text/plain");
    };
    server_.server().Get("/echo", record);
    server_.server().Post("/echo", record);
    server_.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("not here", "text/plain");
    });
    // Sends part of the body, then stalls until the test ends.
    server_.server().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      // Writes 12 bytes, then blocks in WaitForRelease for up to 20 s. The time-out and
      // cancellation tests rely on this stall outlasting their own limits.
      response.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        sink.write("partial body", 12);
        server_.WaitForRelease(20s);
        sink.done();
        return true;
      });
    });
    // An endless body, as a broken or hostile server might send.
    server_.server().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        // The 64 KiB block is built once. The provider returns the write result, so it keeps
        // sending until the client stops reading, and only a body cap or a time-out can end the
        // fetch.
        static const std::string block(64 * 1024, 'x');
        return sink.write(block.data(), block.size());
      });
    });
    server_.server().Get("/login", [](const httplib::Request&, httplib::Response& response) {
      // Two separate Set-Cookie headers, the first carrying an attribute, so the store must keep
      // both under one host.
      response.set_header("Set-Cookie", "sid=abc123; path=/");
      response.set_header("Set-Cookie", "lang=zh");
      response.set_content("ok", "text/plain");
    });
    server_.Start();
  }

  // Collects every value sent under the name, so a header sent twice shows up as two entries
  // rather than one.
  std::vector<std::string> HeaderValues(const std::string& name) {
    std::lock_guard lock(received_.mutex);
    std::vector<std::string> values;
    auto [begin, end] = received_.headers.equal_range(name);
    for (auto it = begin; it != end; ++it) values.push_back(it->second);
    return values;
  }
  // Returns the single value, or a marker such as "<0 values>" or "<2 values>". A plain EXPECT_EQ
  // on a string therefore also fails when a header is missing or doubled.
  std::string Header(const std::string& name) {
    auto values = HeaderValues(name);
    return values.size() == 1 ? values[0] : "<" + std::to_string(values.size()) + " values>";
  }

  test::LocalHttpServer server_;
  Received received_;
  CookieStore cookies_;
};

// Fetch is called with an empty stop token and the fixture's cookie store. The request goes to an
// upper-case scheme URL with a query, and the test checks the server's record against the fixed
// header block that Fetch adds to a GET.
TEST_F(HttpFetchTest, GetSendsTheCompletedHeaderBlock) {
  // Upper-case scheme: accepted, and the Referer carries the URL unchanged.
  const std::string url = "HTTP://127.0.0.1:" + std::to_string(server_.port()) + "/echo?a=macaujc/y/2024";
  const FetchResult result = Fetch(Request(url), {}, cookies_);
  EXPECT_EQ(result.outcome, FetchOutcome::Completed);
  EXPECT_EQ(result.body, "answer:/echo");
  EXPECT_EQ(received_.version, "HTTP/1.1");
  EXPECT_EQ(received_.method, "GET");
  EXPECT_EQ(Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  EXPECT_EQ(Header("Accept"),
            "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
            "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*");
  EXPECT_EQ(Header("Referer"), url);
  EXPECT_EQ(Header("Accept-Language"), "zh-cn");
  // A GET carries no Content-Type, and with an empty cookie store it carries no Cookie line.
  EXPECT_TRUE(HeaderValues("Content-Type").empty());
  EXPECT_TRUE(HeaderValues("Cookie").empty());
}

TEST_F(HttpFetchTest, CallerLinesInAnyCaseAreNotDoubled) {
  FetchRequest request = Request(server_.Base() + "/echo");
  // Fetch must recognise "accept" and "REFERER" as its own Accept and Referer and drop its
  // defaults for them. It still adds Accept-Language, which the caller left out.
  request.headers = "accept: text/plain\r\nREFERER: http://elsewhere/\r\nX-Extra: 1\r\n";
  ASSERT_EQ(Fetch(request, {}, cookies_).outcome, FetchOutcome::Completed);
  EXPECT_EQ(HeaderValues("Accept"), std::vector<std::string>{"text/plain"});
  EXPECT_EQ(HeaderValues("Referer"), std::vector<std::string>{"http://elsewhere/"});
  EXPECT_EQ(Header("X-Extra"), "1");
  EXPECT_EQ(Header("Accept-Language"), "zh-cn");
}

TEST_F(HttpFetchTest, PostWithBodySendsItsTypeAndLength) {
  FetchRequest request = Request(server_.Base() + "/echo", "POST", "a=1");
  ASSERT_EQ(Fetch(request, {}, cookies_).outcome, FetchOutcome::Completed);
  EXPECT_EQ(received_.method, "POST");
  EXPECT_EQ(received_.body, "a=1");
  EXPECT_EQ(Header("Content-Length"), "3");
  EXPECT_EQ(Header("Content-Type"), "application/x-www-form-urlencoded");
  // The request must carry no Expect header.
  EXPECT_TRUE(HeaderValues("Expect").empty());
}

TEST_F(HttpFetchTest, PostWithoutBodySendsNoBodyLines) {
  FetchRequest request = Request(server_.Base() + "/echo", "POST");
  ASSERT_EQ(Fetch(request, {}, cookies_).outcome, FetchOutcome::Completed);
  EXPECT_EQ(received_.method, "POST");
  EXPECT_TRUE(HeaderValues("Content-Type").empty());
  // A POST without a body still states Content-Length 0 but sends no Content-Type.
  EXPECT_EQ(Header("Content-Length"), "0");
}

TEST_F(HttpFetchTest, UnsupportedMethodGivesEmptyBytesWithoutRequest) {
  const auto start = std::chrono::steady_clock::now();
  const FetchResult result = Fetch(Request(server_.Base() + "/echo", "PUT"), {}, cookies_);
  EXPECT_TRUE(result.body.empty());
  EXPECT_EQ(result.outcome, FetchOutcome::Failed);
  // PUT is turned down before any connection is made. The result is Failed within a second, and
  // the server's counter stays at 0.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(received_.count, 0);
}

// A 404 still counts as Completed. Status and body are passed through, and the caller decides what
// they mean.
TEST_F(HttpFetchTest, ErrorStatusBodyIsReturned) {
  const FetchResult result = Fetch(Request(server_.Base() + "/missing"), {}, cookies_);
  EXPECT_EQ(result.outcome, FetchOutcome::Completed);
  EXPECT_EQ(result.status, 404);
  EXPECT_EQ(result.body, "not here");
}

TEST_F(HttpFetchTest, RefusedConnectionGivesEmptyBytes) {
  const int port = server_.port();
  // Stopping the server leaves the port unused, so the same address now refuses the connection.
  server_.Stop();
  const FetchResult result = Fetch(Request("http://127.0.0.1:" + std::to_string(port) + "/echo"), {}, cookies_);
  EXPECT_TRUE(result.body.empty());
  EXPECT_EQ(result.outcome, FetchOutcome::Failed);
}

TEST_F(HttpFetchTest, TimeOutGivesEmptyBytesEvenAfterPartOfTheBody) {
  const auto start = std::chrono::steady_clock::now();
  const FetchResult result = Fetch(WithTimeout(Request(server_.Base() + "/stall"), 1), {}, cookies_);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.outcome, FetchOutcome::TimedOut);
  // The 12 bytes "partial body" had already arrived, yet none of them are kept.
  EXPECT_TRUE(result.body.empty());
  // The 900 ms lower bound shows the wait was not cut short. The 10 s upper bound shows it did not
  // run on to the 20 s stall.
  EXPECT_GE(elapsed, 900ms);
  EXPECT_LT(elapsed, 10s);
}

TEST_F(HttpFetchTest, ANegativeTimeOutIsOverAtOnceAndAHugeOneStillCompletes) {
  // The time-out has passed before the request starts: empty bytes, nothing sent.
  const FetchResult over = Fetch(WithTimeout(Request(server_.Base() + "/echo"), -1), {}, cookies_);
  EXPECT_EQ(over.outcome, FetchOutcome::TimedOut);
  EXPECT_TRUE(over.body.empty());
  // PlainGet's second argument is its time-out in seconds, and -5 is handled like the -1 above.
  EXPECT_EQ(PlainGet(server_.Base() + "/echo", -5).outcome, FetchOutcome::TimedOut);
  // Neither expired request reached the server.
  EXPECT_EQ(received_.count, 0);
  // Far beyond any wait, yet a time-out: the answer arrives as usual.
  const FetchResult huge =
      Fetch(WithTimeout(Request(server_.Base() + "/echo"), std::numeric_limits<int>::max()), {}, cookies_);
  EXPECT_EQ(huge.outcome, FetchOutcome::Completed);
  EXPECT_EQ(huge.body, "answer:/echo");
}

TEST_F(HttpFetchTest, PlainGetTimesOutToo) {
  const FetchResult result = PlainGet(server_.Base() + "/stall", 1);
  EXPECT_EQ(result.outcome, FetchOutcome::TimedOut);
  EXPECT_TRUE(result.body.empty());
}

// A worker's stop request mid-transfer (a load cancelled, the window
// closing) ends the fetch at once as Cancelled, keeping nothing.
TEST_F(HttpFetchTest, AStopRequestedMidTransferEndsItAsCancelled) {
  // The promise carries the result out of the worker, so the test can wait with its own 5 s limit.
  std::promise<FetchResult> done;
  std::jthread worker([&](std::stop_token stop) {
    // The jthread's own stop token is passed to Fetch, so worker.request_stop() reaches the
    // transfer.
    done.set_value(Fetch(Request(server_.Base() + "/stall"), stop, cookies_));
  });
  // The transfer is under way: the server has sent part of the body and stalls.
  ASSERT_TRUE(server_.WaitForABlockedHandler(5s));
  const auto start = std::chrono::steady_clock::now();
  worker.request_stop();
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  // Two seconds is far below the 20 s stall, so the stop request ended the wait, not the server
  // releasing it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  const FetchResult result = future.get();
  EXPECT_EQ(result.outcome, FetchOutcome::Cancelled);
  EXPECT_TRUE(result.body.empty());
}

TEST_F(HttpFetchTest, ABodyPastTheCapEndsTheTransferAndKeepsNothing) {
  FetchRequest request = WithTimeout(Request(server_.Base() + "/endless"), 20);
  // A 1 MiB cap against 64 KiB blocks is passed after about sixteen blocks, long before the 20 s
  // time-out. The outcome is therefore TooLarge, not TimedOut.
  request.maxBodyBytes = 1024 * 1024;
  const FetchResult fetched = Fetch(request, {}, cookies_);
  EXPECT_EQ(fetched.outcome, FetchOutcome::TooLarge);
  EXPECT_TRUE(fetched.body.empty());
  const FetchResult plain = PlainGet(server_.Base() + "/endless", 20, {}, 1024 * 1024);
  EXPECT_EQ(plain.outcome, FetchOutcome::TooLarge);
  // The default cap must stay at least 16 MiB, well above the 1 MiB used here.
  EXPECT_GE(kMaxFetchBodyBytes, 16u * 1024 * 1024);
}

TEST_F(HttpFetchTest, FeedReadersNameTheCauseOfAFailure) {
  // The 1 becomes the readers' time-out in seconds, and it reappears in the stall message. Each
  // failure text names its cause followed by the URL.
  const FeedReaders readers = NetworkFeedReaders({}, 1);
  EXPECT_EQ(readers.hongKong(server_.Base() + "/missing").failure, "HTTP 404：" + server_.Base() + "/missing");
  EXPECT_EQ(readers.macau(server_.Base() + "/stall").failure, "读取超时（1 秒）：" + server_.Base() + "/stall");
  const FeedAnswer fine = readers.macau(server_.Base() + "/echo");
  EXPECT_FALSE(fine.failed());
  EXPECT_EQ(fine.text, "answer:/echo");
}

TEST_F(HttpFetchTest, CookiesRoundTripToTheSameHostOnly) {
  ASSERT_EQ(Fetch(Request(server_.Base() + "/login"), {}, cookies_).outcome, FetchOutcome::Completed);
  const auto stored = cookies_.CookiesOf("127.0.0.1");
  ASSERT_EQ(stored.size(), 2u);
  // The value keeps everything after the first '=', attributes included. The Cookie line sent next
  // shows that only "abc123" goes on the wire.
  EXPECT_EQ(stored.at("sid"), "abc123; path=/");  // data keeps its attributes
  EXPECT_EQ(stored.at("lang"), "zh");

  ASSERT_EQ(Fetch(Request(server_.Base() + "/echo"), {}, cookies_).outcome, FetchOutcome::Completed);
  EXPECT_EQ(Header("Cookie"), "sid=abc123; lang=zh");

  // "localhost" is another host name: its requests carry no cookie.
  ASSERT_EQ(Fetch(Request("http://localhost:" + std::to_string(server_.port()) + "/echo"), {}, cookies_).outcome,
            FetchOutcome::Completed);
  EXPECT_TRUE(HeaderValues("Cookie").empty());
}

// PlainGet sends HTTP/1.0 with kFetchAgent and a single Accept line. It adds no Referer or
// Accept-Language.
TEST_F(HttpFetchTest, PlainGetSpeaksHttp10WithOneAcceptLine) {
  const FetchResult result = PlainGet(server_.Base() + "/echo?a=macaujc/y/2025");
  EXPECT_EQ(result.outcome, FetchOutcome::Completed);
  EXPECT_EQ(result.body, "answer:/echo");
  EXPECT_EQ(received_.version, "HTTP/1.0");
  EXPECT_EQ(Header("User-Agent"), std::string(kFetchAgent));
  EXPECT_EQ(Header("Accept"), "*/*");
  EXPECT_TRUE(HeaderValues("Referer").empty());
  EXPECT_TRUE(HeaderValues("Accept-Language").empty());
}

}  // namespace
}  // namespace stellix
