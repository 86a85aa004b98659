#pragma once
// The back-test page's part "搜索回测": the walk-forward test of the search
// tab's settings; one row and one chart point per fold as each fold ends,
// the totals at the end. The run goes on the part's worker road, never on
// the window thread, its progress sampled into the status bar a few times a
// second; the stop button keeps the folds already done. Bad input opens
// the "信息：" box and starts nothing.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <utility>

#include "stats/WalkForward.h"
#include "ui/WorkerRoad.h"

class QChart;

namespace Ui {
class WalkForwardPart;
}

namespace stellix {

class DrawHistory;
class SearchSettings;

class WalkForwardPart : public QWidget {
  Q_OBJECT

 public:
  // The runs search with the search settings as they are at each start.
  WalkForwardPart(DrawHistory& history, std::shared_ptr<SearchSettings> searchSettings, QWidget* parent = nullptr);
  ~WalkForwardPart() override;

  // Runs started from now on use this many search workers (0: one per
  // core). For tests and measurements.
  void SetThreads(unsigned threads) { threads_ = threads; }
  // Cancels a running walk-forward and empties what it showed.
  void Clear();

 signals:
  // The back-test's section of the status bar.
  void statusChanged(const QString& text);

 private:
  void StartOrStop();
  void Start();
  void AddFold(const WalkForwardFold& fold);
  void End(std::shared_ptr<const WalkForwardResult> result);
  void ShowRunning(bool running);
  void SampleProgress();

  DrawHistory& history_;
  std::shared_ptr<SearchSettings> searchSettings_;
  std::unique_ptr<Ui::WalkForwardPart> ui_;
  QChart* foldChart_;
  unsigned threads_ = 0;
  int plannedFolds_ = 0;  // F of the running or last walk-forward: its chart's fold axis reaches F
  bool running_ = false;
  std::shared_ptr<std::stop_source> stop_;  // the running walk-forward's stop button

  std::unique_ptr<WorkerRoad> road_;
  std::shared_ptr<ProgressSlot<std::pair<int, std::uint64_t>>> progress_;
  std::unique_ptr<SampleTimer> sampler_;
};

}  // namespace stellix
