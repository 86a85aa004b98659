// Loading the real Hong Kong history (4288 draws) from a feed server on a
// loopback port into the draw history: the transfer alone, the whole load,
// and the part beyond the transfer (cutting the text and appending the rows).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "app/LoadSequence.h"
#include "draws/DrawCsv.h"
#include "draws/DrawFeeds.h"
#include "text/Gbk.h"
#include "net/HttpFetch.h"

namespace stellix {
namespace {

const std::string kHongKongFile = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";

// Serves the real history as stellix-feedd does: the marked text in GBK.
class HongKongFeedServer {
 public:
  HongKongFeedServer() {
    body_ = Utf8ToGbk(FormatHongKongFeed(ReadDrawCsvFile(kHongKongFile)));
    server_.Get(std::string(kHongKongFeedPath), [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(body_, "text/plain; charset=GBK");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HongKongFeedServer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::string body_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

HongKongFeedServer* Server(benchmark::State& state) {
  if (!std::filesystem::exists(kHongKongFile)) {
    state.SkipWithError(("no real draw data at " + kHongKongFile).c_str());
    return nullptr;
  }
  static HongKongFeedServer server;
  return &server;
}

void BM_HongKongTransfer(benchmark::State& state) {
  HongKongFeedServer* server = Server(state);
  if (server == nullptr) return;
  const FeedReaders readers = NetworkFeedReaders();
  for (auto _ : state) {
    std::string text = readers.hongKong(server->Base() + std::string(kHongKongFeedPath)).text;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_HongKongTransfer)->Unit(benchmark::kMillisecond);

void BM_HongKongLoadIntoHistory(benchmark::State& state) {
  HongKongFeedServer* server = Server(state);
  if (server == nullptr) return;
  LoadSource source;
  source.server = server->Base();
  DrawHistory history;
  std::size_t draws = 0;
  for (auto _ : state) {
    draws = LoadLotteryKind(history, nullptr, source, "香港六合彩").draws;
  }
  state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_HongKongLoadIntoHistory)->Unit(benchmark::kMillisecond);

// Beyond the transfer: the received text cut into draws and appended.
void BM_HongKongCutAndAppend(benchmark::State& state) {
  HongKongFeedServer* server = Server(state);
  if (server == nullptr) return;
  const std::string text = NetworkFeedReaders().hongKong(server->Base() + std::string(kHongKongFeedPath)).text;
  DrawHistory history;
  std::size_t draws = 0;
  for (auto _ : state) {
    history.Clear();
    draws = ParseHongKongFeed(text, [&history](std::string_view period, std::string_view numbers) {
      history.AppendDraw(period, numbers);
    });
    benchmark::DoNotOptimize(history.Snapshot());
  }
  state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_HongKongCutAndAppend)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stellix
