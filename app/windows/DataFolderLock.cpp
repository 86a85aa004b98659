/*
 * Tries the folder's lock file once without waiting; a lock held by another running program is
 * reported and gives null, while any other failure returns the lock unheld so the program goes on.
 */
#include "app/windows/DataFolderLock.h"

#include <QString>

#include "ui/InfoMessage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

std::unique_ptr<QLockFile> LockDataFolder(const std::filesystem::path& folder) {
  auto lock = std::make_unique<QLockFile>(QString::fromStdString((folder / kDataFolderLockName).string()));
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) return lock;
  if (lock->error() != QLockFile::LockFailedError) return lock;  // unlocked; see the header
  ui::ShowInfoMessage(nullptr,
                      ui::Tr("Stellix 已经在使用这个数据文件夹：%1").arg(QString::fromStdString(folder.string())));
  return nullptr;
}

}  // namespace stellix
