#pragma once
// The window's side of the formula search: starts and stops
// core.formulaSearch and brings what its workers report to the window
// thread over the road, so the search tab only displays. The candidate being
// verified goes into a progress slot that a timer samples every 200 ms for
// 公式编辑框 and the status bar; listed rows, a rewritten period count and the
// end travel the road, which drops the reports of a search a later one
// replaced (a stop followed at once by a start). Listed rows are handed to
// the page in batches at most every kRowIntervalMs (the first row of a
// quiet spell at once, the run's last row and its end at once), so the list
// repaints a few times a second rather than once per row.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/FormulaSearch.h"
#include "ui/PacedBatches.h"
#include "ui/SearchRate.h"
#include "ui/WorkerRoad.h"

namespace stellix {

class FormulaSearchRunner : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSampleIntervalMs = 200;
  static constexpr int kRowIntervalMs = 100;

  explicit FormulaSearchRunner(FormulaSearch& search, QObject* parent = nullptr);
  // Stops a running search and waits for its workers.
  ~FormulaSearchRunner() override;

  // Starts a search (seeded: the rows of a seeded command-line search);
  // false when the search would not start.
  bool Start(std::optional<std::uint32_t> seed);
  // The workers see the request before their next candidate.
  void Stop();
  // A search runs, has not been asked to stop and has not listed its last
  // row: the button reads "停止搜索公式".
  bool Running() const;
  // Candidates reported so far are not shown: a formula the user chose
  // stays in the box even if the search had one waiting.
  void DropPendingCandidate();

  // "正在搜索公式：..." / "公式搜索已结束：..." / "公式搜索失败：..."
  QString StatusText() const;
  // What the status says of the candidates tried and the rows listed: the
  // search's luck counted (SearchLuckText). Without it the status gives the
  // bare counts.
  using LuckText = std::function<std::string(std::uint64_t tried, std::size_t listed)>;
  void SetLuckText(LuckText luck) { luck_ = std::move(luck); }

 signals:
  void rowFound(const stellix::SearchRow& row);
  void candidateShown(const QString& formula);
  // The period count was clamped to the number of draws: the box's new text.
  void periodBoxRewritten(const QString& text);
  void statusChanged(const QString& text);
  void ended();

 private:
  void Sample();
  void Finish(SearchEnd end);
  // A row of the current run has reached the window thread.
  void Receive(const SearchRow& row);
  void ShowRows(std::vector<SearchRow>& rows);

  FormulaSearch& search_;
  std::shared_ptr<ProgressSlot<std::string>> latest_ = std::make_shared<ProgressSlot<std::string>>();
  std::size_t rows_ = 0;      // listed by the current run and shown
  std::size_t received_ = 0;  // listed by the current run and on the window thread
  std::size_t rowLimit_ = FormulaSearchOptions{}.rowLimit;
  QString failure_;  // why the last run failed; empty when it did not
  LuckText luck_;
  SearchRate rate_;
  SampleTimer sampler_;
  PacedBatches<SearchRow> rowBatches_;
  WorkerRoad road_;  // declared last: gone before the members its reports use
};

}  // namespace stellix
