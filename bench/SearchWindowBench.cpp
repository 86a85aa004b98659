// The search tab against the engine, on the real Hong Kong draws: the
// candidates per second of a seeded search started with the tab's button
// (the rows shown, the candidate box and the status sampled as the user
// sees them) against the same search run by the core alone and by
// stellix-cli; the worst delay of a 10 ms timer on the window thread while
// an unseeded search runs on every core; one history rebuild as the tab
// runs it (Enter in 公式编辑框: verification, the hidden list and the text).
//
// The searches use the default kind and periods with the minimum 78, so one
// seeded run verifies about 140 000 candidates before its 28th row.
// Needs a QApplication (the executable's main makes one); run offscreen
// with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "app/windows/PageSources.h"
#include "app/ProgramCore.h"
#include "bench/ThreadCpu.h"
#include "bench/TimerLateness.h"
#include "draws/DrawCsv.h"
#include "search/windows/SearchPage.h"
#include "support/CliRun.h"

namespace {

using namespace stellix;

constexpr std::uint32_t kSeed = 1;
const std::string kMinimum = "78";

std::string DrawFile() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

void LoadDraws(DrawHistory& history) { AppendDraws(history, ReadDrawCsvFile(DrawFile())); }

// A program core on the real draws and its search tab, shown.
struct SearchTab {
  SearchTab() : core(nullptr, LoadSource{}) {
    LoadDraws(core.history);
    page = std::make_unique<SearchPage>(SearchPageSourcesOf(core));
    page->resize(684, 612);
    page->show();
    page->SetSearchEnabled(true);
    auto* minimum = page->findChild<QLineEdit*>(QStringLiteral("编辑框1"));
    minimum->setText(QString::fromStdString(kMinimum));
    emit minimum->textEdited(minimum->text());
    button = page->findChild<QPushButton*>(QStringLiteral("开始搜索公式按钮"));
    // The first paint (fonts, every control) is done before any
    // measurement, as the command line has nothing like it.
    QApplication::processEvents();
    page->repaint();
  }
  ~SearchTab() {
    core.formulaSearch.RequestStop();
    core.formulaSearch.Wait();
  }
  bool Idle() const { return button->text() == QStringLiteral("开始搜索公式") && !core.formulaSearch.Running(); }

  ProgramCore core;
  std::unique_ptr<SearchPage> page;
  QPushButton* button = nullptr;
};

bool HaveDraws(benchmark::State& state) {
  if (std::filesystem::exists(DrawFile())) return true;
  state.SkipWithError("the real draws (../shared/data/hk-draws.csv) are missing");
  return false;
}

// A seeded search started by a click, until the tab shows it has ended.
void BM_SearchStartedInWindow(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  SearchTab tab;
  tab.page->SetSearchSeed(kSeed);
  std::uint64_t candidates = 0;
  double windowCpuMs = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = bench::ThreadCpuMs();
    tab.button->click();
    while (!tab.Idle()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    windowCpuMs += bench::ThreadCpuMs() - cpuBefore;
    tab.core.formulaSearch.Wait();
    candidates += tab.core.formulaSearch.Verified();
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
  // The window thread's own work during a run (rows, samples, paints), per
  // run: processor time the workers do not get.
  state.counters["window_thread_cpu_ms"] = windowCpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchStartedInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same search by the core alone.
void BM_SearchEngineAlone(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  ProgramCore core(nullptr, LoadSource{});
  LoadDraws(core.history);
  core.searchSettings->SetMinimumAccuracy(kMinimum);
  std::uint64_t candidates = 0;
  for (auto _ : state) {
    std::promise<void> ended;
    FormulaSearchCallbacks callbacks;
    callbacks.onEnd = [&ended](SearchEnd, std::uint64_t) { ended.set_value(); };
    FormulaSearchOptions options;
    options.seed = kSeed;
    const auto started = std::chrono::steady_clock::now();
    core.formulaSearch.Start(options, callbacks);
    ended.get_future().wait();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    core.formulaSearch.Wait();
    candidates += core.formulaSearch.Verified();
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchEngineAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same search by stellix-cli; the time is the search's own, as the
// command prints it (loading the file is not counted).
void BM_SearchCommandLine(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  std::uint64_t candidates = 0;
  for (auto _ : state) {
    const test::CliResult result =
        test::RunCli({"search", "--draws", DrawFile(), "--seed", std::to_string(kSeed), "--min", kMinimum});
    const auto summary = result.out.rfind("{\"candidates\"");
    if (result.status != 0 || summary == std::string::npos) {
      state.SkipWithError("stellix-cli search failed");
      return;
    }
    const std::string line = result.out.substr(summary);
    candidates += std::stoull(line.substr(line.find(':') + 1));
    const auto seconds = line.find("\"seconds\":");
    state.SetIterationTime(std::stod(line.substr(seconds + 10)));
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchCommandLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A 10 ms timer on the window thread for three seconds while unseeded
// searches run on every core (a search that ends at 28 rows is started
// again at once): its worst and mean lateness. Argument 0 runs no search:
// the lateness the machine gives a timer anyway, to read the other against.
void BM_WindowTimerDelayDuringSearch(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  SearchTab tab;
  const bool searching = state.range(0) != 0;
  for (auto _ : state) {
    // A search that ended at 28 rows is started again at the next tick.
    bench::TimerLateness lateness([&] {
      if (searching && tab.Idle()) tab.button->click();
    });
    if (searching) tab.button->click();
    lateness.RunFor(3000);
    if (!tab.Idle()) tab.button->click();
    tab.core.formulaSearch.Wait();
    lateness.Report(state);
  }
}
BENCHMARK(BM_WindowTimerDelayDuringSearch)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One history rebuild as Enter in 公式编辑框 runs it (default kind, 20 periods).
void BM_HistoryRebuildInWindow(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  SearchTab tab;
  auto* formula = tab.page->findChild<QLineEdit*>(QStringLiteral("公式编辑框"));
  formula->setText(QStringLiteral("A3B*2-C"));
  for (auto _ : state) {
    emit formula->returnPressed();
  }
}
BENCHMARK(BM_HistoryRebuildInWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
