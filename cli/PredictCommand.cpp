// stellix-cli predict: PredictFromDraw against the table of a year box.
#include <algorithm>
#include <climits>
#include <map>

#include "attributes/AttributeBuilder.h"
#include "cli/CommandRegistry.h"
#include "cli/FormulaArgument.h"
#include "cli/JsonOutput.h"
#include "cli/SearchKindName.h"
#include "text/NumberText.h"
#include "formula/PredictFromDraw.h"

namespace stellix::cli {
namespace {

// The kind as the prediction names it ("", 生肖, 头, 尾, 波色); the names the
// analysis commands use (special, zodiac, ...) are accepted too.
PredictKind KindArgument(const std::string& text) {
  // Command names are tried first, then "color" as a second spelling of Colour, then
  // PredictKindFromText. A non-empty text that comes back as Numbers counts as unknown, so on that
  // last path only the empty text selects numbers. For example, "tail" matches in the loop, ""
  // gives Numbers, and "xyz" throws.
  for (PredictKind kind : kPredictKinds)
    if (SearchKindName(kind) == text) return kind;
  if (text == "color") return PredictKind::Colour;
  const PredictKind kind = PredictKindFromText(text);
  if (kind == PredictKind::Numbers && !text.empty()) throw std::runtime_error("unknown kind: " + text);
  return kind;
}

// The year box text of a JSON field given as a number or a text.
template <typename Value>
std::string YearText(const Value& value) {
  // An integer becomes its decimal text, so a year given as a number or as the same digits in
  // quotes reaches the same TableCache entry.
  if (value.is_string()) return value.template get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.template get<long long>());
  throw std::runtime_error("\"year\" must be a number or a text");
}

// Integers are clamped into int, so 5000000000 becomes 2147483647 instead of wrapping. A text goes
// through ReadWholeNumber, and any other JSON type throws.
template <typename Value>
int CountValue(const Value& value) {
  if (value.is_number_integer()) {
    const long long n = value.template get<long long>();
    return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
  }
  if (value.is_string()) return ReadWholeNumber(value.template get<std::string>());
  throw std::runtime_error("\"count\" must be a number");
}

// Tables built from the year box text, once per year.
class TableCache {
 public:
  // RebuildAttributes runs only on the first request for a year text, and its table is kept. Keys
  // are the exact texts, so texts that differ only in spacing build separate tables. The returned
  // reference is to the object the stored pointer holds, so it stays usable while the cache lives.
  const NumberAttributeTable& ForYearText(const std::string& yearText) {
    auto found = tables_.find(yearText);
    if (found != tables_.end()) return *found->second;
    AttributeBuilder builder;
    auto table = builder.RebuildAttributes(yearText, false);
    return *tables_.emplace(yearText, std::move(table)).first->second;
  }

 private:
  std::map<std::string, AttributeTablePtr> tables_;
};

const CommandRegistration kPredict([](CLI::App& app) {
  auto* cmd = app.add_subcommand("predict", "Print the prediction of a formula on a draw text");
  struct Options {
    std::string year, formula, draw, kind;
    int count = 20;
    bool batch = false;
  };
  auto o = std::make_shared<Options>();
  cmd->add_option("--year", o->year, "the year box text that builds the attribute table");
  cmd->add_option("--formula", o->formula, "the formula");
  cmd->add_option("--draw", o->draw, "the draw text: seven two-digit numbers, 14 characters");
  cmd->add_option("--count", o->count, "how many items to predict");
  cmd->add_option("--kind", o->kind, "\"\" (numbers), 生肖, 头, 尾 or 波色");
  cmd->add_flag("--batch", o->batch, "read JSON Lines {year, formula, draw, count, kind} from stdin");
  // The cache lives for one run of the command, so in batch mode every input line with the same
  // year text reuses one table.
  cmd->callback([cmd, o] {
    TableCache tables;
    std::string out;
    if (o->batch) {
      RunJsonLines([&](const auto& in) {
        // A batch line must give count, although the single mode defaults it to 20. The kind may
        // be left out, and then it is the empty text, which is the numbers kind.
        for (const char* field : {"year", "formula", "draw", "count"})
          if (!in.contains(field)) throw std::runtime_error(std::string("missing field \"") + field + "\"");
        const auto& table = tables.ForYearText(YearText(in["year"]));
        const std::string kind = in.contains("kind") ? in["kind"].template get<std::string>() : std::string();
        PredictFromDraw(FormulaArgument(in["formula"].template get<std::string>()),
                        in["draw"].template get<std::string>(), CountValue(in["count"]), KindArgument(kind), table,
                        out);
        return OneTextField{"prediction", out};
      });
      return;
    }
    // These are checked by hand, not marked required, so that --batch can run without them.
    for (const char* option : {"--year", "--formula", "--draw"})
      if (cmd->count(option) == 0) throw UsageError(std::string("predict needs ") + option + " (or --batch)");
    PredictKind kind = PredictKind::Numbers;
    // An unknown --kind is rethrown here as a UsageError. In batch mode the same failure stays a
    // runtime_error handed to RunJsonLines.
    try {
      kind = KindArgument(o->kind);
    } catch (const std::runtime_error& e) {
      throw UsageError(e.what());
    }
    PredictFromDraw(FormulaArgument(o->formula), o->draw, o->count, kind, tables.ForYearText(o->year), out);
    std::cout << out << '\n';
  });
});

}  // namespace
}  // namespace stellix::cli
