/*
 * Runs the update loop on its own jthread. The constructor marks every kind as followed at its
 * source address and starts Run. Run updates each kind in the order of kLotteryKinds, then waits
 * settings_.every or until a stop is requested. Each update publishes its progress through
 * served.UpdateFollowState as requests complete, records the outcome and its time, refreshes the
 * served draws and, for Hong Kong only, reads the coming draw. The destructor requests the stop
 * and wakes the wait; the jthread's own destructor then joins the thread.
 */
#include "feedd/FollowLoop.h"

#include <iostream>

#include "draws/DrawStore.h"

namespace stellix::feedd {

namespace {

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

FollowLoop::FollowLoop(ServedDraws& served, FollowSettings settings) : served_(served), settings_(std::move(settings)) {
  // Each kind is marked as followed before the thread starts, so the status route reports
  // following even before the first round ends.
  for (LotteryKind kind : kLotteryKinds) served_.Of(kind).SetFollowing(SourceAddress(settings_.update, kind));
  // The thread starts only after served_ and settings_ are set, because Run reads both.
  thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

FollowLoop::~FollowLoop() {
  thread_.request_stop();
  wake_.notify_all();
}

void FollowLoop::Run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    for (LotteryKind kind : kLotteryKinds) {
      if (stop.stop_requested()) return;
      UpdateKind(kind, stop);
    }
    std::unique_lock lock(mutex_);
    // The predicate is always false, so only the time-out or a stop request ends the wait; the
    // stop-token overload wakes as soon as a stop is requested.
    wake_.wait_for(lock, stop, settings_.every, [] { return false; });
  }
}

void FollowLoop::UpdateKind(LotteryKind kind, std::stop_token stop) {
  ServedKind& served = served_.Of(kind);
  FollowState state;
  state.address = SourceAddress(settings_.update, kind);
  {
    // Keep the last answer's time while this update runs.
    const SourceStatus before = served.Status();
    // The previous update time is kept while reading, so the status keeps showing the last good
    // answer until this one succeeds.
    state.updated = before.updated;
  }
  state.reading = true;
  served.UpdateFollowState(state);

  DrawStore store(settings_.folder, kind);
  const DrawUpdateReport report =
      UpdateDrawFile(store, kind, settings_.update, stop, [&](const SourceProgress& progress) {
        state.requestsDone = progress.done;
        state.requestsPlanned = progress.planned;
        served.UpdateFollowState(state);
      });

  state.reading = false;
  state.requestsDone = state.requestsPlanned = 0;
  state.failure = report.failure;
  // The time changes only on success; a failed update leaves the earlier time with the failure
  // text beside it.
  if (report.failure.empty()) state.updated = UnixNow();
  served.UpdateFollowState(state);
  // The served draws follow the file at once, not at the next request.
  served.Current();
  if (kind == LotteryKind::HongKong) ReadComingDraw(served, report, stop);

  const std::string kindText(LotteryKindText(kind));
  if (!report.failure.empty()) {
    std::cerr << "stellix-feedd: " << kindText << " not updated: " << report.failure << "\n";
  } else if (report.added > 0 || report.changed > 0) {
    std::cerr << "stellix-feedd: " << kindText << " updated: " << report.added << " added, " << report.changed
              << " changed, newest " << report.newest << "\n";
  }
  for (const std::string& refused : report.refused) {
    std::cerr << "stellix-feedd: " << kindText << " refused " << refused << "\n";
  }
}

void FollowLoop::ReadComingDraw(ServedKind& served, const DrawUpdateReport& update, std::stop_token stop) {
  // A source that just failed is not asked again in the same round; what it
  // named before is not served as if it were still known.
  if (update.failed()) {
    served.SetComingDraw(std::nullopt);
    return;
  }
  // When the update sent requests, the configured pause comes first; a false result ends here and
  // leaves the coming draw unchanged.
  if (update.requests > 0 && !PauseBeforeNextRequest(settings_.update.pause, stop)) return;
  SourceSettings source;
  source.pause = settings_.update.pause;
  source.timeoutSeconds = settings_.update.timeoutSeconds;
  const MarksixDrawRead read = ReadHongKongNextDraw(settings_.update.hongKongAddress, source, stop);
  if (read.failed()) {
    served.SetComingDraw(std::nullopt);
    std::cerr << "stellix-feedd: the coming Hong Kong draw was not read: " << read.drawn.failure << "\n";
    return;
  }
  served.SetComingDraw(read.coming);
}

}  // namespace stellix::feedd
