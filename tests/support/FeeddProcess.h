#pragma once
// Runs the real stellix-feedd on a free loopback port for a test and stops
// it (SIGTERM, then SIGKILL) when the test ends.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/PollUntil.h"

extern char** environ;

namespace stellix::test {

class FeeddProcess {
 public:
  // Extra arguments after "--port 0". The server's request log is dropped
  // unless STELLIX_FEEDD_LOG is set, so test output stays readable.
  explicit FeeddProcess(std::vector<std::string> arguments) {
    std::vector<std::string> all = {STELLIX_FEEDD_PATH, "--port", "0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (std::getenv("STELLIX_FEEDD_LOG") == nullptr) {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // First line: "listening on 127.0.0.1:PORT".
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    if (stream != nullptr && std::fgets(line, sizeof line, stream) != nullptr) {
      const std::string text(line);
      const auto colon = text.rfind(':');
      if (text.starts_with("listening on ") && colon != std::string::npos) port_ = std::stoi(text.substr(colon + 1));
    }
    if (stream != nullptr) std::fclose(stream);
  }
  ~FeeddProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (PollUntil([this] { return waitpid(pid_, &status_, WNOHANG) == pid_; }, std::chrono::seconds(2))) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  FeeddProcess(const FeeddProcess&) = delete;
  FeeddProcess& operator=(const FeeddProcess&) = delete;

  bool ok() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
  int status_ = 0;
};

// Runs a command line through the shell; returns its exit status and stdout.
inline std::pair<int, std::string> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, output};
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace stellix::test
