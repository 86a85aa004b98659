/*
 * Runs one kind's draw load and puts it on a cancellable worker. LoadLotteryKind empties the
 * history, appends the feed's draws through a sink that drops them once a stop is asked, lays
 * stored corrections over them, and reports the two stages. LoadSequence::Start runs it with a
 * failure handler, and the two share a flag so onDone fires once.
 */
#include "app/LoadSequence.h"

#include <memory>

#include "app/StoredCorrections.h"
#include "domain/LotteryKind.h"

namespace stellix {

LoadResult LoadLotteryKind(DrawHistory& history, Database* database, const LoadSource& source,
                           const std::string& kindText, std::stop_token stop,
                           const std::function<void(LoadStage)>& onProgress) {
  LoadResult result;
  result.kindText = kindText;
  const auto report = [&onProgress](LoadStage stage) {
    if (onProgress) onProgress(stage);
  };
  // Each cancelled return empties the history again, since draws appended before the stop would be
  // partial and uncorrected.
  const auto cancelled = [&] {
    history.Clear();
    result.cancelled = true;
    return result;
  };

  history.Clear();
  report(LoadStage::LoadingDraws);
  const FeedReaders readers = source.readers(stop);
  const DrawSink append = [&history, &stop](std::string_view period, std::string_view numbers) {
    if (!stop.stop_requested()) history.AppendDraw(period, numbers);
  };
  // Only the exact Hong Kong kind text takes the Hong Kong feed, which is passed the history's
  // current row count; any other text is read as a Macau kind for the current year.
  const FeedLoad load = kindText == LotteryKindText(LotteryKind::HongKong)
                            ? LoadHongKongDraws(source.server, history.RowCount(), readers.hongKong, append)
                            : LoadMacauDraws(source.server, kindText, source.currentYear(), readers.macau, append);
  if (stop.stop_requested()) return cancelled();
  result.note = load.note;
  if (load.failed()) {
    // A failed download leaves the grid empty.
    history.Clear();
    result.failed = true;
    result.failure = load.failure;
  } else {
    result.draws = load.draws;
  }

  // Corrections are laid only over a successful download; failing to read them marks the result
  // failed but keeps the draws.
  if (database != nullptr && !result.failed) {
    const CorrectionsLaid laid = LayStoredCorrections(history, *database, kindText);
    result.corrections = laid.count;
    if (!laid.ok()) {
      result.failed = true;
      result.failure = laid.failure;
    }
  }
  if (stop.stop_requested()) return cancelled();
  report(LoadStage::DrawsReady);
  return result;
}

LoadSequence::LoadSequence(DrawHistory& history, Database* database, LoadSource source)
    : history_(history), database_(database), source_(std::move(source)) {}

LoadSequence::~LoadSequence() {
  Cancel();
  Wait();
}

void LoadSequence::Start(std::string kindText, LoadCallbacks callbacks) {
  // Shared by the job and its failure report: onDone runs once, even when
  // the load throws after its end was reported.
  auto reported = std::make_shared<bool>(false);
  auto shared = std::make_shared<LoadCallbacks>(std::move(callbacks));
  worker_.Start(
      [this, kindText, shared, reported](std::stop_token stop) {
        LoadResult result = LoadLotteryKind(history_, database_, source_, kindText, stop, shared->onProgress);
        *reported = true;
        if (shared->onDone) shared->onDone(result);
      },
      [this, kindText, shared, reported](const std::string& what) {
        // The job has already reported its end, so an exception thrown after onDone brings no
        // second result.
        if (*reported) return;
        *reported = true;
        history_.Clear();  // never leave a partial, uncorrected history behind
        LoadResult result;
        result.kindText = kindText;
        result.failed = true;
        result.failure = "程序出错：" + what;
        if (shared->onDone) shared->onDone(result);
      });
}

void LoadSequence::Cancel() { worker_.Cancel(); }

void LoadSequence::Wait() { worker_.Wait(); }

}  // namespace stellix
