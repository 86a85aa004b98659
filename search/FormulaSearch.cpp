#include "search/FormulaSearch.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <atomic>
#include <cerrno>
#include <map>
#include <stop_token>
#include <utility>

#include "search/ChanceTally.h"
#include "search/FormulaGenerator.h"
#include "search/FormulaVerification.h"
#include "text/SplitMix64.h"

namespace stellix {

namespace {
// On Linux every thread has its own nice value (a new thread starts with its
// creator's); raising it needs no right. 19 is the lowest priority.
void LowerThisThreadsPriority() {
  const id_t self = static_cast<id_t>(gettid());
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, self);
  if (errno != 0) return;
  setpriority(PRIO_PROCESS, self, std::min(nice + 10, 19));
}
}  // namespace

struct FormulaSearch::Run {
  FormulaSearchOptions options;
  FormulaSearchCallbacks callbacks;
  std::stop_source stop;
  std::atomic<std::uint64_t> nextCandidate{0};
  std::atomic<std::uint64_t> verified{0};
  std::atomic<unsigned> activeWorkers{0};
  std::atomic<std::int64_t> lastReport{0};  // steady clock, nanoseconds; 0: never

  // The commit point: candidates are decided in number order.
  mutable std::mutex commitMutex;
  std::uint64_t nextCommit = 0;
  std::map<std::uint64_t, std::vector<std::optional<SearchRow>>> parked;  // blocks finished before their turn
  std::vector<SearchRow> rows;                                            // in listing order, oldest first
  bool rowLimitReached = false;
  std::string failure;  // what a worker's work threw first; "" if nothing
};

FormulaSearch::FormulaSearch(std::shared_ptr<SearchSettings> settings, SearchInputsProvider inputs)
    : settings_(std::move(settings)), inputs_(std::move(inputs)) {}

FormulaSearch::~FormulaSearch() {
  RequestStop();
  Wait();
}

std::uint32_t FormulaSearch::CandidateSeed(std::uint32_t seed, std::uint64_t candidate) {
  // splitmix64 of (seed, candidate): neighbouring candidates get unrelated
  // generator seeds.
  std::uint64_t state = (static_cast<std::uint64_t>(seed) << 32) ^ candidate;
  return static_cast<std::uint32_t>(NextSplitMix64(state) >> 32);
}

bool FormulaSearch::Start(FormulaSearchOptions options, FormulaSearchCallbacks callbacks) {
  std::lock_guard startLock(startMutex_);
  {
    std::lock_guard lock(runMutex_);
    if (run_ && run_->activeWorkers.load() > 0 && !run_->stop.stop_requested()) return false;
  }
  // The previous search was stopped or has ended: its workers finish their
  // current candidate at most.
  workers_.clear();

  auto run = std::make_shared<Run>();
  run->options = std::move(options);
  run->callbacks = std::move(callbacks);
  if (run->options.rowLimit == 0) run->options.rowLimit = 1;
  unsigned threads = run->options.threads;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  run->activeWorkers = threads;
  {
    std::lock_guard lock(runMutex_);
    run_ = run;
  }
  workers_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    workers_.emplace_back([this, run](std::stop_token own) {
      try {
        Work(*run, own);
      } catch (const std::exception& e) {
        Fail(*run, e.what());
      } catch (...) {
        Fail(*run, "unknown error");
      }
    });
  }
  return true;
}

void FormulaSearch::RequestStop() {
  std::lock_guard lock(runMutex_);
  if (run_) run_->stop.request_stop();
}

