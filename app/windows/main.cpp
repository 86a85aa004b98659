// stellix: the desktop program. Takes the data server's address like the
// other executables (--server, then STELLIX_SERVER, then the local default)
// and keeps its database 6h.ini in the working directory, or in the data
// folder --data-dir DIR / --data-dir-default names.
#include <QApplication>

#include <cstdio>
#include <string>

#include "app/DesktopArguments.h"
#include "app/windows/DesktopStart.h"
#include "domain/ProgramVersion.h"
#include "ui/FontFaces.h"
#include "ui/QuietStart.h"
#include "ui/SponsorPanel.h"
#include "ui/WindowIcon.h"

int main(int argc, char** argv) {
  const stellix::DesktopArguments arguments = stellix::ReadDesktopArguments(argc, argv);
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "stellix: %s\n", arguments.error.c_str());
    return 2;
  }
  if (arguments.help) {
    std::fputs(stellix::DesktopUsage().c_str(), stdout);
    return 0;
  }
  if (arguments.version) {
    std::printf("stellix %s\n", std::string(stellix::kProgramVersion).c_str());
    return 0;
  }

  stellix::ui::SilenceWebEngineStartReport();
  stellix::ui::SponsorPanel::PrepareWebEngine();
  // Options the program does not know are left to Qt (-platform, -style, ...).
  QApplication app(argc, argv);
  stellix::ui::InstallProgramFonts();
  stellix::ui::InstallWindowIcon();
  return stellix::StartDesktopProgram(arguments);
}
