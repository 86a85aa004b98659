// stellix_gui_bench: the desktop program's speed, measured offscreen against
// stellix-feedd on a loopback port serving the real Hong Kong history:
//   StartupToWelcomeShown  a first start (database created) to the welcome
//                          window shown on screen;
//   FeedToAllRowsShown     a 4288-draw Hong Kong load started to every row
//                          in the grid's model and the grid painted;
//   TimerDelayDuringLoad   the worst lateness of a 10 ms timer on the window
//                          thread while a Hong Kong load runs (goal: < 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "app/windows/WelcomeWindow.h"
#include "draws/windows/DrawPage.h"
#include "storage/Database.h"
#include "support/FeeddProcess.h"
#include "ui/FontFaces.h"
#include "ui/SponsorPanel.h"

namespace {

using namespace stellix;

const std::string kHongKongFile = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";

std::unique_ptr<test::FeeddProcess>& Server() {
  static std::unique_ptr<test::FeeddProcess> server;
  if (!server) {
    std::vector<std::string> arguments;
    if (std::filesystem::exists(kHongKongFile)) arguments = {"--hk", kHongKongFile};
    server = std::make_unique<test::FeeddProcess>(arguments);
  }
  return server;
}

// Spins the event loop until `done` holds (at most 60 s).
template <typename Condition>
bool SpinUntil(Condition done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 60000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// The main window on a fresh database in its own temporary folder, loading
// from the benchmark's data server, shown.
struct FreshWindow {
  QTemporaryDir folder;
  ProgramCore core{Database::Open(folder.filePath(QStringLiteral("6h.ini")).toStdString()).database,
                   LoadSource{Server()->Base()}};
  MainWindow window{core};

  FreshWindow() { window.show(); }
};

void StartupToWelcomeShown(benchmark::State& state) {
  if (!Server()->ok()) return state.SkipWithError("stellix-feedd did not start");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    FreshWindow fresh;
    MainWindow& window = fresh.window;
    WelcomeWindow welcome(QString::fromStdString(Server()->Base()), QStringLiteral("版本号：20240318"), &window);
    welcome.show();
    SpinUntil([&] { return welcome.isVisible() && welcome.windowHandle() && welcome.windowHandle()->isExposed(); });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    welcome.reject();
    window.ShutDown(MainWindow::SaveSettings::No);
  }
}
BENCHMARK(StartupToWelcomeShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void FeedToAllRowsShown(benchmark::State& state) {
  if (!Server()->ok()) return state.SkipWithError("stellix-feedd did not start");
  FreshWindow fresh;
  MainWindow& window = fresh.window;
  auto* grid = window.findChild<QTableView*>(QStringLiteral("开奖高级表格"));
  std::size_t rows = 0;
  for (auto _ : state) {
    bool shown = false;
    auto connection = QObject::connect(&window, &MainWindow::drawsShown, [&] {
      grid->viewport()->repaint();  // the rows on screen are painted
      shown = true;
    });
    const auto start = std::chrono::steady_clock::now();
    window.LoadKind(QStringLiteral("香港六合彩"));
    SpinUntil([&] { return shown; });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    QObject::disconnect(connection);
    rows = static_cast<std::size_t>(grid->model()->rowCount());
    SpinUntil([&] { return window.LoadStatusText().contains(QStringLiteral("最新")); });
  }
  state.counters["rows"] = static_cast<double>(rows);
  window.ShutDown(MainWindow::SaveSettings::No);
}
BENCHMARK(FeedToAllRowsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void TimerDelayDuringLoad(benchmark::State& state) {
  if (!Server()->ok()) return state.SkipWithError("stellix-feedd did not start");
  FreshWindow fresh;
  MainWindow& window = fresh.window;
  double worstMs = 0;
  for (auto _ : state) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QElapsedTimer clock;
    double worstThisLoad = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      worstThisLoad = std::max(worstThisLoad, clock.nsecsElapsed() / 1e6 - 10.0);
      clock.restart();
    });
    bool finished = false;
    auto connection = QObject::connect(&window, &MainWindow::loadFinished, [&] { finished = true; });
    clock.start();
    timer.start();
    window.LoadKind(QStringLiteral("香港六合彩"));
    // The window thread only runs its event loop, as it does in the program.
    SpinUntil([&] { return finished; });
    timer.stop();
    QObject::disconnect(connection);
    worstMs = std::max(worstMs, worstThisLoad);
    state.SetIterationTime(worstThisLoad / 1000.0);
  }
  state.counters["worst_delay_ms"] = worstMs;
  window.ShutDown(MainWindow::SaveSettings::No);
}
BENCHMARK(TimerDelayDuringLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  ui::SponsorPanel::PrepareWebEngine();
  QApplication app(argc, argv);
  ui::InstallProgramFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Server().reset();
  return 0;
}
