/*
 * Picks the data folder from the XDG and home variables and gets a chosen folder ready: it is
 * created with its parents, checked to be a directory, and proven writable by creating and then
 * removing a uniquely named probe file.
 */
#include "app/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace stellix {

std::optional<std::filesystem::path> DefaultDataFolder(const char* xdgDataHome, const char* home) {
  // Only an absolute value counts; a null, empty or relative one falls through to the next choice.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / "stellix";
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "stellix";
  return std::nullopt;
}

std::string PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  if (!std::filesystem::is_directory(folder, error)) return folder.string() + " is not a folder";
  // A probe file shows what access() cannot: a read-only mount, a full
  // quota of files, an ACL.
  std::string probe = (folder / ".stellix-write-test-XXXXXX").string();
  const int fd = mkstemp(probe.data());
  if (fd < 0) return "cannot write in " + folder.string() + ": " + std::strerror(errno);
  close(fd);
  unlink(probe.c_str());
  return {};
}

}  // namespace stellix
