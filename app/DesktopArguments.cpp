#include "app/DesktopArguments.h"

#include <string_view>

namespace stellix {

namespace {

// Reads "--name VALUE" or "--name=VALUE" at argv[i]; true when the argument
// is this option (value then holds its text, or error says it is missing).
bool ReadValue(std::string_view name, int argc, const char* const* argv, int& i, std::string& value,
               std::string& error) {
  const std::string_view argument = argv[i];
  if (argument == name) {
    if (i + 1 >= argc) {
      error = std::string(name) + " needs a value";
      return true;
    }
    value = argv[++i];
    return true;
  }
  if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
    value = std::string(argument.substr(name.size() + 1));
    return true;
  }
  return false;
}

}  // namespace

DesktopArguments ReadDesktopArguments(int argc, const char* const* argv) {
  DesktopArguments arguments;
  for (int i = 1; i < argc && arguments.error.empty(); ++i) {
    const std::string_view argument = argv[i];
    if (ReadValue("--server", argc, argv, i, arguments.server, arguments.error)) {
      if (arguments.error.empty() && arguments.server.empty()) arguments.error = "--server needs an address";
    } else if (ReadValue("--data-dir", argc, argv, i, arguments.dataDir, arguments.error)) {
      if (arguments.error.empty() && arguments.dataDir.empty()) arguments.error = "--data-dir needs a folder";
    } else if (ReadValue("--hk-source", argc, argv, i, arguments.hongKongSource, arguments.error) ||
               ReadValue("--macau-source", argc, argv, i, arguments.macauSource, arguments.error) ||
               ReadValue("--new-macau-source", argc, argv, i, arguments.newMacauSource, arguments.error)) {
      // Addresses of the public draw sources for the program's own data server.
    } else if (argument == "--no-follow") {
      arguments.follow = false;
    } else if (argument == "--data-dir-default") {
      arguments.useDefaultDataDir = true;
    } else if (argument == "--help" || argument == "-h") {
      arguments.help = true;
    } else if (argument == "--version") {
      arguments.version = true;
    }
  }
  if (arguments.error.empty() && arguments.useDefaultDataDir && !arguments.dataDir.empty()) {
    arguments.error = "--data-dir and --data-dir-default exclude each other";
  }
  return arguments;
}

std::string DesktopUsage() {
  return "usage: stellix [--server URL] [--data-dir DIR | --data-dir-default] [--no-follow]\n"
         "               [--hk-source URL] [--macau-source URL] [--new-macau-source URL] [--version]\n"
         "  --server URL         the data server's base address (default: $STELLIX_SERVER, then\n"
         "                       http://127.0.0.1:8086)\n"
         "  --data-dir DIR       keep the database 6h.ini and the draw files in DIR\n"
         "  --data-dir-default   keep them in $XDG_DATA_HOME/stellix (~/.local/share/stellix), created\n"
         "                       on first start; without --server or $STELLIX_SERVER, also start the\n"
         "                       data server stellix-feedd on a free loopback port for this run\n"
         "  --hk-source URL, --macau-source URL, --new-macau-source URL\n"
         "                       the public draw sources the program's own data server follows\n"
         "                       (for mirrors and tests; the defaults are the official Hong Kong\n"
         "                       results and the Macau history pages)\n"
         "  --no-follow          the program's own data server serves the folder's draw files\n"
         "                       without updating them from the public sources\n"
         "  --version            print the version and end\n"
         "Without a data folder option, 6h.ini is kept in the working directory.\n";
}

}  // namespace stellix
