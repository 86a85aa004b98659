/*
 * Merges fetched draws into one lottery kind's draw file and restores the file from its backups.
 * Merge and Restore both hold a FolderLock for their whole run, read the current file through
 * ReadCurrent or ReadDrawFileBytes, and save the old bytes with WriteBackup before
 * WriteFileAtomically replaces the file. MergeDraws is a pure function over two draw lists;
 * Preview runs it without the lock and without writing. Backup names carry a fixed-width UTC
 * stamp, so StampOf, TimeOfStamp and BackupsOf together keep them unique and let a plain name sort
 * give time order.
 */
#include "draws/DrawStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "draws/KindDrawFiles.h"

namespace stellix {

namespace {

namespace fs = std::filesystem;

// The lock sits on its own file because every write renames a new draw file over the old one; a
// lock taken on the draw file would stay on the replaced inode and would not exclude a writer that
// opens the new file.
constexpr std::string_view kLockFileName = ".draw-files.lock";
// RemoveLeftovers looks for this suffix when it clears the temporary files of writes that were
// killed.
constexpr std::string_view kTemporarySuffix = ".part";
constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kBackupFolder = "backups";

// Callers must call this straight after the failing call, before anything else can overwrite
// errno.
std::string Errno() { return std::strerror(errno); }

// The folder's exclusive lock for as long as it lives. flock locks belong
// to the open file, so two stores of one process exclude each other as two
// processes do, and the kernel drops the lock of a process that is killed.
class FolderLock {
 public:
  // O_CREAT lets the first writer create the lock file. On failure only failure_ is set, so every
  // caller must check failure() before touching the folder. LOCK_EX blocks until any other holder
  // closes its descriptor.
  explicit FolderLock(const fs::path& folder) {
    fd_ = open((folder / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      failure_ = "无法打开锁文件 " + (folder / kLockFileName).string() + "：" + Errno();
      return;
    }
    // A signal can interrupt a blocking flock with EINTR, so the call is retried; any other error
    // gives up.
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      failure_ = "无法锁定数据文件夹 " + folder.string() + "：" + Errno();
      return;
    }
  }
  // Closing the descriptor releases the flock, so the lock lasts exactly as long as this object.
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  const std::string& failure() const { return failure_; }

 private:
  int fd_ = -1;
  std::string failure_;
};

// Syncs the directory itself, so a rename or unlink in it survives a crash; gives "" on success,
// otherwise the message.
std::string SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "无法打开文件夹 " + folder.string() + "：" + Errno();
  const bool synced = fsync(fd) == 0;
  // The message is built before close(fd) so that errno still belongs to fsync.
  const std::string why = synced ? "" : "无法写入文件夹 " + folder.string() + "：" + Errno();
  close(fd);
  return why;
}

// Writes `bytes` to a temporary file beside `target`, syncs it, renames it
// over the target and syncs the folder: the target is the old file or the
// new one, whole, whenever the process stops. "" on success.
std::string WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  // The temporary file sits in the target's own folder, so the rename stays within one filesystem.
  const fs::path temporary = target.string() + std::string(kTemporarySuffix);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "无法写入 " + temporary.string() + "：" + Errno();
  std::string failure;
  // write may store only part of the buffer, so the loop advances `done` until every byte is
  // written. A return of 0 counts as a failure, which keeps the loop from spinning.
  for (std::size_t done = 0; done < bytes.size() && failure.empty();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failure = "无法写入 " + temporary.string() + "：" + Errno();
    } else {
      done += static_cast<std::size_t>(wrote);
    }
  }
  // The data is synced before the rename, so the target's name never points at bytes that are not
  // yet on disk.
  if (failure.empty() && fsync(fd) != 0) failure = "无法写入 " + temporary.string() + "：" + Errno();
  if (close(fd) != 0 && failure.empty()) failure = "无法写入 " + temporary.string() + "：" + Errno();
  if (failure.empty() && rename(temporary.c_str(), target.c_str()) != 0) {
    failure = "无法替换 " + target.string() + "：" + Errno();
  }
  // On any failure the temporary file is removed and the target is left untouched.
  if (!failure.empty()) {
    unlink(temporary.c_str());
    return failure;
  }
  // By this point the rename has happened, so a failed folder sync reports a failure while the
  // target already holds the new bytes.
  return SyncFolder(target.parent_path());
}

