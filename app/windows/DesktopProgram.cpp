#include "app/windows/DesktopProgram.h"

#include <QApplication>

#include <cstdio>

#include "app/windows/DataMenu.h"
#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "storage/Database.h"
#include "ui/InfoMessage.h"

namespace stellix {

int RunDesktopProgram(const DesktopOptions& options) {
  Database::OpenResult opened = Database::Open(options.databaseFile);
  if (!opened) {
    // The window's message stays the fixed one; why it came goes to the
    // terminal, for whoever has to mend the file.
    std::fprintf(stderr, "stellix: %s: %s\n", options.databaseFile.c_str(), opened.error.c_str());
    const std::string_view message = Database::kOpenFailedMessage;
    ui::ShowInfoMessage(nullptr, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    return 0;
  }
  // The core (and with it the database) outlives the window, so the
  // connection is closed last.
  ProgramCore core(std::move(opened.database), LoadSource{options.server.toStdString()});
  MainWindow window(core);
  DataMenu dataMenu(window, core, DataMenu::Setup{options.dataFolder, options.embeddedServer});
  window.show();
  if (!window.Welcome(options.serverFailure)) {
    window.ShutDown(MainWindow::SaveSettings::No);
    return 0;
  }
  QApplication::exec();
  window.ShutDown();
  return 0;
}

}  // namespace stellix
