#pragma once
// Line-by-line batches over streams: answers are flushed when no more input
// is waiting, not after every line. A caller that writes a whole file gets
// its answers in large writes; a caller that writes one line and waits for
// the answer gets it at once, since nothing more is waiting then.

#include <istream>
#include <ostream>
#include <string>

namespace stellix {

// Reads the next line of in into line (false at the end of the input). When
// in has no more bytes at hand (none buffered and none waiting in the pipe or
// file behind it), out is flushed first, so the answers written so far reach
// the caller before this call may wait. The input stream must not be tied to
// out, or every read flushes out anyway.
inline bool NextBatchLine(std::istream& in, std::ostream& out, std::string& line) {
  if (in.rdbuf() == nullptr || in.rdbuf()->in_avail() <= 0) out.flush();
  return static_cast<bool>(std::getline(in, line));
}

}  // namespace stellix
