#pragma once
// The one writer of the data folder's draw files (hk-draws.csv,
// macau-draws.csv, new-macau-draws.csv). The desktop import, `stellix-cli
// update` and `stellix-feedd --follow` all write through it:
//
// - a write merges, never replaces: the incoming draws add periods and
//   change periods, and every period they lack is kept;
// - it holds an exclusive lock of the folder (flock on a lock file in it)
//   from reading the file to renaming the new one, so writers in several
//   processes never interleave;
// - the new file (newest first, FormatDrawFile) goes to a temporary file,
//   is synced, renamed over the old one and the folder synced, so the file
//   on disk is always the old one or the new one, whole; with nothing to
//   change the file is not touched;
// - before a change the old file is copied into `<folder>/backups/` as
//   `<file name>.<UTC time to the microsecond>.bak` (the newest 10 per kind
//   kept), so the change can be undone. A backup of no bytes stands for "no
//   file was there": restoring it removes the kind's file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "domain/LotteryKind.h"
#include "draws/DrawFile.h"
#include "draws/FeedWriter.h"

namespace stellix {

enum class DrawChangeKind { Added, Changed };
struct DrawChange {
  DrawChangeKind kind;
  FeedDraw draw;
  std::optional<FeedDraw> before;  // the period as it was (Changed only)
};

struct DrawMerge {
  std::vector<FeedDraw> result;                  // newest first
  std::vector<DrawChange> changes;               // newest first
  std::size_t added = 0, changed = 0, kept = 0;  // kept: existing periods left as they were
  std::string refusal;                           // why the merged history breaks a rule; then nothing is written
  bool empty() const { return changes.empty(); }
};

// The existing draws with the incoming ones laid over them, by period. Either
// list may come in any order; identical repeats among the incoming draws are
// merged. Refused (nothing merged) when an incoming draw breaks DrawFault,
// when one period comes twice with other numbers, or when the merged history
// has a date that goes backwards as the periods go forwards.
DrawMerge MergeDraws(const std::vector<FeedDraw>& existing, const std::vector<FeedDraw>& incoming);

// When a write keeps the old file: the import always (so it can be undone);
// the updates only when a period they bring alters one the file had.
enum class BackupWhen { AnyChange, AlteredPeriods };

struct StoreWrite {
  DrawMerge merge;
  bool written = false;          // the file was replaced (or removed by a restore)
  std::filesystem::path backup;  // the backup made before, if any
  std::string failure;           // why nothing was written (Chinese); the old file stays
};

class DrawStore {
 public:
  DrawStore(std::filesystem::path folder, LotteryKind kind);

  const std::filesystem::path& File() const { return file_; }
  LotteryKind Kind() const { return kind_; }

  // The kind's file now (a missing file: no draws, `missing` set).
  DrawFileCheck Read() const;
  // What Merge would do with these draws now; writes nothing. A file that
  // fails its check makes the refusal.
  DrawMerge Preview(const std::vector<FeedDraw>& incoming) const;
  StoreWrite Merge(const std::vector<FeedDraw>& incoming, BackupWhen when);

  // This kind's backups, newest first.
  std::vector<std::filesystem::path> Backups() const;
  // The backup becomes the kind's file (the current file backed up first,
  // so a restore can be undone in turn).
  StoreWrite Restore(const std::filesystem::path& backup);

  // Removes the temporary files of draw-file writes that were killed before
  // their rename (in the folder and its backups). Call it when a program
  // first opens a data folder.
  static void RemoveLeftovers(const std::filesystem::path& folder);

  // The newest backups kept per kind.
  static constexpr std::size_t kKeptBackups = 10;

 private:
  std::filesystem::path folder_;
  LotteryKind kind_;
  std::filesystem::path file_;
};

}  // namespace stellix
