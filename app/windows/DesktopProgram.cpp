#include "app/windows/DesktopProgram.h"

#include <QApplication>

#include <cstdio>

#include "app/windows/DrawSourceWatch.h"
#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "storage/Database.h"
#include "ui/EndSignals.h"
#include "ui/InfoMessage.h"
#include "ui/Utf8Text.h"

namespace stellix {

int RunDesktopProgram(const DesktopOptions& options) {
  Database::OpenResult opened = Database::Open(options.databaseFile);
  if (!opened) {
    // The window's message stays the fixed one; why it came goes to the
    // terminal, for whoever has to mend the file.
    std::fprintf(stderr, "stellix: %s: %s\n", options.databaseFile.c_str(), opened.error.c_str());
    const std::string_view message = Database::kOpenFailedMessage;
    ui::ShowInfoMessage(nullptr, ui::Utf8Text(message));
    return 0;
  }
  // The core (and with it the database) outlives the window, so the
  // connection is closed last.
  ProgramCore core(std::move(opened.database), LoadSource{options.server.toStdString()});
  MainWindow window(core, DataMenu::Setup{options.dataFolder, options.embeddedServer != nullptr});
  DrawSourceWatch sourceWatch(window, core, options.server.toStdString());
  // SIGTERM, SIGINT and SIGHUP leave every event loop (the welcome
  // window's too) and the program ends below as if the window had closed:
  // settings written, workers stopped, the data server ended by its owner.
  ui::EndSignals ends;
  QObject::connect(&ends, &ui::EndSignals::endRequested, [] { QCoreApplication::exit(0); });
  window.show();
  const bool entered = window.Welcome(options.serverFailure);
  if (!entered || ends.received() != 0) {
    window.ShutDown(entered ? MainWindow::SaveSettings::Yes : MainWindow::SaveSettings::No);
    return 0;
  }
  QApplication::exec();
  window.ShutDown();
  return 0;
}

}  // namespace stellix
