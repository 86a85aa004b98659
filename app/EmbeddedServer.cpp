#include "app/EmbeddedServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "app/DataFolder.h"
#include "app/ServerLog.h"

namespace stellix {

namespace {

constexpr std::string_view kListening = "listening on 127.0.0.1:";
constexpr auto kStopGrace = std::chrono::milliseconds(3000);

// The last non-empty line of the log (bounded read), for the failure text.
std::string LastLogLine(const std::filesystem::path& log) {
  std::ifstream in(log, std::ios::binary);
  std::string line, last;
  std::size_t read = 0;
  while (read < (1u << 20) && std::getline(in, line)) {
    read += line.size() + 1;
    if (!line.empty()) last = line.substr(0, 500);
  }
  return last;
}

// Waits up to `timeout` for the child to end; true when it has (and is reaped).
bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int* status = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int ignored = 0;
  for (;;) {
    const pid_t done = waitpid(pid, status != nullptr ? status : &ignored, WNOHANG);
    if (done == pid || (done < 0 && errno == ECHILD)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(10000);
  }
}

// The highest descriptor number the process may hold, read before fork
// (sysconf is not async-signal-safe).
int HighestDescriptor() {
  const long limit = sysconf(_SC_OPEN_MAX);
  return limit > 0 && limit <= (1L << 20) ? static_cast<int>(limit) - 1 : (1 << 20) - 1;
}

// In the child between fork and exec: closes every descriptor from `first`
// on, so nothing the program holds (its database, sockets, or a library's
// descriptor opened without close-on-exec) is inherited by the server.
// close_range is one system call; the loop is for kernels without it.
void CloseDescriptorsFrom(int first, int highest) {
  if (close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
  for (int fd = first; fd <= highest; ++fd) close(fd);
}

}  // namespace

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const EmbeddedServerSetup& setup, std::string& error) {
  std::unique_ptr<EmbeddedServer> server(new EmbeddedServer(setup));
  if (!server->Launch(0, error)) return nullptr;
  return server;
}

EmbeddedServer::~EmbeddedServer() { Stop(); }

std::string EmbeddedServer::Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool EmbeddedServer::Restart(std::string& error) {
  const int port = port_;
  Stop();
  return Launch(port, error);
}

bool EmbeddedServer::Launch(int port, std::string& error) {
  // Everything the child needs is built before fork: between fork and exec
  // only async-signal-safe calls are made.
  std::vector<std::string> arguments = {
      setup_.program.string(),   "--bind", "127.0.0.1", "--port", std::to_string(port), "--data-dir",
      setup_.dataFolder.string()};
  if (setup_.follow) arguments.emplace_back("--follow");
  arguments.insert(arguments.end(), setup_.extraArguments.begin(), setup_.extraArguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Appended to at every start, so earlier runs' messages stay (capped).
  const int logFd = OpenServerLog(setup_.logFile, error);
  if (logFd < 0) return false;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("no pipe: ") + std::strerror(errno);
    close(logFd);
    return false;
  }
  const int highestDescriptor = HighestDescriptor();
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    close(logFd);
    close(out[0]);
    close(out[1]);
    return false;
  }
  if (child == 0) {
    // Killed with the thread that started it; if the parent is already
    // gone, end now.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    // Close-on-exec like every descriptor opened here; dup2 clears the flag
    // on stdin, the only copy the server keeps.
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nullFd >= 0) dup2(nullFd, STDIN_FILENO);
    CloseDescriptorsFrom(STDERR_FILENO + 1, highestDescriptor);
    execv(argv[0], argv.data());
    const char message[] = "stellix: cannot run the data server\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
  }
  close(logFd);
  close(out[1]);
  pid_ = child;

  // Read the port line, bounded in time and length.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + setup_.startTimeout;
  bool ended = false;
  while (line.find('\n') == std::string::npos && line.size() < 200) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{out[0], POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[128];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended = true;
      break;
    }
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);

  int parsed = 0;
  if (line.starts_with(kListening)) {
    for (std::size_t i = kListening.size(); i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
      parsed = parsed * 10 + (line[i] - '0');
      if (parsed > 65535) break;
    }
  }
  if (parsed > 0 && parsed <= 65535) {
    port_ = parsed;
    return true;
  }
  int status = 0;
  const bool exited = WaitForExit(pid_, std::chrono::milliseconds(ended ? 2000 : 0), &status);
  if (!exited) {
    kill(pid_, SIGKILL);
    WaitForExit(pid_, kStopGrace);
  }
  pid_ = -1;
  const std::string cause = LastLogLine(setup_.logFile);
  if (!exited) {
    error = "it did not report its port within " + std::to_string(setup_.startTimeout.count()) + " ms";
  } else if (WIFEXITED(status)) {
    error = "it ended at start with status " + std::to_string(WEXITSTATUS(status));
  } else {
    error = "it was ended at start by signal " + std::to_string(WTERMSIG(status));
  }
  if (!cause.empty()) error += " (" + cause + ")";
  return false;
}

void EmbeddedServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!WaitForExit(pid_, kStopGrace)) {
    kill(pid_, SIGKILL);
    WaitForExit(pid_, kStopGrace);
  }
  pid_ = -1;
}

std::filesystem::path FindFeedServerBeside(const std::filesystem::path& executable) {
  const std::filesystem::path folder = executable.parent_path();
  std::vector<std::filesystem::path> candidates = {folder / "stellix-feedd",
                                                   folder.parent_path() / "feedd" / "stellix-feedd"};
  if (const char* path = std::getenv("PATH"); path != nullptr) {
    std::string_view rest = path;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      if (!entry.empty() && entry.front() == '/') candidates.push_back(std::filesystem::path(entry) / "stellix-feedd");
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const std::filesystem::path& candidate : candidates) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::filesystem::path CurrentExecutable() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace stellix
