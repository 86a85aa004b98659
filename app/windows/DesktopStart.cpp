#include "app/windows/DesktopStart.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/DataFolder.h"
#include "app/windows/DataFolderLock.h"
#include "app/windows/DesktopProgram.h"
#include "app/EmbeddedServer.h"
#include "app/StartingDraws.h"
#include "net/DataServer.h"
#include "storage/Database.h"
#include "ui/InfoMessage.h"
#include "ui/ProgramLanguage.h"
#include "ui/Utf8Text.h"

namespace stellix {

namespace {

// The database's open-failure message, naming the folder that failed.
void ShowFolderFailure(const QString& folder) {
  ui::ShowInfoMessage(nullptr, ui::Utf8Text(Database::kOpenFailedMessage) + ui::Tr("\n数据文件夹：") + folder);
}

bool ServerNamedElsewhere(const DesktopArguments& arguments) {
  const char* environment = std::getenv("STELLIX_SERVER");
  return !arguments.server.empty() || (environment != nullptr && environment[0] != '\0');
}

}  // namespace

int StartDesktopProgram(const DesktopArguments& arguments) {
  DesktopOptions options;
  std::filesystem::path folder;
  if (arguments.useDefaultDataDir) {
    const std::optional<std::filesystem::path> standard =
        DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!standard) {
      ShowFolderFailure(QStringLiteral("$XDG_DATA_HOME/stellix"));
      return 0;
    }
    folder = *standard;
  } else if (!arguments.dataDir.empty()) {
    std::error_code ignored;
    folder = std::filesystem::absolute(arguments.dataDir, ignored);
  }
  // The language before the first window: the choice stored in the data
  // folder (the working directory when none is named), else the locale's.
  std::error_code noWorkingDirectory;
  ui::InstallProgramLanguage(folder.empty() ? std::filesystem::current_path(noWorkingDirectory) : folder);
  if (!folder.empty()) {
    if (!PrepareDataFolder(folder).empty()) {
      ShowFolderFailure(QString::fromStdString(folder.string()));
      return 0;
    }
    options.databaseFile = folder / Database::kFileName;
    options.dataFolder = folder;
  }

  // One program per data folder: a second start says so and ends before it
  // touches the folder. Held until the server below has stopped.
  std::error_code noFolder;
  const std::unique_ptr<QLockFile> folderLock =
      LockDataFolder(folder.empty() ? std::filesystem::current_path(noFolder) : folder);
  if (!folderLock) return 0;

  std::unique_ptr<EmbeddedServer> embedded;
  if (arguments.useDefaultDataDir && !ServerNamedElsewhere(arguments)) {
    EmbeddedServerSetup setup;
    setup.program = FindFeedServerBeside(CurrentExecutable());
    setup.dataFolder = folder;
    setup.logFile = folder / "stellix-feedd.log";
    setup.follow = arguments.follow;
    for (const auto& [option, address] :
         {std::pair{"--hk-source", &arguments.hongKongSource}, std::pair{"--macau-source", &arguments.macauSource},
          std::pair{"--new-macau-source", &arguments.newMacauSource}}) {
      if (address->empty()) continue;
      setup.extraArguments.emplace_back(option);
      setup.extraArguments.push_back(*address);
    }
    // A new folder starts with the real Hong Kong history shipped with the
    // program; a failure leaves the follower to read the whole history.
    if (const std::string seeded = SeedDataFolder(folder, FindStartingDraws(CurrentExecutable())); !seeded.empty()) {
      std::fprintf(stderr, "stellix: the starting draws were not copied: %s\n", seeded.c_str());
    }
    std::string error;
    if (setup.program.empty()) {
      error = "stellix-feedd is not installed beside " + CurrentExecutable().string();
    } else {
      embedded = EmbeddedServer::Start(setup, error);
    }
    if (embedded) {
      options.server = QString::fromStdString(embedded->Address());
      options.embeddedServer = embedded.get();
    } else {
      const QString program = setup.program.empty() ? QStringLiteral("stellix-feedd")
                                                    : ui::Utf8Text(setup.program.string());
      options.serverFailure = ui::Tr("数据服务器 %1 没有启动：%2").arg(program, ui::Utf8Text(error));
    }
  } else {
    options.server = QString::fromStdString(ResolveDataServer(arguments.server));
  }
  // The server is stopped when `embedded` goes, after the window has closed.
  return RunDesktopProgram(options);
}

}  // namespace stellix
