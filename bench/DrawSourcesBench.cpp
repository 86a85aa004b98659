// The update from the public sources, against the loopback fake of the
// official Hong Kong results with no pause between requests: the first full
// read of a 4 400-draw history into an empty data folder (every window of 92
// days since 1993, the merge and the write), and the usual update that
// finds nothing new (one request, no write).
#include <benchmark/benchmark.h>

#include "draws/DrawDate.h"
#include "draws/DrawUpdate.h"
#include "support/FakeDrawSources.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// 4 400 made-up draws from the first day of the history, and the day after
// the newest as today.
struct Source {
  std::vector<FeedDraw> history =
      test::MadeUpHongKongHistory(kHongKongFirstDrawDay, *ParseDrawDate("2099-12-31"), 4400);
  test::FakeHongKongResults fake{history};

  DrawUpdateSettings Settings() const {
    DrawUpdateSettings settings;
    settings.hongKongAddress = fake.Address();
    settings.pause = std::chrono::milliseconds(0);
    settings.today = sys_days(*ParseDrawDate(history.front().date)) + days(1);
    return settings;
  }
};

void BM_HongKongFirstFullRead(benchmark::State& state) {
  Source source;
  const DrawUpdateSettings settings = source.Settings();
  int requests = 0;
  for (auto _ : state) {
    test::TempFolder folder;
    DrawStore store(folder.path(), LotteryKind::HongKong);
    const DrawUpdateReport report = UpdateDrawFile(store, LotteryKind::HongKong, settings);
    if (report.failed() || report.added != source.history.size()) state.SkipWithError(report.failure.c_str());
    requests = report.requests;
  }
  state.counters["draws"] = static_cast<double>(source.history.size());
  state.counters["requests"] = requests;
}
BENCHMARK(BM_HongKongFirstFullRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HongKongUpdateNothingNew(benchmark::State& state) {
  Source source;
  const DrawUpdateSettings settings = source.Settings();
  test::TempFolder folder;
  DrawStore store(folder.path(), LotteryKind::HongKong);
  if (UpdateDrawFile(store, LotteryKind::HongKong, settings).failed()) state.SkipWithError("first read failed");
  int requests = 0;
  for (auto _ : state) {
    const DrawUpdateReport report = UpdateDrawFile(store, LotteryKind::HongKong, settings);
    if (report.failed() || !report.changes.empty()) state.SkipWithError("the update changed something");
    requests = report.requests;
  }
  state.counters["requests"] = requests;
}
BENCHMARK(BM_HongKongUpdateNothingNew)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace stellix
