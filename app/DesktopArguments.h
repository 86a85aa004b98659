#pragma once
// The command line of the desktop program, read before Qt sees it: the data
// server's address, where the data folder is, and --help / --version.
// Arguments it does not know are left to Qt (-platform, -style, ...).

#include <string>

namespace stellix {

struct DesktopArguments {
  std::string server;              // --server URL; empty: $STELLIX_SERVER, then the default
  std::string dataDir;             // --data-dir DIR; empty: see useDefaultDataDir
  bool useDefaultDataDir = false;  // --data-dir-default
  // The public draw sources the program's own data server follows; empty:
  // the server's defaults. --no-follow: it does not follow them.
  std::string hongKongSource, macauSource, newMacauSource;
  bool follow = true;
  bool help = false;
  bool version = false;
  std::string error;  // a usage error (the program prints it and exits 2)
};

DesktopArguments ReadDesktopArguments(int argc, const char* const* argv);

// The text --help prints.
std::string DesktopUsage();

}  // namespace stellix
