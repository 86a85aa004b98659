// The program's own data server: stellix-feedd as a child on a free
// loopback port, serving the data folder's draw files, restarted on the same
// port, named when it fails, and never outliving its parent.
#include "app/EmbeddedServer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "net/HttpFetch.h"
#include "support/PollUntil.h"
#include "support/ProcessEnded.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

EmbeddedServerSetup SetupIn(const test::TempFolder& folder) {
  EmbeddedServerSetup setup;
  setup.program = STELLIX_FEEDD_PATH;
  setup.dataFolder = folder.path();
  setup.logFile = folder.path() / "stellix-feedd.log";
  return setup;
}

void WriteHongKongFile(const test::TempFolder& folder, const std::string& newestLine) {
  std::ofstream(folder.path() / "hk-draws.csv") << "period,date,n1,n2,n3,n4,n5,n6,special\n"
                                                << newestLine << "\n2025133,2025-12-25,1,2,4,30,41,43,13\n";
}

std::string HongKongFeed(const EmbeddedServer& server) { return PlainGet(server.Address() + "/zt/6.asp", 10).body; }

TEST(EmbeddedServer, ServesTheDataFolderAndRereadsItOnRestart) {
  test::TempFolder folder;
  WriteHongKongFile(folder, "2025134,2025-12-28,7,10,11,19,25,30,45");
  std::string error;
  auto server = EmbeddedServer::Start(SetupIn(folder), error);
  ASSERT_TRUE(server) << error;
  EXPECT_GT(server->port(), 0);
  EXPECT_EQ(server->Address(), "http://127.0.0.1:" + std::to_string(server->port()));
  EXPECT_EQ(HongKongFeed(*server), "$2025134|07,10,11,19,25,30+45#2025133|01,02,04,30,41,43+13$");

  WriteHongKongFile(folder, "2025135,2025-12-30,1,2,3,4,5,6,7");
  const int port = server->port();
  ASSERT_TRUE(server->Restart(error)) << error;
  EXPECT_EQ(server->port(), port);
  EXPECT_TRUE(HongKongFeed(*server).starts_with("$2025135|01,02,03,04,05,06+07#")) << HongKongFeed(*server);

  const pid_t child = server->pid();
  server.reset();  // stops it and reaps it
  EXPECT_EQ(kill(child, 0), -1);
}

// Each open descriptor of a process and what it refers to.
std::map<int, std::string> OpenDescriptors(pid_t pid) {
  std::map<int, std::string> open;
  const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    open[std::stoi(entry.path().filename().string())] = std::filesystem::read_symlink(entry.path(), error).string();
  }
  return open;
}

TEST(EmbeddedServer, TheServerInheritsOnlyItsStandardStreams) {
  test::TempFolder folder;
  // Descriptors the program holds without close-on-exec, as a library may
  // open them; the server must not keep them open.
  const std::filesystem::path held = folder.path() / "held-by-the-program";
  const int heldFile = open(held.c_str(), O_WRONLY | O_CREAT, 0644);
  const int heldNull = open("/dev/null", O_RDONLY);
  ASSERT_GE(heldFile, 0);
  ASSERT_GE(heldNull, 0);
  std::string error;
  auto server = EmbeddedServer::Start(SetupIn(folder), error);
  close(heldFile);
  close(heldNull);
  ASSERT_TRUE(server) << error;

  const std::map<int, std::string> open = OpenDescriptors(server->pid());
  ASSERT_TRUE(open.contains(0) && open.contains(1) && open.contains(2));
  EXPECT_EQ(open.at(0), "/dev/null");
  EXPECT_TRUE(open.at(1).starts_with("pipe:")) << open.at(1);
  EXPECT_EQ(open.at(2), (folder.path() / "stellix-feedd.log").string());
  // Past the standard streams only what the server opens itself: its
  // listening socket and its threads' event objects, no file.
  for (const auto& [fd, target] : open) {
    if (fd <= 2) continue;
    EXPECT_TRUE(target.starts_with("socket:") || target.starts_with("anon_inode:"))
        << "descriptor " << fd << " of the server is " << target;
  }
}

TEST(EmbeddedServer, AFailedStartSaysWhy) {
  test::TempFolder folder;
  std::string error;
  EmbeddedServerSetup setup = SetupIn(folder);
  // A draw file the server refuses: it ends with its own message.
  std::ofstream(folder.path() / "macau-draws.csv") << "2025001,2025-01-01,1,2,3\n";
  EXPECT_FALSE(EmbeddedServer::Start(setup, error));
  EXPECT_NE(error.find("status 2"), std::string::npos) << error;
  EXPECT_NE(error.find("第 1 行：应有 9 个字段"), std::string::npos) << error;

  setup.program = "/nonexistent/stellix-feedd";
  EXPECT_FALSE(EmbeddedServer::Start(setup, error));
  EXPECT_NE(error.find("status 127"), std::string::npos) << error;

  setup.program = STELLIX_FEEDD_PATH;
  setup.logFile = folder.path() / "no-such-folder" / "log";
  EXPECT_FALSE(EmbeddedServer::Start(setup, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

TEST(EmbeddedServer, TheServerDiesWithAProgramThatIsKilled) {
  test::TempFolder folder;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // The "program": starts its server, says the server's pid, then waits
    // to be killed.
    close(pipeFds[0]);
    std::string error;
    auto server = EmbeddedServer::Start(SetupIn(folder), error);
    const pid_t serverPid = server ? server->pid() : -1;
    (void)!write(pipeFds[1], &serverPid, sizeof serverPid);
    for (;;) pause();
  }
  close(pipeFds[1]);
  pid_t serverPid = -1;
  pollfd wait{pipeFds[0], POLLIN, 0};
  const bool told = poll(&wait, 1, 20000) == 1 && read(pipeFds[0], &serverPid, sizeof serverPid) == sizeof serverPid;
  close(pipeFds[0]);
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  ASSERT_TRUE(told && serverPid > 0) << "the program did not start its server";
  EXPECT_TRUE(test::PollUntil([&] { return test::ProcessEnded(serverPid); }, std::chrono::seconds(5)))
      << "stellix-feedd " << serverPid << " outlived the program";
}

}  // namespace
}  // namespace stellix
