#include "app/LoadSequence.h"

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
  if (kindText == LotteryKindText(LotteryKind::HongKong)) {
    result.draws = LoadHongKongDraws(source.server, history.RowCount(), readers.hongKong, append);
  } else {
    result.draws = LoadMacauDraws(source.server, kindText, source.currentYear(), readers.macau, append);
  }
  if (stop.stop_requested()) return cancelled();

  if (database != nullptr) {
    const auto corrections = database->ListCorrections(kindText);
    result.corrections = corrections.size();
    history.ApplyCorrections(corrections);
  }
  if (stop.stop_requested()) return cancelled();
  report(LoadStage::DrawsReady);

  if (database != nullptr) {
    result.plans = database->LoadPlanList(kindText);
    result.favourites = database->ListFavourites(kindText);
  }
  return result;
}

LoadSequence::LoadSequence(DrawHistory& history, Database* database, LoadSource source)
    : history_(history), database_(database), source_(std::move(source)) {}

LoadSequence::~LoadSequence() {
  Cancel();
  Wait();
}

void LoadSequence::Start(std::string kindText, LoadCallbacks callbacks) {
  std::lock_guard lock(workerMutex_);
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
  worker_ = std::jthread([this, kindText = std::move(kindText),
                          callbacks = std::move(callbacks)](std::stop_token stop) {
    LoadResult result = LoadLotteryKind(history_, database_, source_, kindText, stop, callbacks.onProgress);
    if (callbacks.onDone) callbacks.onDone(result);
  });
  std::lock_guard stopLock(stopMutex_);
  stop_ = worker_.get_stop_source();
}

void LoadSequence::Cancel() {
  std::lock_guard lock(stopMutex_);
  if (stop_.stop_possible()) stop_.request_stop();
}

void LoadSequence::Wait() {
  std::lock_guard lock(workerMutex_);
  if (worker_.joinable()) worker_.join();
}

}  // namespace stellix
