/*
 * Serves, for each kind, an immutable KindFeed behind a shared pointer, together with a stamp of
 * its file (existence, size, inode, modification time). `Current` compares a fresh stamp with the
 * stored one under the mutex and reads the file again only when they differ. Callers keep the
 * pointer they got, so swapping in a new feed does not disturb readers already holding the old
 * one. Follower state and the coming draw arrive through locked setters and are combined by
 * `Status`. ServedDraws owns one ServedKind per kind and maps a LotteryKind to it.
 */
#include "feedd/ServedDraws.h"

#include <sys/stat.h>

#include <iostream>

#include "draws/DrawFile.h"

namespace stellix::feedd {

ServedKind::ServedKind(LotteryKind kind, std::filesystem::path file, std::vector<FeedDraw> sample, std::string origin)
    : kind_(kind), file_(std::move(file)), origin_(std::move(origin)) {
  auto feed = std::make_shared<KindFeed>();
  feed->draws = std::move(sample);
  sample_ = std::move(feed);
  // `feed_` starts as the sample, so a `Current` before any `Load` still has draws to serve.
  feed_ = sample_;
}

ServedKind::FileStamp ServedKind::StampNow() const {
  FileStamp stamp;
  struct stat status {};
  // An empty path or a failed stat leaves `exists` false, which `ReadFileLocked` answers by
  // serving the sample.
  if (file_.empty() || ::stat(file_.c_str(), &status) != 0) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<std::uintmax_t>(status.st_size);
  stamp.inode = static_cast<std::uint64_t>(status.st_ino);
  std::error_code ignored;
  // On error the time stays default-constructed; the other fields still tell changes apart.
  stamp.time = std::filesystem::last_write_time(file_, ignored);
  return stamp;
}

std::string ServedKind::ReadFileLocked(const FileStamp& stamp) {
  // Stored before reading, even when the file is then refused, so an unchanged bad file is not
  // read and reported on every call; only its next change triggers another read.
  stamp_ = stamp;
  if (!stamp.exists) {
    // No file (yet): the sample, until a follower or an import writes one.
    feed_ = sample_;
    return {};
  }
  const DrawFileCheck check = CheckDrawFile(file_, 1);
  if (!check.ok()) {
    // The refusal text is preferred, then the first listed error, then a generic message.
    return !check.refusal.empty() ? check.refusal
                                  : (check.errors.empty() ? std::string("文件有误") : check.errors.front());
  }
  auto feed = std::make_shared<KindFeed>();
  feed->draws = check.draws;
  feed->sample = false;
  feed->source = file_.string();
  feed_ = std::move(feed);
  return {};
}

std::string ServedKind::Load() {
  std::lock_guard lock(mutex_);
  return ReadFileLocked(StampNow());
}

std::shared_ptr<const KindFeed> ServedKind::Current() {
  // Taken before locking, so the stat call does not run while the mutex is held.
  const FileStamp stamp = StampNow();
  std::lock_guard lock(mutex_);
  if (stamp != stamp_) {
    const std::string refused = ReadFileLocked(stamp);
    if (!refused.empty()) {
      std::cerr << "stellix-feedd: " << file_.string() << " is not served again: " << refused << "\n";
    }
  }
  return feed_;
}

void ServedKind::SetFollowing(std::string address) {
  std::lock_guard lock(mutex_);
  following_ = true;
  follow_.address = std::move(address);
}

void ServedKind::UpdateFollowState(const FollowState& state) {
  std::lock_guard lock(mutex_);
  follow_ = state;
}

void ServedKind::SetComingDraw(std::optional<ComingDraw> coming) {
  std::lock_guard lock(mutex_);
  coming_ = std::move(coming);
}

SourceStatus ServedKind::Status() {
  // Called before locking because `Current` takes the same non-recursive mutex itself; holding the
  // lock here first would deadlock.
  const std::shared_ptr<const KindFeed> feed = Current();
  std::lock_guard lock(mutex_);
  SourceStatus status;
  status.kind = kind_;
  status.draws = feed->draws.size();
  if (!feed->draws.empty()) {
    status.newest = feed->draws.front().period;
    status.newestDate = feed->draws.front().date;
    // Element 6 is the seventh number of the newest draw.
    status.newestSpecial = feed->draws.front().numbers[6];
  }
  status.sample = feed->sample;
  // A sample feed reports no origin; only draws read from the file carry it.
  status.origin = feed->sample ? std::string() : origin_;
  status.following = following_;
  status.address = follow_.address;
  status.updated = follow_.updated;
  status.failure = follow_.failure;
  status.reading = follow_.reading;
  status.requestsDone = follow_.requestsDone;
  status.requestsPlanned = follow_.requestsPlanned;
  if (coming_) {
    status.nextPeriod = coming_->period;
    status.nextDate = coming_->date;
    status.nextCloseDate = coming_->closeDate;
    status.nextCloseTime = coming_->closeTime;
  }
  return status;
}

ServedDraws::ServedDraws(std::unique_ptr<ServedKind> hongKong, std::unique_ptr<ServedKind> macau,
                         std::unique_ptr<ServedKind> newMacau)
    : kinds_{std::move(hongKong), std::move(macau), std::move(newMacau)} {}

// NewMacau, and any value not matched above, falls through to the third slot.
ServedKind& ServedDraws::Of(LotteryKind kind) {
  switch (kind) {
    case LotteryKind::HongKong:
      return *kinds_[0];
    case LotteryKind::Macau:
      return *kinds_[1];
    case LotteryKind::NewMacau:
      break;
  }
  return *kinds_[2];
}

std::vector<SourceStatus> ServedDraws::Statuses() {
  std::vector<SourceStatus> statuses;
  for (LotteryKind kind : kLotteryKinds) statuses.push_back(Of(kind).Status());
  return statuses;
}

}  // namespace stellix::feedd