// "20251228T133232.123456Z": UTC to the microsecond, so names sort by time.
std::string StampOf(std::chrono::sys_time<std::chrono::microseconds> time) {
  // The time is split into whole days, which give the calendar date, and the remainder, which
  // gives the clock; the 32-byte buffer holds the 23 characters of a stamp.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02d.%06dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

std::optional<std::chrono::sys_time<std::chrono::microseconds>> TimeOfStamp(std::string_view stamp) {
  int year = 0, hour = 0, minute = 0, second = 0, micro = 0;
  unsigned month = 0, day = 0;
  // Eight date digits, "T", six clock digits, ".", six microsecond digits and "Z" make 23
  // characters; any other length is not a stamp.
  if (stamp.size() != 23) return std::nullopt;
  const std::string text(stamp);
  if (std::sscanf(text.c_str(), "%4d%2u%2uT%2d%2d%2d.%6dZ", &year, &month, &day, &hour, &minute, &second, &micro) !=
      7) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // ok() rejects impossible calendar dates, such as a 30 February, which sscanf alone would
  // accept.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second) + std::chrono::microseconds(micro);
}

// The backups of the draw file `fileName` in `backups`, newest first.
std::vector<fs::path> BackupsOf(const fs::path& backups, std::string_view fileName) {
  // With an error_code, a backups folder that does not exist gives an empty list instead of
  // throwing.
  std::vector<fs::path> found;
  std::error_code error;
  const std::string prefix = std::string(fileName) + ".";
  for (const fs::directory_entry& entry : fs::directory_iterator(backups, error)) {
    const std::string name = entry.path().filename().string();
    // The prefix includes the trailing ".", so "macau-draws.csv." never matches a backup of
    // new-macau-draws.csv. The middle part must parse as a stamp, so stray .bak files are ignored.
    if (name.starts_with(prefix) && name.ends_with(kBackupSuffix) &&
        TimeOfStamp(std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - kBackupSuffix.size()))) {
      found.push_back(entry.path());
    }
  }
  // Every name shares the prefix and has a fixed-width stamp, so sorting names in descending order
  // puts the newest backup first.
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
  return found;
}

// Keeps `bytes` (the kind's file as it is; empty for no file) as the kind's
// newest backup and drops the backups beyond the newest kKeptBackups.
// Sets `made` and gives "" on success.
std::string WriteBackup(const fs::path& folder, std::string_view fileName, std::string_view bytes, fs::path& made) {
  const fs::path backups = folder / kBackupFolder;
  std::error_code error;
  fs::create_directories(backups, error);
  if (error) return "无法建立备份文件夹 " + backups.string() + "：" + error.message();
  const std::vector<fs::path> existing = BackupsOf(backups, fileName);
  // Later than every backup of the kind even when the clock went back or
  // two backups fall in one microsecond: names stay unique and in order.
  auto time = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  // Example: if the newest backup is stamped 133232.123456 and the clock now reads 133232.100000,
  // the new backup gets 133232.123457.
  if (!existing.empty()) {
    const std::string newest = existing.front().filename().string();
    const std::size_t at = fileName.size() + 1;
    if (const auto last = TimeOfStamp(std::string_view(newest).substr(at, newest.size() - at - kBackupSuffix.size()));
        last && *last >= time) {
      time = *last + std::chrono::microseconds(1);
    }
  }
  // `made` is set before the write and cleared again if the write fails, so the caller never
  // receives a path that was not written.
  made = backups / (std::string(fileName) + "." + StampOf(time) + std::string(kBackupSuffix));
  if (std::string failure = WriteFileAtomically(made, bytes); !failure.empty()) {
    made.clear();
    return failure;
  }
  // The list is read again after the write so that the new backup counts among the ten kept.
  // Backups from index kKeptBackups on are removed, and a failed removal is ignored.
  std::vector<fs::path> all = BackupsOf(backups, fileName);
  for (std::size_t i = DrawStore::kKeptBackups; i < all.size(); ++i) fs::remove(all[i], error);
  return {};
}

