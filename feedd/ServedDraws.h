#pragma once
// The draws stellix-feedd serves for each lottery kind: the kind's draw file
// when there is one, read again as soon as it changes on disk (an import,
// an update, another program's write), else the deterministic sample
// history. Each kind also carries the state of the public source that keeps
// its file current, for the status route.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "domain/LotteryKind.h"
#include "draws/FeedWriter.h"
#include "draws/HongKongResults.h"
#include "draws/SourceStatus.h"

namespace stellix::feedd {

// The draws served for one lottery kind at one moment.
struct KindFeed {
  std::vector<FeedDraw> draws;  // newest first
  bool sample = true;           // true: the deterministic sample history
  std::string source;           // the file the draws came from
};

// What a follower reports about its source between updates.
struct FollowState {
  std::string address;       // the source's address
  std::int64_t updated = 0;  // Unix seconds of the last answer; 0: none yet
  std::string failure;       // the last update's failure; "" when it answered
  bool reading = false;
  int requestsDone = 0;
  int requestsPlanned = 0;
};

class ServedKind {
 public:
  // `file` empty: the sample is served. `origin` names what the file's draws
  // are ("官方数据", "社区数据", "文件").
  ServedKind(LotteryKind kind, std::filesystem::path file, std::vector<FeedDraw> sample, std::string origin);

  // Reads the file when there is one. Empty on success, else why it was
  // refused (the server refuses to start on a file it cannot serve).
  std::string Load();

  // The draws to serve now: the file is read again first when its size,
  // time or identity changed since the last read. A file that cannot be
  // read any more leaves the last good draws served (said on stderr).
  std::shared_ptr<const KindFeed> Current();

  LotteryKind kind() const { return kind_; }
  const std::filesystem::path& file() const { return file_; }

  void SetFollowing(std::string address);
  void UpdateFollowState(const FollowState& state);
  // The coming draw the source last named; nothing after a failed read or
  // one that named none.
  void SetComingDraw(std::optional<ComingDraw> coming);
  SourceStatus Status();

 private:
  struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    std::uint64_t inode = 0;
    bool exists = false;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp StampNow() const;
  // Reads the file into a new feed; the old feed stays on failure.
  std::string ReadFileLocked(const FileStamp& stamp);

  const LotteryKind kind_;
  const std::filesystem::path file_;
  const std::string origin_;
  std::shared_ptr<const KindFeed> sample_;
  std::mutex mutex_;
  FileStamp stamp_;
  std::shared_ptr<const KindFeed> feed_;
  bool following_ = false;
  FollowState follow_;
  std::optional<ComingDraw> coming_;
};

// The three kinds, in the order of kLotteryKinds.
class ServedDraws {
 public:
  ServedDraws(std::unique_ptr<ServedKind> hongKong, std::unique_ptr<ServedKind> macau,
              std::unique_ptr<ServedKind> newMacau);
  ServedKind& Of(LotteryKind kind);
  std::vector<SourceStatus> Statuses();

 private:
  std::unique_ptr<ServedKind> kinds_[3];
};

}  // namespace stellix::feedd
