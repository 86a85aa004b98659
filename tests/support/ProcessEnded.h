#pragma once
// Whether a process no longer runs: gone, or a zombie its new parent has not
// reaped yet. For tests that check a child does not outlive its program.

#include <sys/types.h>

#include <fstream>
#include <string>

namespace stellix::test {

inline bool ProcessEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // "pid (name) S ...": the state follows the name's closing parenthesis.
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace stellix::test