// The kind's file as it is now: its bytes (empty and `missing` for no file)
// and its check; a file that cannot be read or fails its check gives the
// failure, for nothing may be merged into a history that is not whole.
struct CurrentFile {
  std::string bytes;
  bool missing = false;
  DrawFileCheck check;
  std::string failure;
};

// A missing file returns at once, with empty bytes and a default check (no draws) and no failure.
// Otherwise a read refusal or a failed check fills `failure`.
CurrentFile ReadCurrent(const fs::path& file) {
  CurrentFile current;
  const std::string refusal = ReadDrawFileBytes(file, current.bytes, current.missing);
  if (current.missing) return current;
  if (!refusal.empty()) {
    current.failure = "无法读取 " + file.string() + "：" + refusal;
    return current;
  }
  current.check = CheckDrawFileText(current.bytes, 1);
  if (!current.check.ok()) {
    const std::string why = !current.check.refusal.empty() ? current.check.refusal : current.check.errors.front();
    current.failure = file.string() + " 有错误（" + why + "），请先修正或移走它";
  }
  return current;
}

// Periods are compared as strings; the larger period sorts first.
bool NewerFirst(const FeedDraw& a, const FeedDraw& b) { return a.period > b.period; }

std::vector<FeedDraw> SortedNewestFirst(const std::vector<FeedDraw>& draws) {
  std::vector<FeedDraw> sorted = draws;
  // A file read from disk is normally already newest first, so the copy is sorted only when
  // needed; stable_sort keeps equal periods in their incoming order.
  if (!std::is_sorted(sorted.begin(), sorted.end(), NewerFirst)) {
    std::stable_sort(sorted.begin(), sorted.end(), NewerFirst);
  }
  return sorted;
}

bool SameDraw(const FeedDraw& a, const FeedDraw& b) {
  return a.period == b.period && a.date == b.date && a.numbers == b.numbers;
}

}  // namespace

