#pragma once
// Each stellix-cli command lives in its own cli/*Command.cpp and registers
// itself here through a static CommandRegistration object, so adding a
// command never touches main.cpp.

#include <CLI/CLI.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace stellix::cli {

// Thrown by a command for bad input: main prints the message on stderr and
// exits with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown by a command whose input was good but whose work failed (a source
// that did not answer): main prints the message on stderr and exits with
// status 1.
struct CommandFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Adds the command's subcommand to the app. The callback set on the
// subcommand does the work; it may throw UsageError.
using CommandSetup = std::function<void(CLI::App& app)>;

std::vector<CommandSetup>& Commands();

struct CommandRegistration {
  explicit CommandRegistration(CommandSetup setup) { Commands().push_back(std::move(setup)); }
};

}  // namespace stellix::cli
