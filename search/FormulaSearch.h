#pragma once
// FormulaSearch: the formula search as a core engine. Workers take random
// candidate formulas, verify each over the recent draws (FormulaVerification)
// with the settings of that moment, and list every candidate that qualifies,
// with its prediction for the coming draw, until the search is stopped or
// the row limit (28) is reached. A window only starts and stops it, writes
// the SearchSettings and shows what the callbacks report.
//
// Workers: N std::jthreads (default: one per core) that share the stop
// request and the row limit. Candidates are numbered 0, 1, 2, ... and
// workers take them in blocks of 16 numbers; every candidate is decided
// (listed or not) in number order through one commit point, so the rows
// are the first qualifying candidates in candidate order and the row limit
// is exact: the commit that lists the last allowed row stops the search and
// no later candidate is listed. A worker that finishes a block before all
// lower ones are decided parks its results until they are.
//
// Seeded searches: candidate i comes from a generator seeded from
// (seed, i) alone, so with the same settings and draws the rows are the
// same whatever the number of workers (a stop request made by hand ends the
// run at a point that depends on timing; the row limit and the candidate
// limit do not). Unseeded searches use one clock-seeded generator per
// worker, as the desktop program does.
//
// Settings and inputs are read once per candidate: the kind, its count,
// the period count, the minimum and the run limits as one consistent
// reading of the SearchSettings (kept by the worker while the settings'
// version and the number of draws are unchanged, which gives the same
// reading), and one draw snapshot and one attribute table from the
// provider, so a change or a reload takes effect from the next candidate on
// and never changes the rows under a running candidate. The listed
// prediction uses the same reading.
//
// A candidate is rejected as soon as its misses rule out an accuracy above
// the minimum: the remaining periods could not change that outcome, so they
// are not predicted.
//
// A start while a search runs is refused; a start while a stopped search's
// workers are still finishing their candidate waits for them (at most one
// candidate each) before the new workers begin.
//
// Callbacks run on the worker threads. onRow is called in listing order
// under the commit lock: it must be quick (a window queues it to its own
// thread) and must not call Start, Wait or Rows. onEnd is called once, by
// the last worker to end. A worker whose work throws stops the search,
// which then ends as Failed (Failure() gives the cause).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "search/SearchInputs.h"
#include "search/SearchSettings.h"

namespace stellix {

// One row of the found-formula list.
struct SearchRow {
  std::string formula;          // 搜索出的公式
  float accuracy = 0;           // 准确率
  std::string accuracyText;     // "%.6g" of accuracy
  std::string next;             // 下期参考: the prediction made from the newest draw
  int hitRun = 0;               // 连对
  int missRun = 0;              // 连错
  std::uint64_t candidate = 0;  // the candidate's number in this search
  // How the accuracy compares with luck over the same periods (机会水平 and
  // p): worked out for listed rows only, so the search's rate does not pay
  // for it.
  std::optional<double> chance;
  double pValue = 1;
};

enum class SearchEnd {
  Stopped,         // stop requested
  RowLimit,        // the row limit was reached
  CandidateLimit,  // the candidate limit of the options was verified
  Failed,          // a worker's work threw; see FormulaSearch::Failure
};

struct FormulaSearchCallbacks {
  // The candidate being verified and the count verified so far, at most
  // once per reportInterval (for 公式编辑框); the first candidate of a
  // worker's block is the one reported.
  std::function<void(const std::string& formula, std::uint64_t verified)> onCandidate;
  std::function<void(const SearchRow& row)> onRow;
  // The period count asked for more periods than there are draws and now
  // reads the number of draws.
  std::function<void(const std::string& drawsText)> onPeriodCountRewritten;
  std::function<void(SearchEnd end, std::uint64_t verified)> onEnd;
};

struct FormulaSearchOptions {
  unsigned threads = 0;  // 0: one per core
  std::optional<std::uint32_t> seed;
  std::uint64_t candidateLimit = 0;  // 0: no limit
  std::size_t rowLimit = 28;         // at least 1
  std::chrono::milliseconds reportInterval{250};
  // Each worker lowers its own scheduling priority (nice + 10), so the thread
  // that started the search, a window's thread, gets the processor first
  // whenever it wakes. Where the system groups a program's threads for
  // scheduling (Linux autogroups), other programs see no difference.
  bool lowerWorkerPriority = false;
};

class FormulaSearch {
 public:
  FormulaSearch(std::shared_ptr<SearchSettings> settings, SearchInputsProvider inputs);
  ~FormulaSearch();  // stops the search and waits for its workers
  FormulaSearch(const FormulaSearch&) = delete;
  FormulaSearch& operator=(const FormulaSearch&) = delete;

  // Clears the rows and starts the workers; false (nothing changes) while a
  // search runs that has not been asked to stop.
  bool Start(FormulaSearchOptions options, FormulaSearchCallbacks callbacks);
  // Workers see the request before their next candidate.
  void RequestStop();
  // Waits until the workers have ended.
  void Wait();
  // A search runs and has not been asked to stop: the button reads
  // "停止搜索公式".
  bool Running() const;
  // The listed rows, newest on top.
  std::vector<SearchRow> Rows() const;
  std::uint64_t Verified() const;
  // Why the last search ended as Failed ("" when it did not).
  std::string Failure() const;

  // The seed of candidate i's generator in a seeded search.
  static std::uint32_t CandidateSeed(std::uint32_t seed, std::uint64_t candidate);

 private:
  struct Run;
  void Work(Run& run, std::stop_token own);
  // A worker's last step: the last one to end reports the end.
  static void EndWorker(Run& run);
  // A worker's work threw: keeps the first cause, stops the others, ends.
  static void Fail(Run& run, const std::string& what);
  // Decides a block of candidates, first..first + block.size() - 1, in
  // number order: listed when a row is given and the row limit allows.
  static void Commit(Run& run, std::uint64_t first, std::vector<std::optional<SearchRow>>& block);
  // Candidate numbers a worker takes at once.
  static constexpr std::uint64_t kBlock = 16;

  std::shared_ptr<SearchSettings> settings_;
  SearchInputsProvider inputs_;
  std::mutex startMutex_;        // serialises Start, Wait and the destructor
  mutable std::mutex runMutex_;  // guards run_; never held while joining
  std::shared_ptr<Run> run_;
  std::vector<std::jthread> workers_;  // guarded by startMutex_
};

}  // namespace stellix
