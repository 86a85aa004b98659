// stellix-cli eval, tokens and format: the formula evaluator on its own.
#include "cli/CommandRegistry.h"
#include "cli/JsonOutput.h"
#include "formula/FormulaEvaluator.h"

namespace stellix::cli {
namespace {

// Serves both field readers RunJsonLines hands over, a FlatJsonLine read in place or a parsed
// document, so it needs `template get`; the runtime_error it throws becomes that line's {"error":
// ...} answer and the batch goes on.
template <typename Fields>
std::string RequiredText(const Fields& in, const char* field) {
  if (!in.contains(field) || !in[field].is_string())
    throw std::runtime_error(std::string("missing text field \"") + field + "\"");
  return in[field].template get<std::string>();
}

const CommandRegistration kEval([](CLI::App& app) {
  auto* cmd = app.add_subcommand("eval", "Evaluate a formula and print its value text");
  auto formula = std::make_shared<std::string>();
  auto batch = std::make_shared<bool>(false);
  cmd->add_option("formula", *formula, "the formula text");
  cmd->add_flag("--batch", *batch, "read JSON Lines {\"formula\"} from stdin, write {\"value\", \"error\"}");
  cmd->callback([cmd, formula, batch] {
    if (*batch) {
      // The `const auto&` parameter lets RunJsonLines hand a flat line's fields read in place,
      // falling back to a parsed document for any other line.
      RunJsonLines([](const auto& in) {
        std::string text = RequiredText(in, "formula");
        FormulaEvaluator evaluator;
        // error() is read after Evaluate, from this line's own evaluator, so each answer line
        // carries only its own error text.
        const std::string value = evaluator.Evaluate(text);
        return nlohmann::ordered_json{{"value", value}, {"error", evaluator.error()}};
      });
      return;
    }
    // The positional is not marked required, since --batch takes none; its absence is checked here
    // instead and reported as a usage error.
    if (cmd->count("formula") == 0) throw UsageError("eval needs a FORMULA (or --batch)");
    FormulaEvaluator evaluator;
    std::string text = *formula;
    std::cout << evaluator.Evaluate(text) << '\n';
  });
});

const CommandRegistration kTokens([](CLI::App& app) {
  auto* cmd = app.add_subcommand("tokens", "Print the token list of a formula");
  auto formula = std::make_shared<std::string>();
  // tokens and format have no batch mode, so the formula is required outright and CLI rejects a
  // call without it.
  cmd->add_option("formula", *formula, "the formula text")->required();
  cmd->callback([formula] {
    // Written as the formula is split: a long formula needs no token list.
    WriteTokens(std::cout, *formula);
    std::cout << '\n';
  });
});

const CommandRegistration kFormat([](CLI::App& app) {
  auto* cmd = app.add_subcommand("format", "Print a formula laid out for display");
  auto formula = std::make_shared<std::string>();
  cmd->add_option("formula", *formula, "the formula text")->required();
  cmd->callback([formula] {
    FormulaEvaluator evaluator;
    std::string text = *formula;
    std::cout << evaluator.Format(text) << '\n';
  });
});

}  // namespace
}  // namespace stellix::cli
