// stellix-cli: the analyses of Stellix without a window. Every command reads
// and writes UTF-8; bad input goes to stderr with exit status 2, a command whose
// work failed (a source that did not answer) exits with status 1.
#include "cli/CommandRegistry.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "domain/ProgramVersion.h"

namespace stellix::cli {
std::vector<CommandSetup>& Commands() {
  static std::vector<CommandSetup> commands;
  return commands;
}
}  // namespace stellix::cli

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Output is flushed by the batch commands when their input runs dry and at
  // the end; a read need not flush it (std::cin is tied to std::cout).
  std::cin.tie(nullptr);
  CLI::App app{"stellix-cli: Mark Six formula analyses without a window"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "stellix-cli " + std::string(stellix::kProgramVersion));
  for (auto& setup : stellix::cli::Commands()) setup(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "stellix-cli: " << e.what() << "\n";
    return 2;
  } catch (const stellix::cli::CommandFailure& e) {
    std::cout.flush();
    std::cerr << "stellix-cli: " << e.what() << "\n";
    return 1;
  } catch (const stellix::cli::UsageError& e) {
    std::cout.flush();
    std::cerr << "stellix-cli: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "stellix-cli: " << e.what() << "\n";
    return 2;
  }
  std::cout.flush();
  return 0;
}