// Every incoming draw is checked before any merging, so one bad draw refuses the whole batch.
DrawMerge MergeDraws(const std::vector<FeedDraw>& existing, const std::vector<FeedDraw>& incoming) {
  DrawMerge merge;
  for (const FeedDraw& draw : incoming) {
    if (std::string fault = DrawFault(draw); !fault.empty()) {
      // The period is cut to 40 characters, so an overlong bad period cannot swell the message.
      merge.refusal = "收到的期号 " + draw.period.substr(0, 40) + " 不合规则：" + fault;
      return merge;
    }
  }
  const std::vector<FeedDraw> old = SortedNewestFirst(existing);
  std::vector<FeedDraw> fresh = SortedNewestFirst(incoming);
  // Identical repeats are one draw; the same period with other numbers or
  // another date cannot be both.
  for (std::size_t i = 1; i < fresh.size(); ++i) {
    if (fresh[i].period == fresh[i - 1].period && !SameDraw(fresh[i], fresh[i - 1])) {
      merge.refusal = "收到的期号 " + fresh[i].period + " 出现两次，号码或日期不同";
      return merge;
    }
  }
  // Only identical repeats are left at this point, and unique keeps one of each.
  fresh.erase(std::unique(fresh.begin(), fresh.end(), SameDraw), fresh.end());

  merge.result.reserve(old.size() + fresh.size());
  std::size_t o = 0, f = 0;
  // Two-pointer walk over two newest-first lists. Example: old [2025003, 2025001] and fresh
  // [2025002, 2025001 unchanged] give 003 kept, 002 added, 001 kept: added=1, kept=2, changed=0.
  // On equal periods the fresh draw always goes into the result.
  while (o < old.size() || f < fresh.size()) {
    if (f == fresh.size() || (o < old.size() && old[o].period > fresh[f].period)) {
      merge.result.push_back(old[o++]);
      ++merge.kept;
    } else if (o == old.size() || fresh[f].period > old[o].period) {
      merge.result.push_back(fresh[f]);
      merge.changes.push_back({DrawChangeKind::Added, fresh[f++], std::nullopt});
      ++merge.added;
    } else {
      if (SameDraw(old[o], fresh[f])) {
        ++merge.kept;
      } else {
        merge.changes.push_back({DrawChangeKind::Changed, fresh[f], old[o]});
        ++merge.changed;
      }
      merge.result.push_back(fresh[f++]);
      ++o;
    }
  }
  // Dates are compared as strings along the merged order. Example: 2025002 dated 2025-01-05 above
  // 2025001 dated 2025-01-07 is refused. All counts and lists are reset, so a refusal carries
  // nothing to write.
  for (std::size_t i = 1; i < merge.result.size(); ++i) {
    const FeedDraw& newer = merge.result[i - 1];
    const FeedDraw& older = merge.result[i];
    if (older.date > newer.date) {
      merge.refusal = "期号 " + older.period + " 的日期 " + older.date + " 晚于较新一期 " + newer.period + " 的日期 " +
                      newer.date + "，日期不能随期号倒退";
      merge.changes.clear();
      merge.result.clear();
      merge.added = merge.changed = merge.kept = 0;
      return merge;
    }
  }
  return merge;
}

// file_ is built from folder_, which is declared before it, so folder_ is already set when file_
// is initialised.
DrawStore::DrawStore(std::filesystem::path folder, LotteryKind kind)
    : folder_(std::move(folder)), kind_(kind), file_(folder_ / DrawFileName(kind)) {}

DrawFileCheck DrawStore::Read() const { return CheckDrawFile(file_); }

// Runs without the folder lock, so another writer may change the file before a later Merge.
DrawMerge DrawStore::Preview(const std::vector<FeedDraw>& incoming) const {
  const CurrentFile current = ReadCurrent(file_);
  if (!current.failure.empty()) {
    DrawMerge merge;
    merge.refusal = current.failure;
    return merge;
  }
  return MergeDraws(current.check.draws, incoming);
}

StoreWrite DrawStore::Merge(const std::vector<FeedDraw>& incoming, BackupWhen when) {
  StoreWrite write;
  // The lock is held from this read until the function returns, so no other writer's change can
  // slip in between the read and the rename.
  const FolderLock lock(folder_);
  if (!lock.failure().empty()) {
    write.failure = lock.failure();
    return write;
  }
  const CurrentFile current = ReadCurrent(file_);
  if (!current.failure.empty()) {
    write.failure = current.failure;
    return write;
  }
  write.merge = MergeDraws(current.check.draws, incoming);
  // A refusal or a merge with no changes returns with written=false; no backup is made and the
  // file is not touched.
  if (!write.merge.refusal.empty() || write.merge.empty()) return write;

  if (when == BackupWhen::AnyChange || write.merge.changed > 0) {
    // current.bytes is empty when the file was missing, which makes an empty backup that means "no
    // file".
    if (std::string failure = WriteBackup(folder_, DrawFileName(kind_), current.bytes, write.backup);
        !failure.empty()) {
      write.failure = "没有先备份，所以没有改动：" + failure;
      return write;
    }
  }
  write.failure = WriteFileAtomically(file_, FormatDrawFile(write.merge.result));
  write.written = write.failure.empty();
  return write;
}

