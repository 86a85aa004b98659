// What a hostile data server's endless lines cost the window, offscreen:
//   NoticeBoxShown/<MB>/<cut>  the welcome window's notice box given a notice
//                              field of one unbroken line of <MB> megabytes,
//                              as it came (cut 0, what the box got before the
//                              notice was cut for display) and as
//                              NoticeForDisplay cuts it (cut 1), to the text
//                              laid out and painted;
//   DrawTabReturn/<MB>/<refused>  a return to the tab 开奖记录 (grid and status
//                              bar painted) after a Hong Kong feed whose
//                              newest draw has a period of <MB> megabytes:
//                              the row in the grid and the status bar, as the
//                              loader took it before (refused 0), or the
//                              answer refused by the loader with the draw
//                              named (refused 1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <chrono>
#include <string>

#include "app/windows/MainWindow.h"
#include "app/Notice.h"
#include "app/ProgramCore.h"
#include "draws/DrawFeeds.h"
#include "draws/windows/DrawPage.h"
#include "storage/Database.h"

namespace {

using namespace stellix;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void NoticeBoxShown(benchmark::State& state) {
  const std::string line(static_cast<std::size_t>(state.range(0)) << 20, 'x');
  const bool cut = state.range(1) != 0;
  const std::string notice = "版本号：20240318｜x｜y｜" + line + "｜http://127.0.0.1/";
  for (auto _ : state) {
    QPlainTextEdit box;
    box.setReadOnly(true);
    box.resize(480, 224);
    box.show();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    const std::string text = cut ? DecideNotice(notice).text : line;
    box.setPlainText(QString::fromStdString(text));
    box.viewport()->repaint();
    QApplication::processEvents();
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(NoticeBoxShown)->ArgsProduct({{1, 7}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void DrawTabReturn(benchmark::State& state) {
  const std::string period(static_cast<std::size_t>(state.range(0)) << 20, '7');
  const bool refused = state.range(1) != 0;
  QTemporaryDir folder;
  ProgramCore core{Database::Open(folder.filePath(QStringLiteral("6h.ini")).toStdString()).database, LoadSource{}};
  MainWindow window{core};
  window.show();
  auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
  auto* status = window.findChild<QStatusBar*>()->findChild<QLabel*>();
  std::string feed = "$" + period + "|01,02,03,04,05,06+07";
  for (int i = 1; i < 20; ++i) feed += "#20240" + std::to_string(10 + i) + "|08,09,10,11,12,13+14";
  feed += "$";
  const FeedLoad load = LoadHongKongDraws(
      "http://s", 0, [&](const std::string&) { return FeedAnswer(feed); },
      [&](std::string_view drawPeriod, std::string_view numbers) { core.history.AppendDraw(drawPeriod, numbers); });
  if (!load.failed()) return state.SkipWithError("the loader took the endless period");
  if (refused) {
    core.history.Clear();
    status->setText(QStringLiteral("香港六合彩：读入失败：") + QString::fromStdString(load.failure));
  } else {
    // What the loader took before the bound: every draw as it came.
    core.history.Clear();
    ParseHongKongFeed(feed, [&](std::string_view p, std::string_view n) { core.history.AppendDraw(p, n); });
    status->setText(QStringLiteral("香港六合彩：20 期，最新 %1 期").arg(QString::fromStdString(period)));
  }
  window.findChild<DrawPage*>()->ShowDraws();
  QApplication::processEvents();
  for (auto _ : state) {
    tabs->setCurrentIndex(2);
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    tabs->setCurrentIndex(0);
    window.repaint();
    QApplication::processEvents();
    state.SetIterationTime(SecondsSince(start));
  }
  window.ShutDown(MainWindow::SaveSettings::No);
}
BENCHMARK(DrawTabReturn)->ArgsProduct({{1, 7}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
