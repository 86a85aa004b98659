#pragma once
// Makes every write past `bytes` into any file of this process fail (as a
// full disk would) while it lives: the file size limit of the process, with
// the signal that limit raises ignored so the write returns an error
// instead. Works for root too, unlike a read-only folder.

#include <signal.h>
#include <sys/resource.h>

namespace stellix::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace stellix::test