void FormulaSearch::Wait() {
  std::lock_guard startLock(startMutex_);
  for (std::jthread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

bool FormulaSearch::Running() const {
  std::lock_guard lock(runMutex_);
  return run_ && run_->activeWorkers.load() > 0 && !run_->stop.stop_requested();
}

std::vector<SearchRow> FormulaSearch::Rows() const {
  std::shared_ptr<Run> run;
  {
    std::lock_guard lock(runMutex_);
    run = run_;
  }
  if (!run) return {};
  std::lock_guard lock(run->commitMutex);
  return std::vector<SearchRow>(run->rows.rbegin(), run->rows.rend());
}

std::string FormulaSearch::Failure() const {
  std::shared_ptr<Run> run;
  {
    std::lock_guard lock(runMutex_);
    run = run_;
  }
  if (!run) return {};
  std::lock_guard lock(run->commitMutex);
  return run->failure;
}

void FormulaSearch::Fail(Run& run, const std::string& what) {
  {
    std::lock_guard lock(run.commitMutex);
    if (run.failure.empty()) run.failure = what;
  }
  run.stop.request_stop();
  EndWorker(run);
}

std::uint64_t FormulaSearch::Verified() const {
  std::lock_guard lock(runMutex_);
  return run_ ? run_->verified.load() : 0;
}

void FormulaSearch::Work(Run& run, std::stop_token own) {
  const FormulaSearchOptions& options = run.options;
  const FormulaSearchCallbacks& callbacks = run.callbacks;
  const std::int64_t interval = std::chrono::nanoseconds(options.reportInterval).count();
  if (options.lowerWorkerPriority) LowerThisThreadsPriority();
  FormulaGenerator clockGenerator;  // unseeded searches: one per worker
  std::string formula;
  std::string prediction;
  formula.reserve(66);
  std::vector<std::optional<SearchRow>> decided;  // the current block, by candidate
  decided.reserve(kBlock);

  // The settings as last read, kept while their version and the number of
  // draws stay the same, so that the workers do not meet at the settings'
  // lock for every candidate.
  std::optional<CandidateSettings> settings;
  SearchInputs readFrom;
  PeriodDraws read;
  std::size_t settingsDraws = 0;
  int mostMisses = -1;

  // Candidate numbers are taken in blocks, which keeps the workers apart on
  // the shared counters and the commit point. The stop request is still
  // seen before every candidate: the rest of a block is then decided as not
  // listed, so the commit point never waits for a number nobody holds.
  while (!own.stop_requested() && !run.stop.stop_requested()) {
    const std::uint64_t first = run.nextCandidate.fetch_add(kBlock);
    std::uint64_t end = first + kBlock;
    if (options.candidateLimit != 0) end = std::min(end, options.candidateLimit);
    if (first >= end) break;
    decided.assign(static_cast<std::size_t>(end - first), std::nullopt);
    std::uint64_t verified = 0;

    for (std::uint64_t candidate = first; candidate < end; ++candidate) {
      if (candidate != first && (own.stop_requested() || run.stop.stop_requested())) break;
      if (options.seed) {
        FormulaGenerator::Seeded(CandidateSeed(*options.seed, candidate)).Generate(formula);
      } else {
        clockGenerator.Generate(formula);
      }
      const SearchInputs inputs = inputs_();
      static const DrawRows kNoDraws;
      const DrawRows& draws = inputs.draws ? *inputs.draws : kNoDraws;
      if (!settings || settings->version != settings_->Version() || settingsDraws != draws.size()) {
        settings = settings_->ReadForCandidate(draws.size());
        settingsDraws = draws.size();
        // Verification gives up once the candidate can no longer beat the
        // minimum; it is then rejected exactly as a full verification would.
        mostMisses = settings->MostMissesToQualify(VerifiedPeriods(settings->period.periods, draws));
        if (settings->period.rewritten && callbacks.onPeriodCountRewritten) {
          callbacks.onPeriodCountRewritten(settings->period.text);
        }
      }
      // The clock is read at the start of each block, not for every
      // candidate: sixteen candidates take a fraction of a millisecond at
      // the usual period counts, far less than the interval a window samples
      // at, and the reading cost about 1% of a candidate's time.
      if (callbacks.onCandidate && candidate == first) {
        const std::int64_t now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        std::int64_t last = run.lastReport.load(std::memory_order_relaxed);
        if ((last == 0 || now - last >= interval) &&
            run.lastReport.compare_exchange_strong(last, now, std::memory_order_relaxed)) {
          callbacks.onCandidate(formula, run.verified.load(std::memory_order_relaxed) + verified);
        }
      }

      if (inputs.table) {
        // The rows are read again only when the snapshot, the table, the
        // kind or the periods change; the inputs they were read from are
        // kept so that their addresses stay theirs.
        const std::size_t rows = PeriodRows(settings->period.periods, draws);
        if (!read.Holds(draws, rows, *inputs.table, settings->predictKind)) {
          readFrom = inputs;
          read = PeriodDraws(draws, rows, *inputs.table, settings->predictKind);
        }
        const VerificationTally tally =
            VerifyFormula(formula, read, settings->count, settings->period.periods, prediction, mostMisses);
        const std::optional<float> accuracy = AccuracyOf(tally);
        if (!tally.abandoned && settings->Qualifies(accuracy, tally.hitRun, tally.missRun)) {
          PredictNext(formula, draws, *inputs.table, settings->predictKind, settings->count, prediction);
          // On the rows already read for the candidates: reading them again
          // for every listed row cost the search a few per cent.
          const ChanceFigures luck = VerifiedChance(formula, read, draws, settings->count, settings->period.periods);
          decided[static_cast<std::size_t>(candidate - first)] = SearchRow{
              formula,     *accuracy,  AccuracyText(*accuracy), prediction, tally.hitRun, tally.missRun, candidate,
              luck.chance, luck.pValue};
        }
      }
      ++verified;
    }
    run.verified.fetch_add(verified, std::memory_order_relaxed);
    Commit(run, first, decided);
  }

  EndWorker(run);
}

void FormulaSearch::EndWorker(Run& run) {
  const FormulaSearchOptions& options = run.options;
  const FormulaSearchCallbacks& callbacks = run.callbacks;
  if (run.activeWorkers.fetch_sub(1) == 1) {
    SearchEnd end = SearchEnd::Stopped;
    {
      std::lock_guard lock(run.commitMutex);
      if (!run.failure.empty()) {
        end = SearchEnd::Failed;
      } else if (run.rowLimitReached) {
        end = SearchEnd::RowLimit;
      } else if (options.candidateLimit != 0 && run.verified.load() >= options.candidateLimit) {
        end = SearchEnd::CandidateLimit;
      }
    }
    if (callbacks.onEnd) callbacks.onEnd(end, run.verified.load());
  }
}

void FormulaSearch::Commit(Run& run, std::uint64_t first, std::vector<std::optional<SearchRow>>& block) {
  std::lock_guard lock(run.commitMutex);
  if (first != run.nextCommit) {
    run.parked.emplace(first, std::move(block));
    return;
  }
  const auto decide = [&run](std::vector<std::optional<SearchRow>>& decided) {
    run.nextCommit += decided.size();
    for (std::optional<SearchRow>& row : decided) {
      if (!row || run.rowLimitReached) continue;
      run.rows.push_back(std::move(*row));
      if (run.callbacks.onRow) run.callbacks.onRow(run.rows.back());
      if (run.rows.size() >= run.options.rowLimit) {
        run.rowLimitReached = true;
        run.stop.request_stop();
      }
    }
  };
  decide(block);
  for (auto next = run.parked.find(run.nextCommit); next != run.parked.end(); next = run.parked.find(run.nextCommit)) {
    decide(next->second);
    run.parked.erase(next);
  }
}

}  // namespace stellix
