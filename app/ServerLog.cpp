#include "app/ServerLog.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace stellix {

int OpenServerLog(const std::filesystem::path& log, std::string& error, std::uintmax_t cap) {
  std::error_code status;
  const std::uintmax_t size = std::filesystem::file_size(log, status);
  if (!status && size >= cap) {
    std::filesystem::path previous = log;
    previous += ".1";
    // A log that cannot be moved aside is still appended to: losing the
    // cap is better than losing the server's messages.
    std::filesystem::rename(log, previous, status);
  }
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) error = "cannot write its log " + log.string() + ": " + std::strerror(errno);
  return fd;
}

}  // namespace stellix
