/*
 * Opens the database, builds the core, window and data menu over it, and runs the event loop; a
 * failed open only shows a message, and a declined welcome shuts the window without saving
 * settings.
 */
#include "app/DesktopProgram.h"

#include <QApplication>

#include "app/DataMenu.h"
#include "app/MainWindow.h"
#include "app/ProgramCore.h"
#include "storage/Database.h"
#include "ui/InfoMessage.h"

namespace stellix {

int RunDesktopProgram(const DesktopOptions& options) {
  Database::OpenResult opened = Database::Open(options.databaseFile);
  if (!opened) {
    const std::string_view message = Database::kOpenFailedMessage;
    ui::ShowInfoMessage(nullptr, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    // Every path returns 0, this failure included; the message is the only sign of it.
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
