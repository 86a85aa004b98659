#pragma once
// The data server the desktop program starts for itself: stellix-feedd as a
// child process on a free loopback port, serving the draw files of the data
// folder (a sample history for a kind without one) and, unless told not to,
// keeping them current from the public draw sources. The child never
// outlives the program: it asks the kernel for SIGKILL when the thread that
// started it ends (so start and restart it from the main thread only), and
// the destructor stops it with SIGTERM, then SIGKILL after a grace time.
//
// Its stdout carries the one line "listening on 127.0.0.1:PORT"; its
// request log (stderr) goes to a log file, so the terminal stays quiet.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace stellix {

struct EmbeddedServerSetup {
  std::filesystem::path program;     // the stellix-feedd executable
  std::filesystem::path dataFolder;  // the draw files' folder
  std::filesystem::path logFile;     // the server's stderr
  // Keep the folder's draw files current from the public sources. Off
  // unless asked for: the desktop program asks, tests never reach out.
  bool follow = false;
  // More options for the server, e.g. "--hk-source" and an address.
  std::vector<std::string> extraArguments;
  std::chrono::milliseconds startTimeout{10000};
};

class EmbeddedServer {
 public:
  // Starts the server and waits until it listens. Null on failure, with
  // `error` saying why (the server's own last message when it ended).
  static std::unique_ptr<EmbeddedServer> Start(const EmbeddedServerSetup& setup, std::string& error);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // "http://127.0.0.1:PORT".
  std::string Address() const;
  int port() const { return port_; }
  pid_t pid() const { return pid_; }

  // Stops the server and starts it again on the same port, so it reads the
  // data folder's draw files anew while the program keeps its address.
  // False (with `error`) when it does not come back.
  bool Restart(std::string& error);

 private:
  explicit EmbeddedServer(EmbeddedServerSetup setup) : setup_(std::move(setup)) {}
  bool Launch(int port, std::string& error);
  void Stop();

  EmbeddedServerSetup setup_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The stellix-feedd beside the running executable (installed: both in
// /usr/bin), else in the build tree's feedd/ folder beside app/, else the
// first on PATH (absolute entries only). Empty when there is none.
std::filesystem::path FindFeedServerBeside(const std::filesystem::path& executable);

// The running executable's path (/proc/self/exe).
std::filesystem::path CurrentExecutable();

}  // namespace stellix
