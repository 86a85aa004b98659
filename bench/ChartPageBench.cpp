// The chart tab on the real Hong Kong draws: one plan selection as the user
// makes it (the verification, the grid and the chart, painted), P 20 and
// P 100; the plan search's candidates per second started with the tab's
// button against the same search by the core alone and by stellix-cli; the
// worst delay of a 10 ms timer on the window thread while the plan search
// and the formula search run at once.
//
// The plan searches are seeded and run with the default threshold 70 and
// P 20 until they hold 40 plans, about 60 000 candidates (a few seconds,
// so starting the worker and storing the list weigh little).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QTemporaryDir>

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
#include "plans/windows/ChartPage.h"
#include "support/CliRun.h"

namespace {

using namespace stellix;

constexpr std::uint32_t kSeed = 3;
constexpr std::size_t kPlans = 40;
const std::string kPlanA = "|A3B*2-C|12+8B|5C+342B+9GG6+E7|94+F5E7+C8BF+0G|B73E*036E";
const std::string kPlanB = "|A+B|C*2|D-E|F+G|A*B";

std::string DrawFile() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

bool HaveDraws(benchmark::State& state) {
  if (std::filesystem::exists(DrawFile())) return true;
  state.SkipWithError("the real draws (../shared/data/hk-draws.csv) are missing");
  return false;
}

void LoadDraws(DrawHistory& history) { AppendDraws(history, ReadDrawCsvFile(DrawFile())); }

// A program core with its database in a temporary folder, the real draws
// and the chart tab, shown.
struct ChartTab {
  ChartTab() {
    auto opened = Database::Open((folder.path() + "/6h.ini").toStdString());
    core = std::make_unique<ProgramCore>(std::move(opened.database), LoadSource{});
    core->SetKindText("香港六合彩");
    LoadDraws(core->history);
    page = std::make_unique<ChartPage>(ChartPageSourcesOf(*core));
    page->resize(688, 616);
    page->show();
    // The first paint (fonts, the background picture) is done before any
    // measurement.
    QApplication::processEvents();
    page->repaint();
    list = page->findChild<QTreeView*>(QStringLiteral("方案列表"));
    button = page->findChild<QPushButton*>(QStringLiteral("重新搜索方案"));
    grid = page->findChild<QTableView*>(QStringLiteral("验证高级表格"));
  }
  ~ChartTab() {
    page.reset();
    core.reset();
  }

