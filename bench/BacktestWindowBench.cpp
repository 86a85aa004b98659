// The back-test tab on the real Hong Kong draws: the worst delay of a 10 ms
// timer on the window thread while walk-forwards of the search run on every
// core (each started again at once when it ends), against the same timer
// with nothing running. The search uses the default kind and periods with
// the minimum 78, so each fold verifies many candidates.
// Needs a QApplication (the executable's main makes one); run offscreen
// with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/TimerLateness.h"
#include "draws/DrawCsv.h"
#include "search/SearchSettings.h"
#include "draws/DrawHistory.h"
#include "stats/windows/BacktestPage.h"

namespace {

using namespace stellix;

void BM_WindowTimerDelayDuringWalkForward(benchmark::State& state) {
  const std::string file = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("the real draws (../shared/data/hk-draws.csv) are missing");
    return;
  }
  DrawHistory history;
  AppendDraws(history, ReadDrawCsvFile(file));
  auto settings = std::make_shared<SearchSettings>();
  settings->SetMinimumAccuracy("78");
  BacktestPage page(history, settings, [] { return QStringLiteral("A+B"); });
  page.resize(1100, 600);
  page.show();
  page.findChild<QTabWidget*>(QStringLiteral("回测选择夹"))->setCurrentIndex(1);
  auto* button = page.findChild<QPushButton*>(QStringLiteral("开始搜索回测按钮"));
  const QString start = QStringLiteral("开始搜索回测");
  const bool walking = state.range(0) != 0;
  for (auto _ : state) {
    bench::TimerLateness lateness([&] {
      if (walking && button->text() == start && button->isEnabled()) button->click();
    });
    if (walking) button->click();
    lateness.RunFor(3000);
    if (button->text() != start) button->click();  // stop; the page's road waits for it when it goes
    lateness.Report(state);
  }
}
BENCHMARK(BM_WindowTimerDelayDuringWalkForward)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
