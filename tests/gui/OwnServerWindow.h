#pragma once
// A main window loading from the program's own data server over a data
// folder, as the desktop program runs with --data-dir-default. The server
// never follows the public draw sources in a test.

#include <filesystem>
#include <memory>
#include <string>

#include "app/EmbeddedServer.h"
#include "app/ProgramCore.h"
#include "app/windows/MainWindow.h"
#include "storage/Database.h"

namespace stellix::test {

// Starts the server on `folder`, opens the folder's database and builds the
// main window on them with Hong Kong as its kind and the 数据 menu over the
// folder. Empty on success, else
// why not. Destroy the window first, then the core, then the server.
inline std::string StartOwnServerWindow(const std::filesystem::path& folder, std::unique_ptr<EmbeddedServer>& server,
                                        std::unique_ptr<ProgramCore>& core, std::unique_ptr<MainWindow>& window) {
  EmbeddedServerSetup setup;
  setup.program = STELLIX_FEEDD_PATH;
  setup.dataFolder = folder;
  setup.logFile = folder / "stellix-feedd.log";
  std::string error;
  server = EmbeddedServer::Start(setup, error);
  if (!server) return error;
  auto opened = Database::Open(folder / "6h.ini");
  if (!opened) return opened.error;
  core = std::make_unique<ProgramCore>(std::move(opened.database), LoadSource{server->Address()});
  core->SetKindText("香港六合彩");
  window = std::make_unique<MainWindow>(*core, DataMenu::Setup{folder, true});
  return {};
}

}  // namespace stellix::test
