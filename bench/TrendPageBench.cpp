// The trend page on the real Hong Kong history (4288 draws): the grid of
// 特码 (49 item columns) over every draw, scrolled from top to bottom one
// viewport at a time, each viewport painted offscreen as the window paints
// it (cells, balls and the lines joining them). The figure is the worst
// frame of a scroll (manual time); the mean frame and the worst frame's
// processor time on the window thread are counters.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>

#include "bench/ThreadCpu.h"
#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "stats/windows/TrendGridView.h"
#include "stats/windows/TrendPage.h"

namespace {

using namespace stellix;

std::string DrawFile() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

void TrendGridScrollWorstFrame(benchmark::State& state) {
  if (!std::filesystem::exists(DrawFile())) {
    state.SkipWithError("the real draws (../shared/data/hk-draws.csv) are missing");
    return;
  }
  DrawHistory history;
  AppendDraws(history, ReadDrawCsvFile(DrawFile()));
  TrendPage page(history);
  page.resize(1100, 620);
  page.show();
  auto* range = page.findChild<QLineEdit*>(QStringLiteral("走势期数编辑框"));
  range->setText(QStringLiteral("0"));
  emit range->editingFinished();
  QElapsedTimer waited;
  waited.start();
  while ((page.Busy() || page.Shown() == nullptr || page.Shown()->RowCount() != history.RowCount()) &&
         waited.elapsed() < 30000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  TrendGridView& view = page.view();
  QWidget* viewport = view.viewport();
  QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = view.verticalScrollBar();
  double frames = 0, total = 0, worstCpu = 0;
  for (auto _ : state) {
    double worst = 0;
    for (int value = 0;; value = std::min(bar->maximum(), value + viewport->height())) {
      QElapsedTimer timer;
      timer.start();
      const double cpuStart = bench::ThreadCpuMs() / 1e3;
      bar->setValue(value);
      viewport->render(&frame);
      worstCpu = std::max(worstCpu, bench::ThreadCpuMs() / 1e3 - cpuStart);
      const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
      worst = std::max(worst, seconds);
      total += seconds;
      ++frames;
      if (value == bar->maximum()) break;
    }
    state.SetIterationTime(worst);
  }
  state.counters["frames_per_scroll"] = frames / static_cast<double>(state.iterations());
  state.counters["mean_frame_ms"] = 1000.0 * total / frames;
  state.counters["worst_frame_cpu_ms"] = 1000.0 * worstCpu;
  state.counters["rows"] = static_cast<double>(page.Shown()->RowCount());
}
BENCHMARK(TrendGridScrollWorstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
