#pragma once
// One desktop program per data folder. Two programs on one folder would both
// write its 6h.ini and draw files, each from its own memory (a plan list
// stored by one would wipe the other's new plan while it still showed it).
// The first program holds a lock file in the folder for as long as it runs;
// a second start on the folder says so in the "信息：" box and ends before it
// touches anything there.
//
// The lock is a QLockFile with no age limit (a program may run for days):
// it counts as stale, and is taken over, only when the program that wrote it
// is no longer running, so a crashed program never leaves its folder locked.
// The command line tool reads the folder's database read-only and takes no
// lock.

#include <QLockFile>

#include <filesystem>
#include <memory>

namespace stellix {

// The lock file's name inside the data folder.
inline constexpr char kDataFolderLockName[] = "stellix.lock";

// Locks `folder` for this program. Null when another running program holds
// it, after the "信息：" box has said so; the lock is released when the
// result goes. A folder where no lock file can be made (read-only) is not
// locked here: the database's own open then names what is wrong.
std::unique_ptr<QLockFile> LockDataFolder(const std::filesystem::path& folder);

}  // namespace stellix
