// stellix-feedd: the data server for local runs, demos and tests. It serves
// the draw feeds, the visit request, the notice and a sponsor page in GBK,
// from draw files per kind or, without one, a deterministic sample history.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "domain/ProgramVersion.h"
#include "domain/Today.h"
#include "draws/DrawStore.h"
#include "draws/DrawUpdate.h"
#include "draws/KindDrawFiles.h"
#include "draws/PublicSources.h"
#include "feedd/FeedService.h"
#include "feedd/FollowLoop.h"
#include "feedd/GuardedServer.h"
#include "feedd/SampleDraws.h"

namespace {

using namespace stellix;
using namespace stellix::feedd;

// The file served for a kind: the one named by its own option, else the
// kind's file in the data folder, else none (the sample).
std::filesystem::path KindFile(const std::string& named, const std::string& folder, LotteryKind kind) {
  // An explicitly named file wins even when a data folder is also given.
  if (!named.empty()) return named;
  if (folder.empty()) return {};
  return std::filesystem::path(folder) / DrawFileName(kind);
}

}  // namespace

// Parses options, builds one ServedKind per kind, and loads each, exiting with 2 on a refused
// file. It then binds and installs routes, starts the follower if asked, and serves until
// SIGINT/SIGTERM or until the server stops on its own.
int main(int argc, char** argv) {
  CLI::App app{
      "stellix-feedd: the Stellix data server. Serves /zt/6.asp (Hong Kong), "
      "/zt/6haomen.asp?a=macaujc/y/YEAR and ?a=macaujc2/y/YEAR (Macau, New Macau), /zt/ip.asp, "
      "/zt/6hbz.txt (the notice) and the sponsor page, all in GBK, and /zt/sources.json (where each kind's "
      "draws come from, JSON). Draw files have the lines period,date,n1,...,n6,special; a kind without a "
      "file gets a sample history. With --follow the data folder's files are kept current from the public "
      "draw sources while they are served."};
  std::string hkFile, macauFile, newMacauFile, dataDir;
  std::string bind = "127.0.0.1";
  int port = 8086;
  bool follow = false;
  int followEverySeconds = 600;
  // Kept as an int for the option parser and turned back into a duration once parsing is done.
  int pauseMs = static_cast<int>(kSourcePause.count());
  DrawUpdateSettings update;
  Faults faults;
  app.set_version_flag("--version", "stellix-feedd " + std::string(kProgramVersion));
  app.add_option("--hk", hkFile, "Hong Kong draw file (CSV)")->check(CLI::ExistingFile);
  app.add_option("--macau", macauFile, "Macau draw file (CSV)")->check(CLI::ExistingFile);
  app.add_option("--new-macau", newMacauFile, "New Macau draw file (CSV)")->check(CLI::ExistingFile);
  app.add_option("--data-dir", dataDir,
                 "serve the draw files of this folder (hk-draws.csv, macau-draws.csv, new-macau-draws.csv), "
                 "read again whenever they change")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--follow", follow, "keep the data folder's draw files current from the public draw sources");
  app.add_option("--follow-every", followEverySeconds, "seconds between two updates while following")
      ->capture_default_str()
      ->check(CLI::Range(1, 7 * 86400));
  app.add_option("--hk-source", update.hongKongAddress, "address of the official Hong Kong results (GraphQL)")
      ->capture_default_str();
  app.add_option("--macau-source", update.macauBase, "history base address of 澳门六合彩 (+ /y/YEAR)")
      ->capture_default_str();
  app.add_option("--new-macau-source", update.newMacauBase, "history base address of 澳门新六合彩 (+ /y/YEAR)")
      ->capture_default_str();
  app.add_option("--source-pause-ms", pauseMs, "milliseconds between two requests to a source")
      ->capture_default_str()
      ->check(CLI::Range(0, 600000));
  std::string noticeFile;
  app.add_option("--notice", noticeFile,
                 "serve this file's text (UTF-8, sent in GBK, read at every request) as the notice")
      ->check(CLI::ExistingFile);
  app.add_option("--bind", bind, "address to listen on")->capture_default_str();
  app.add_option("--port", port, "port to listen on; 0 picks a free port")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  app.add_option("--delay-ms", faults.delayMs, "delay every matching answer by this many milliseconds")
      ->check(CLI::Range(0, 600000));
  app.add_option("--delay-path", faults.delayPrefix, "delay only requests whose path and query start with this");
  app.add_option("--fail-path", faults.failPrefix,
                 "answer requests whose path and query start with this with an error");
  app.add_option("--fail-status", faults.failStatus, "status of failed answers")
      ->capture_default_str()
      ->check(CLI::Range(400, 599));
  CLI11_PARSE(app, argc, argv);
  // The follower writes the data folder's files, so following without a folder is a usage error,
  // exiting with 2 like a parse failure.
  if (follow && dataDir.empty()) {
    std::cerr << "stellix-feedd: --follow needs --data-dir\n";
    return 2;
  }
  update.pause = std::chrono::milliseconds(pauseMs);

  // A write that was killed halfway left its temporary file behind.
  if (!dataDir.empty()) DrawStore::RemoveLeftovers(dataDir);

  // Read once at start; the sample histories cover up to this date for the whole run.
  const auto today = LocalToday();
  auto servedKind = [&](LotteryKind kind, const std::string& named, std::vector<FeedDraw> sample) {
    // For example, with --follow, --data-dir and --hk given, Hong Kong's origin is "文件" while
    // Macau's is its public source's name.
    const std::string origin = follow && named.empty() ? std::string(PublicSourceOf(kind).name) : std::string("文件");
    return std::make_unique<ServedKind>(kind, KindFile(named, dataDir, kind), std::move(sample), origin);
  };
  ServedDraws draws(servedKind(LotteryKind::HongKong, hkFile, SampleHongKongDraws(today)),
                    servedKind(LotteryKind::Macau, macauFile, SampleDailyDraws(today, "macau")),
                    servedKind(LotteryKind::NewMacau, newMacauFile, SampleDailyDraws(today, "new-macau")));
  // Every kind is loaded before the server binds, so a file that cannot be served stops the
  // program before it listens.
  for (LotteryKind kind : kLotteryKinds) {
    const std::string refused = draws.Of(kind).Load();
    if (!refused.empty()) {
      std::cerr << "stellix-feedd: " << draws.Of(kind).file().string() << ": " << refused << "\n";
      return 2;
    }
  }
  FeedData data{draws, noticeFile};

  // SIGINT and SIGTERM are taken by one thread that stops the server, so
  // every other thread runs with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads created after this call inherit the blocked mask, so the signals stay pending until
  // `sigwait` in `signalWaiter` takes them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  GuardedServer server;
  Shutdown shutdown;
  ConfigureLimitsAndLog(server);

  // With port 0 the OS chooses the port and `bind_to_any_port` returns it; a failure of either
  // bind ends up not positive and is caught below.
  int boundPort = port;
  if (port == 0) {
    boundPort = server.bind_to_any_port(bind);
  } else if (!server.bind_to_port(bind, port)) {
    boundPort = -1;
  }
  if (boundPort <= 0) {
    std::cerr << "stellix-feedd: cannot listen on " << bind << ":" << port << "\n";
    return 1;
  }
  // An IPv6 literal contains ':' and gets brackets; for example bind "::1" with port 8086 gives
  // "[::1]:8086".
  const std::string address =
      (bind.find(':') != std::string::npos ? "[" + bind + "]" : bind) + ":" + std::to_string(boundPort);
  InstallRoutes(server, data, faults, shutdown, address);

  // `std::endl` flushes, so a process reading stdout sees the address at once, which matters when
  // port 0 chose it.
  std::cout << "listening on " << address << std::endl;
  for (const SourceStatus& status : draws.Statuses()) {
    std::cerr << "stellix-feedd: " << LotteryKindText(status.kind) << " " << status.draws
              << (status.sample ? " sample" : " file") << " draws\n";
  }
  // Followed after the server listens, so the draws it has are served while
  // a first full read is under way.
  std::unique_ptr<FollowLoop> follower;
  if (follow) {
    FollowSettings settings;
    settings.folder = dataDir;
    settings.every = std::chrono::seconds(followEverySeconds);
    settings.update = update;
    follower = std::make_unique<FollowLoop>(draws, std::move(settings));
  }

  // Waits for SIGINT or SIGTERM, then marks the shutdown and stops the server, which ends
  // `listen_after_bind` below.
  std::thread signalWaiter([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    shutdown.Request();
    server.stop();
  });
  // Blocks until `server.stop()` is called or the server ends by itself.
  const bool served = server.listen_after_bind();
  // The server may also have ended on its own: wake the signal thread.
  shutdown.Request();
  // If the server ended by itself, the signal thread is still in `sigwait`; a SIGTERM aimed at it
  // wakes it so the join can return.
  pthread_kill(signalWaiter.native_handle(), SIGTERM);
  signalWaiter.join();
  // Stopped only after the server and the signal thread are finished.
  follower.reset();
  return served ? 0 : 1;
}
