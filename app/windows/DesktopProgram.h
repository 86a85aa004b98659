#pragma once
// The desktop program's run, after the QApplication exists: open (or create)
// the database, build the main window, show the welcome window, run the
// message loop, shut down. Returns the process's exit code, which is 0 on
// every way out: a database that cannot be opened (after its message),
// leaving the welcome window, and closing the main window.

#include <QString>

#include <filesystem>

namespace stellix {

class EmbeddedServer;

struct DesktopOptions {
  QString server;                                 // the data server's base address
  std::filesystem::path databaseFile = "6h.ini";  // in the working directory
  // Where imported draw files are kept (the folder of the database).
  std::filesystem::path dataFolder = ".";
  // The program's own data server, when it started one: it serves the data
  // folder, so a draw file imported there is served at once.
  EmbeddedServer* embeddedServer = nullptr;
  // Why the program's own data server did not start; the welcome window
  // shows it as its failure text.
  QString serverFailure;
};

int RunDesktopProgram(const DesktopOptions& options);

}  // namespace stellix
