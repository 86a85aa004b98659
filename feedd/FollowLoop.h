#pragma once
// Keeps the data folder's draw files current while the server serves them:
// every `every`, each kind's file is brought up to date from its public
// source through the draw store (the same update `stellix-cli update` runs),
// and the served draws follow the file at once. The state of each source
// (its last answer, its failure, a read under way) is kept beside the
// served draws for the status route, with the coming Hong Kong draw that
// each round reads after its update.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>

#include "draws/DrawUpdate.h"
#include "feedd/ServedDraws.h"

namespace stellix::feedd {

struct FollowSettings {
  std::filesystem::path folder;
  std::chrono::seconds every{600};
  DrawUpdateSettings update;  // the sources' addresses, pause and time-out
};

class FollowLoop {
 public:
  // Starts following at once: the first round runs immediately.
  FollowLoop(ServedDraws& served, FollowSettings settings);
  // Ends a request under way (the file stays as it was) and waits.
  ~FollowLoop();
  FollowLoop(const FollowLoop&) = delete;
  FollowLoop& operator=(const FollowLoop&) = delete;

 private:
  void Run(std::stop_token stop);
  void UpdateKind(LotteryKind kind, std::stop_token stop);
  // Reads the coming Hong Kong draw after the round's update of the file.
  void ReadComingDraw(ServedKind& served, const DrawUpdateReport& update, std::stop_token stop);

  ServedDraws& served_;
  FollowSettings settings_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: started after everything it reads
};

}  // namespace stellix::feedd
