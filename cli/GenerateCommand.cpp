// stellix-cli generate: random candidate formulas.
#include "cli/CommandRegistry.h"
#include "search/FormulaGenerator.h"

#include <iostream>
#include <optional>

namespace stellix::cli {
namespace {

const CommandRegistration kGenerate([](CLI::App& app) {
  auto* cmd = app.add_subcommand("generate", "Print random candidate formulas, one per line");
  auto count = std::make_shared<long long>(1);
  auto seed = std::make_shared<std::uint32_t>(0);
  // NonNegativeNumber turns away a negative -n; -n 0 passes, and the loop below then prints
  // nothing.
  cmd->add_option("-n", *count, "how many formulas (default 1)")->check(CLI::NonNegativeNumber);
  cmd->add_option("--seed", *seed, "a fixed clock value: the same seed gives the same formulas");
  cmd->callback([cmd, count, seed] {
    // count("--seed") tells a given seed from the default 0, so --seed 0 is a real fixed seed;
    // without the option the default-constructed generator is used.
    FormulaGenerator generator = cmd->count("--seed") ? FormulaGenerator::Seeded(*seed) : FormulaGenerator();
    std::string formula;
    for (long long i = 0; i < *count; ++i) {
      // One string is reused for every formula; Generate writes each new formula into it.
      generator.Generate(formula);
      std::cout << formula << '\n';
    }
  });
});

}  // namespace
}  // namespace stellix::cli
