#pragma once
// The draw load of one lottery kind, as the kind switch and the first load
// after the welcome window run it: empty the draw history, read the kind's
// feed into it (Hong Kong: the marked text; every other kind text: the Macau
// list), then lay the stored corrections over the draws. (The kind's plan
// list and favourites are read apart, at the switch: KindRecords.) Progress and the end are reported through
// callbacks on the loader's worker thread; the window forwards them to its
// own thread.
//
// One LoadSequence owns the loading of one DrawHistory: a new Start cancels
// the running load and waits for it before the new one begins, so two loads
// never append to the same history. A cancelled load empties the history
// rather than leave a partial, uncorrected one behind.
//
// A load that fails says so: a failed download (time-out, broken
// connection, HTTP error, an answer that holds no draw) leaves the history
// empty, as a failed download always did, and corrections that cannot be
// read leave the draws uncorrected; either way the result carries
// failed = true and the cause as text for the status bar.

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "domain/StoredRecords.h"
#include "draws/DrawFeeds.h"
#include "draws/DrawHistory.h"
#include "storage/Database.h"
#include "work/CancellableWorker.h"

namespace stellix {

// Where the draws come from. The defaults go to the network and the clock;
// tests replace them.
struct LoadSource {
  std::string server;  // base address of the data server
  std::function<FeedReaders(std::stop_token)> readers = [](std::stop_token stop) { return NetworkFeedReaders(stop); };
  std::function<int()> currentYear = CurrentYear;
};

enum class LoadStage {
  LoadingDraws,  // the history was emptied and the feed is being read
  DrawsReady,    // the draws are in and corrected: the grid can be shown
};

struct LoadResult {
  std::string kindText;
  std::size_t draws = 0;  // draws the feed gave
  std::size_t corrections = 0;
  bool cancelled = false;
  // The load failed: the draws could not be downloaded (the history is then
  // empty), the corrections could not be read, or the work itself broke.
  bool failed = false;
  std::string failure;  // the cause, e.g. "HTTP 500：http://…"
  // Something went wrong that did not fail the load, e.g. the previous
  // Macau year could not be read and only the current year's draws are in.
  std::string note;
};

struct LoadCallbacks {
  std::function<void(LoadStage)> onProgress;
  std::function<void(const LoadResult&)> onDone;
};

// The whole load on the calling thread. `database` may be null: there are
// then no corrections.
LoadResult LoadLotteryKind(DrawHistory& history, Database* database, const LoadSource& source,
                           const std::string& kindText, std::stop_token stop = {},
                           const std::function<void(LoadStage)>& onProgress = {});

class LoadSequence {
 public:
  LoadSequence(DrawHistory& history, Database* database, LoadSource source);
  ~LoadSequence();  // cancels a running load and waits for it
  LoadSequence(const LoadSequence&) = delete;
  LoadSequence& operator=(const LoadSequence&) = delete;

  // Starts loading the kind on a worker. A load still running is cancelled
  // and waited for first. Callbacks run on the worker; they must not wait
  // for the thread that calls Start, nor call Start or Wait themselves.
  // onDone is called exactly once per load, also when the load throws
  // (failed, with the exception's text; the history is then emptied).
  void Start(std::string kindText, LoadCallbacks callbacks);
  void Cancel();
  // Waits until the current load, if any, has reported its end.
  void Wait();

 private:
  DrawHistory& history_;
  Database* database_;
  LoadSource source_;
  CancellableWorker worker_;  // declared last: stopped before the members it uses go
};

}  // namespace stellix
