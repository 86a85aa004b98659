// The trend grid printed, on the real Hong Kong history (4288 draws, 特码):
// the copy of the grid's texts and colours the window thread takes before
// a PDF is written (the figure: it is the only part the window waits for),
// and, as counters, the whole PDF written on the worker's side (A4
// portrait), its pages and its size.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/TrendPageSetup.h"
#include "draws/DrawHistory.h"
#include "stats/windows/TrendGridModel.h"
#include "stats/windows/TrendGridView.h"
#include "stats/windows/TrendPage.h"
#include "stats/windows/TrendPrint.h"

namespace {

using namespace stellix;

void TrendPdfOfTheWholeGrid(benchmark::State& state) {
  DrawHistory history;
  if (!bench::LoadHongKong(state, history)) return;
  TrendPage page(history);
  bench::ShowEveryDraw(page, history);
  const auto& model = *qobject_cast<const TrendGridModel*>(page.view().model());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("走势图.pdf"));
  double writeSeconds = 0;
  int pages = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const ui::PrintDocument document = TrendDocument(model);
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    timer.restart();
    if (!ui::WritePdfFile(path, document, QPageLayout::Portrait, {}, [&pages](int, int all) {
           pages = all;
         }).isEmpty()) {
      state.SkipWithError("the PDF was not written");
      return;
    }
    writeSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
  }
  state.counters["pdf_write_ms"] = 1000.0 * writeSeconds / static_cast<double>(state.iterations());
  state.counters["pages"] = pages;
  state.counters["pdf_kb"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
  state.counters["rows"] = static_cast<double>(page.Shown()->RowCount());
}
BENCHMARK(TrendPdfOfTheWholeGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
