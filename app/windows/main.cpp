// stellix: the desktop program. Takes the data server's address like the
// other executables (--server, then STELLIX_SERVER, then the local default)
// and keeps its database 6h.ini in the working directory.
#include <QApplication>

#include <cstdio>
#include <string>

#include "app/windows/DesktopProgram.h"
#include "net/DataServer.h"
#include "ui/FontFaces.h"
#include "ui/SponsorPanel.h"

namespace {

void PrintUsage() {
  std::puts(
      "usage: stellix [--server URL]\n"
      "  --server URL  the data server's base address (default: $STELLIX_SERVER, then "
      "http://127.0.0.1:8086)\n"
      "The database 6h.ini is kept in the working directory.");
}

}  // namespace

int main(int argc, char** argv) {
  std::string server;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--server" && i + 1 < argc) {
      server = argv[++i];
    } else if (argument.starts_with("--server=")) {
      server = argument.substr(9);
    } else if (argument == "--help" || argument == "-h") {
      PrintUsage();
      return 0;
    } else if (argument == "--server") {
      std::fputs("stellix: --server needs an address\n", stderr);
      return 2;
    }
    // Anything else is left to Qt (-platform, -style, ...).
  }

  stellix::ui::SponsorPanel::PrepareWebEngine();
  QApplication app(argc, argv);
  stellix::ui::InstallProgramFonts();
  stellix::DesktopOptions options;
  options.server = QString::fromStdString(stellix::ResolveDataServer(server));
  return stellix::RunDesktopProgram(options);
}