  QTemporaryDir folder;
  std::unique_ptr<ProgramCore> core;
  std::unique_ptr<ChartPage> page;
  QTreeView* list = nullptr;
  QPushButton* button = nullptr;
  QTableView* grid = nullptr;
};

void WaitUntil(const std::function<bool()>& done) {
  // Sleeps between events (the page's sampler wakes it a few times a second).
  while (!done()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Selecting a plan: the verification (on a pool thread), the grid, the
// chart, and the page painted with them. Two plans alternate so that every
// selection is a change of the current item.
void BM_SelectPlanInWindow(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  ChartTab tab;
  tab.page->SetPlanPeriodText(QString::number(state.range(0)));
  tab.core->plans.Load({kPlanA, kPlanB});
  tab.page->ReloadPlans();
  int next = 0;
  for (auto _ : state) {
    tab.list->setCurrentIndex(tab.list->model()->index(next, 0));
    // The verification runs on a pool thread; the grid shows again with it.
    while (tab.grid->isHidden()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    tab.page->repaint();
    next = 1 - next;
  }
  state.counters["predictions"] = 5.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_SelectPlanInWindow)->Arg(20)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A seeded plan search started by a click, until the tab shows it ended
// (the candidate box, the accuracy and the status sampled as usual, the
// list stored at the end).
void BM_PlanSearchInWindow(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  std::uint64_t candidates = 0;
  double windowCpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChartTab tab;
    PlanSearchOptions options;
    options.seed = kSeed;
    options.planLimit = kPlans;
    tab.page->SetPlanSearchOptions(options);
    std::uint64_t ran = 0;
    QObject::connect(tab.page.get(), &ChartPage::statusChanged, [&ran](const QString& text) {
      const qsizetype at = text.indexOf(QStringLiteral("共试 "));
      if (at >= 0) ran = text.mid(at + 3).section(' ', 0, 0).toULongLong();
    });
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = bench::ThreadCpuMs();
    tab.button->click();
    // The end's status line is the last thing the search sends.
    WaitUntil([&] { return ran != 0; });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    windowCpuMs += bench::ThreadCpuMs() - cpuBefore;
    tab.core->planSearch.Wait();
    candidates += ran;
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
  // The window thread's own work during a run (sampling, list updates, the
  // end), per run.
  state.counters["window_thread_cpu_ms"] = windowCpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlanSearchInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same search by the core alone, with no one listening.
void BM_PlanSearchEngineAlone(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  std::uint64_t candidates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChartTab tab;
    state.ResumeTiming();
    std::promise<std::uint64_t> ended;
    PlanSearchCallbacks callbacks;
    callbacks.onEnd = [&ended](const PlanSearchEnd& end) { ended.set_value(end.candidates); };
    PlanSearchOptions options;
    options.seed = kSeed;
    options.planLimit = kPlans;
    const auto started = std::chrono::steady_clock::now();
    tab.core->planSearch.Start(callbacks, options);
    candidates += ended.get_future().get();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    tab.core->planSearch.Wait();
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanSearchEngineAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same search by stellix-cli; the time is the search's own, as the
// command prints it (reading the draw file is not counted).
void BM_PlanSearchCommandLine(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  std::uint64_t candidates = 0;
  for (auto _ : state) {
    const test::CliResult result = test::RunCli({"plan-search", "--draws", DrawFile(), "--seed", std::to_string(kSeed),
                                                 "--plans", std::to_string(kPlans)});
    const auto summary = result.out.rfind("{\"plans\"");
    if (result.status != 0 || summary == std::string::npos) {
      state.SkipWithError("stellix-cli plan-search failed");
      return;
    }
    const std::string line = result.out.substr(summary);
    const auto count = line.find("\"candidates\":");
    const auto seconds = line.find("\"seconds\":");
    candidates += std::stoull(line.substr(count + 13));
    state.SetIterationTime(std::stod(line.substr(seconds + 10)));
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanSearchCommandLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10 ms timer on the window thread for three seconds while an unseeded
// plan search (threshold 99: it runs until stopped) and the formula search
// on every core run at once, the formula search reporting to the window
// thread as its page does: the timer's worst and mean lateness.
void BM_WindowTimerDelayDuringBothSearches(benchmark::State& state) {
  if (!HaveDraws(state)) return;
  ChartTab tab;
  tab.page->SetPlanAccuracyText(QStringLiteral("99"));
  tab.core->searchSettings->SetMinimumAccuracy("99");
  QObject formulaDisplay;
  for (auto _ : state) {
    FormulaSearchCallbacks callbacks;
    callbacks.onCandidate = [&formulaDisplay](const std::string& formula, std::uint64_t) {
      QMetaObject::invokeMethod(
          &formulaDisplay, [text = QString::fromStdString(formula)] { (void)text.size(); }, Qt::QueuedConnection);
    };
    tab.core->formulaSearch.Start(FormulaSearchOptions{}, callbacks);
    tab.button->click();

    bench::TimerLateness lateness;
    lateness.RunFor(3000);
    const bool bothRan = tab.core->formulaSearch.Running() && tab.core->planSearch.Active();
    tab.button->click();
    tab.core->formulaSearch.RequestStop();
    tab.core->formulaSearch.Wait();
    tab.core->planSearch.Wait();
    if (!bothRan) {
      state.SkipWithError("a search ended before the measurement did");
      return;
    }
    lateness.Report(state);
  }
}
BENCHMARK(BM_WindowTimerDelayDuringBothSearches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
