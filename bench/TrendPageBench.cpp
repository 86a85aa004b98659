// The trend page on the real Hong Kong history (4288 draws): the grid of
// 特码 (49 item columns) over every draw, scrolled from top to bottom one
// viewport at a time, each viewport painted offscreen as the window paints
// it (cells, balls and the lines joining them). The figure is the worst
// frame of a scroll (manual time); the mean frame and the worst frame's
// processor time on the window thread are counters.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <algorithm>

#include "bench/ThreadCpu.h"
#include "bench/TrendPageSetup.h"
#include "draws/DrawHistory.h"
#include "stats/windows/TrendGridView.h"
#include "stats/windows/TrendPage.h"

namespace {

using namespace stellix;

void TrendGridScrollWorstFrame(benchmark::State& state) {
  DrawHistory history;
  if (!bench::LoadHongKong(state, history)) return;
  TrendPage page(history);
  page.resize(1100, 620);
  page.show();
  bench::ShowEveryDraw(page, history);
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
