#include "app/DesktopArguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace stellix {

namespace {

// The options that take a value.
constexpr std::string_view kValueOptions[] = {"--server", "--data-dir", "--hk-source", "--macau-source",
                                              "--new-macau-source"};

// Whether an argument gives an option an empty value ("--server="): CLI11
// would read it as a value still to come, so these are taken out before it
// parses and stand for the empty text they give.
bool GivesEmptyValue(std::string_view argument) {
  for (std::string_view option : kValueOptions)
    if (argument.size() == option.size() + 1 && argument.starts_with(option) && argument.back() == '=') return true;
  return false;
}

}  // namespace

DesktopArguments ReadDesktopArguments(int argc, const char* const* argv) {
  DesktopArguments arguments;
  std::vector<const char*> parsed;
  std::vector<std::string_view> emptyValues;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && GivesEmptyValue(argv[i])) {
      emptyValues.push_back(std::string_view(argv[i]).substr(0, std::string_view(argv[i]).size() - 1));
    } else {
      parsed.push_back(argv[i]);
    }
  }
  const auto givenEmpty = [&](std::string_view option) {
    return std::find(emptyValues.begin(), emptyValues.end(), option) != emptyValues.end();
  };

  CLI::App app;
  app.allow_extras();   // Qt's own options (-platform, -style, ...)
  app.set_help_flag();  // --help is read like any flag; the program prints DesktopUsage
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_flag("-h,--help", arguments.help);
  app.add_flag("--version", arguments.version);
  CLI::Option* server = app.add_option("--server", arguments.server);
  CLI::Option* dataDir = app.add_option("--data-dir", arguments.dataDir);
  app.add_flag("--data-dir-default", arguments.useDefaultDataDir);
  // Addresses of the public draw sources for the program's own data server.
  app.add_option("--hk-source", arguments.hongKongSource);
  app.add_option("--macau-source", arguments.macauSource);
  app.add_option("--new-macau-source", arguments.newMacauSource);
  bool noFollow = false;
  app.add_flag("--no-follow", noFollow);
  try {
    app.parse(static_cast<int>(parsed.size()), parsed.data());
  } catch (const CLI::ArgumentMismatch& mismatch) {
    // An option at the end without its value: CLI11 names it before a colon.
    const std::string_view what = mismatch.what();
    arguments.error = std::string(what.substr(0, what.find(':'))) + " needs a value";
    return arguments;
  } catch (const CLI::ParseError& error) {
    arguments.error = error.what();
    return arguments;
  }
  arguments.follow = !noFollow;
  if (givenEmpty("--server") || (server->count() > 0 && arguments.server.empty())) {
    arguments.error = "--server needs an address";
  } else if (givenEmpty("--data-dir") || (dataDir->count() > 0 && arguments.dataDir.empty())) {
    arguments.error = "--data-dir needs a folder";
  } else if (arguments.useDefaultDataDir && !arguments.dataDir.empty()) {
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
