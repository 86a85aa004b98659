// stellix-cli lunar: the lunar date of a Gregorian date.
#include "attributes/LunarCalendar.h"
#include "cli/CommandRegistry.h"
#include "cli/DateArgument.h"
#include "cli/JsonOutput.h"

namespace stellix::cli {
namespace {

// Shared by the single and batch paths; both failures throw runtime_error, which the batch turns
// into an error line and the single call into a usage error.
nlohmann::ordered_json LunarJson(std::string_view text) {
  const auto date = ParseIsoDate(text);
  if (!date) throw std::runtime_error("not a date YYYY-MM-DD: " + std::string(text));
  const auto lunar = ToLunar(*date);
  if (!lunar) throw std::runtime_error("outside the lunar calendar's years 1901-2049: " + std::string(text));
  return nlohmann::ordered_json{{"year", lunar->year},
                                {"month", lunar->month},
                                {"leap", lunar->leap},
                                {"day", lunar->day},
                                {"zodiac", std::string(ZodiacOfYear(lunar->year))}};
}

const CommandRegistration kLunar([](CLI::App& app) {
  auto* cmd = app.add_subcommand("lunar", "Print the lunar date of a Gregorian date (1901-2049)");
  auto date = std::make_shared<std::string>();
  auto batch = std::make_shared<bool>(false);
  cmd->add_option("date", *date, "YYYY-MM-DD");
  cmd->add_flag("--batch", *batch, "read one date per line from stdin");
  cmd->callback([cmd, date, batch] {
    if (*batch) {
      std::string line;
      while (NextBatchLine(std::cin, std::cout, line)) {
        // A CR left by CR LF input is dropped; only a wholly empty line is skipped, while a line
        // of blanks still goes to LunarJson and is answered.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        try {
          PrintJsonLine(LunarJson(line));
        } catch (const std::exception& e) {
          PrintJsonLine(nlohmann::ordered_json{{"error", e.what()}});
        }
      }
      return;
    }
    if (cmd->count("date") == 0) throw UsageError("lunar needs a DATE (or --batch)");
    // Only runtime_error is rewrapped, so a bad or out-of-range DATE is reported as a usage error
    // rather than a command failure.
    try {
      PrintJsonLine(LunarJson(*date));
    } catch (const std::runtime_error& e) {
      throw UsageError(e.what());
    }
  });
});

}  // namespace
}  // namespace stellix::cli