std::vector<std::filesystem::path> DrawStore::Backups() const {
  return BackupsOf(folder_ / kBackupFolder, DrawFileName(kind_));
}

StoreWrite DrawStore::Restore(const std::filesystem::path& backup) {
  StoreWrite write;
  const FolderLock lock(folder_);
  if (!lock.failure().empty()) {
    write.failure = lock.failure();
    return write;
  }
  // The backup is accepted only as a path equal to one that Backups() lists, so a path spelled
  // another way is refused.
  const std::vector<fs::path> backups = Backups();
  if (std::find(backups.begin(), backups.end(), backup) == backups.end()) {
    write.failure = backup.string() + " 不是 " + std::string(DrawFileName(kind_)) + " 的备份";
    return write;
  }
  std::string saved;
  bool missing = false;
  if (std::string refusal = ReadDrawFileBytes(backup, saved, missing); !refusal.empty()) {
    write.failure = "无法读取备份 " + backup.string() + "：" + refusal;
    return write;
  }
  // A backup of no bytes stands for no file.
  const bool restoresNoFile = saved.empty();
  const DrawFileCheck check = CheckDrawFileText(saved, 1);
  if (!check.ok()) {
    write.failure = "备份 " + backup.string() + " 有错误（" +
                    (check.refusal.empty() ? check.errors.front() : check.refusal) + "），没有恢复";
    return write;
  }
  // The result reports the restored history even when the file already matches it and nothing is
  // written.
  write.merge.result = check.draws;
  write.merge.kept = check.draws.size();

  std::string current;
  bool currentMissing = false;
  const std::string unreadable = ReadDrawFileBytes(file_, current, currentMissing);
  // A missing current file is not an error for a restore; it is backed up as empty bytes.
  if (!currentMissing && !unreadable.empty()) {
    write.failure = "无法读取 " + file_.string() + "：" + unreadable;
    return write;
  }
  // Returns without a backup or a write when the target state is already in place: no file for an
  // empty backup, or identical bytes otherwise.
  if (restoresNoFile ? currentMissing : (!currentMissing && current == saved)) return write;

  if (std::string failure = WriteBackup(folder_, DrawFileName(kind_), current, write.backup); !failure.empty()) {
    write.failure = "没有先备份，所以没有恢复：" + failure;
    return write;
  }
  if (restoresNoFile) {
    // ENOENT means the file is already gone, which is the state wanted.
    if (unlink(file_.c_str()) != 0 && errno != ENOENT) {
      write.failure = "无法删除 " + file_.string() + "：" + Errno();
      return write;
    }
    write.failure = SyncFolder(folder_);
  } else {
    write.failure = WriteFileAtomically(file_, saved);
  }
  write.written = write.failure.empty();
  return write;
}

// Returns quietly when the folder does not exist or cannot be locked.
void DrawStore::RemoveLeftovers(const std::filesystem::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  // Under the lock: a write that is under way keeps its temporary file.
  const FolderLock lock(folder);
  if (!lock.failure().empty()) return;
  std::vector<fs::path> leftovers;
  // A missing backups folder sets `error` and gives no entries, so that pass simply finds nothing.
  for (const fs::path& place : {folder, folder / kBackupFolder}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(place, error)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(kTemporarySuffix)) continue;
      // Only .part files whose names start with a known draw file name are removed; other files
      // ending in .part stay.
      const bool ofADrawFile = std::any_of(kKindDrawFiles.begin(), kKindDrawFiles.end(),
                                           [&](const KindDrawFile& kind) { return name.starts_with(kind.fileName); });
      if (ofADrawFile) leftovers.push_back(entry.path());
    }
  }
  // Removal happens after the listing, so the directory is not changed while it is being iterated.
  // Failed removals are ignored.
  for (const fs::path& leftover : leftovers) fs::remove(leftover, error);
}

}  // namespace stellix
