#pragma once
// The trend page's benchmarks run on the real Hong Kong history with every
// draw in the grid.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "stats/windows/TrendPage.h"

namespace stellix::bench {

// Appends the real Hong Kong draws to `history`; false (the benchmark
// skipped, saying why) when their file is missing.
inline bool LoadHongKong(benchmark::State& state, DrawHistory& history) {
  const std::string file = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
  if (!std::filesystem::exists(file)) {
    state.SkipWithError("the real draws (../shared/data/hk-draws.csv) are missing");
    return false;
  }
  AppendDraws(history, ReadDrawCsvFile(file));
  return true;
}

// Sets the range to every draw and waits (at most 30 s) until the page shows them.
inline void ShowEveryDraw(TrendPage& page, const DrawHistory& history) {
  auto* range = page.findChild<QLineEdit*>(QStringLiteral("走势期数编辑框"));
  range->setText(QStringLiteral("0"));
  emit range->editingFinished();
  QElapsedTimer waited;
  waited.start();
  while ((page.Busy() || page.Shown() == nullptr || page.Shown()->RowCount() != history.RowCount()) &&
         waited.elapsed() < 30000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

}  // namespace stellix::bench
