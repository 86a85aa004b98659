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
#include "draws/DrawCsv.h"
#include "feedd/FeedService.h"
#include "feedd/GuardedServer.h"
#include "feedd/SampleDraws.h"

namespace {

using namespace stellix;
using namespace stellix::feedd;

KindFeed LoadKind(const std::string& file, std::vector<FeedDraw> sample) {
  KindFeed feed;
  if (file.empty()) {
    feed.draws = std::move(sample);
    return feed;
  }
  feed.draws = ReadDrawCsvFile(file);
  feed.sample = false;
  feed.source = file;
  return feed;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "stellix-feedd: the Stellix data server. Serves /zt/6.asp (Hong Kong), "
      "/zt/6haomen.asp?a=macaujc/y/YEAR and ?a=macaujc2/y/YEAR (Macau, New Macau), /zt/ip.asp, "
      "/zt/6hbz.txt (the notice) and the sponsor page, all in GBK. Draw files have the lines "
      "period,date,n1,...,n6,special, newest first; a kind without a file gets a sample history."};
  std::string hkFile, macauFile, newMacauFile;
  std::string bind = "127.0.0.1";
  int port = 8086;
  Faults faults;
  app.set_version_flag("--version", "stellix-feedd " + std::string(kProgramVersion));
  app.add_option("--hk", hkFile, "Hong Kong draw file (CSV)")->check(CLI::ExistingFile);
  app.add_option("--macau", macauFile, "Macau draw file (CSV)")->check(CLI::ExistingFile);
  app.add_option("--new-macau", newMacauFile, "New Macau draw file (CSV)")->check(CLI::ExistingFile);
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

  FeedData data;
  data.noticeFile = noticeFile;
  try {
    const auto today = LocalToday();
    data.hongKong = LoadKind(hkFile, SampleHongKongDraws(today));
    data.macau = LoadKind(macauFile, SampleDailyDraws(today, "macau"));
    data.newMacau = LoadKind(newMacauFile, SampleDailyDraws(today, "new-macau"));
  } catch (const std::exception& e) {
    std::cerr << "stellix-feedd: " << e.what() << "\n";
    return 2;
  }

  // SIGINT and SIGTERM are taken by one thread that stops the server, so
  // every other thread runs with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  GuardedServer server;
  Shutdown shutdown;
  ConfigureLimitsAndLog(server);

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
  const std::string address =
      (bind.find(':') != std::string::npos ? "[" + bind + "]" : bind) + ":" + std::to_string(boundPort);
  InstallRoutes(server, data, faults, shutdown, address);

  std::cout << "listening on " << address << std::endl;
  std::cerr << "stellix-feedd: Hong Kong " << data.hongKong.draws.size() << (data.hongKong.sample ? " sample" : " file")
            << " draws, Macau " << data.macau.draws.size() << (data.macau.sample ? " sample" : " file")
            << ", New Macau " << data.newMacau.draws.size() << (data.newMacau.sample ? " sample" : " file") << "\n";

  std::thread signalWaiter([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    shutdown.Request();
    server.stop();
  });
  const bool served = server.listen_after_bind();
  // The server may also have ended on its own: wake the signal thread.
  shutdown.Request();
  pthread_kill(signalWaiter.native_handle(), SIGTERM);
  signalWaiter.join();
  return served ? 0 : 1;
}
