/*
 * Decides where a stellix-cli command gets its draws and returns them as one snapshot with an
 * attribute table. AddDrawSourceOptions binds the shared options, and LoadDraws reads them after
 * parsing: a CSV file, with the stored corrections of --db laid over it, or else a load from the
 * data server. Checks of the options themselves run first: the lottery kind and --year throw
 * UsageError before any database is opened or draw is read. A failure to read or load throws
 * std::runtime_error, and so does an empty result. The table of --year, when given, replaces the
 * table that loading leaves current.
 */
#include "cli/DrawSource.h"

#include "app/StoredCorrections.h"

#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/LoadSequence.h"
#include "cli/CommandRegistry.h"
#include "net/DataServer.h"
#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "storage/Database.h"
#include "domain/LotteryKind.h"

namespace stellix::cli {

namespace {

// An empty --db gives a null database, and the callers then lay no corrections.
std::unique_ptr<Database> OpenDatabase(const std::string& file) {
  if (file.empty()) return nullptr;
  // Read only: the desktop program may hold the same folder.
  Database::OpenResult opened = Database::OpenReadOnly(file);
  if (!opened) throw std::runtime_error("cannot open database " + file + ": " + opened.error);
  return std::move(opened.database);
}

// The file's draws appended newest first, as the Hong Kong loader appends
// the feed, then the corrections laid over them. An analysis file is read
// with the lenient reader (file order, any period text, repeated numbers):
// it is the player's own what-if history, never served; the data folder's
// files, which are, go through the strict reader of the draw store.
void LoadFromFile(DrawHistory& history, Database* database, const std::string& file, const std::string& kindText) {
  // A CSV error is thrown again with the file's name, so the message says which file failed.
  std::vector<FeedDraw> draws;
  try {
    draws = ReadDrawCsvFile(file);
  } catch (const DrawCsvError& e) {
    throw std::runtime_error("cannot read draws from " + file + ": " + e.what());
  }
  // The history is cleared first, so it holds only this file's draws when the corrections are laid
  // over them.
  history.Clear();
  AppendDraws(history, draws);
  // The corrections are only laid when --db opened a database, and a failed lay stops the load
  // with its own message.
  if (database != nullptr) {
    const CorrectionsLaid laid = LayStoredCorrections(history, *database, kindText);
    if (!laid.ok()) throw std::runtime_error(laid.failure);
  }
}

}  // namespace

void AddDrawSourceOptions(CLI::App& command, DrawSourceOptions& options) {
  CLI::Option* draws =
      command.add_option("--draws", options.drawsFile,
                         "draw file: period,date,n1,...,n6,special with a header line, newest draw first");
  // --server excludes --draws, so CLI11 rejects a command line that gives both sources.
  command
      .add_option("--server", options.server,
                  "data server base address, used when --draws is not given (default: $STELLIX_SERVER, "
                  "else http://127.0.0.1:8086)")
      ->excludes(draws);
  command.add_option(
      "--lottery", options.lottery,
      "香港六合彩, 澳门六合彩, 澳门新六合彩 (or 澳門六合彩, 澳門新六合彩, or hk, macau, new-macau); default "
      "香港六合彩");
  command.add_option("--db", options.db, "database file whose corrections of the lottery kind are applied");
  command.add_option("--year", options.year,
                     "attribute table of this year (default: the table loading the draws leaves current)");
}

// An empty value means Hong Kong. Otherwise the text is tried as a short key, then as a name in
// either script, and the canonical name of the matching kind is returned. For example, both 澳門六合彩
// and 澳门六合彩 resolve to the same kind. Any other text is a UsageError, which exits with status 2.
std::string LotteryKindTextOf(const std::string& given) {
  if (given.empty()) return std::string(LotteryKindText(LotteryKind::HongKong));
  if (const std::optional<LotteryKind> kind = LotteryKindFromKey(given)) return std::string(LotteryKindText(*kind));
  if (const std::optional<LotteryKind> kind = LotteryKindFromEitherScript(given)) {
    return std::string(LotteryKindText(*kind));
  }
  throw UsageError("unknown lottery kind \"" + given +
                   "\": use 香港六合彩, 澳门六合彩, 澳门新六合彩 (澳門六合彩, 澳門新六合彩) or hk, macau, new-macau");
}

AttributeTablePtr YearTables::ForYearText(const std::string& yearText) {
  int year = 0;
  const char* end = yearText.data() + yearText.size();
  const auto [stop, error] = std::from_chars(yearText.data(), end, year);
  // std::from_chars must consume the whole text. "2024x" stops before the end and is rejected, and
  // so are a leading sign or space and years outside 1901–2049.
  if (yearText.empty() || error != std::errc() || stop != end || year < 1901 || year > 2049) {
    throw UsageError("year \"" + yearText + "\" is not a year from 1901 to 2049");
  }
  // The table is built once per year and kept in tables_. The reference into the map lets the
  // first call fill the slot that later calls reuse.
  AttributeTablePtr& table = tables_[year];
  if (!table) table = NumberAttributeTable::ForYear(year);
  return table;
}

LoadedDraws LoadDraws(const DrawSourceOptions& options) {
  LoadedDraws loaded;
  loaded.kindText = LotteryKindTextOf(options.lottery);
  YearTables years;
  AttributeTablePtr yearTable = options.year.empty() ? nullptr : years.ForYearText(options.year);

  std::unique_ptr<Database> database = OpenDatabase(options.db);
  DrawHistory history;
  if (!options.drawsFile.empty()) {
    LoadFromFile(history, database.get(), options.drawsFile, loaded.kindText);
    // A file that parses but holds no draws is a failure, not an empty result.
    if (history.RowCount() == 0) throw std::runtime_error("no draws in " + options.drawsFile);
  } else {
    LoadSource source;
    source.server = ResolveDataServer(options.server);
    const LoadResult result = LoadLotteryKind(history, database.get(), source, loaded.kindText);
    if (result.failed) throw std::runtime_error(result.failure);
    // A load that succeeds but brings no draws is also a failure, and the message names the kind
    // and the server.
    if (result.draws == 0) {
      throw std::runtime_error("no draws loaded for " + loaded.kindText + " from " + source.server);
    }
  }
  loaded.draws = history.Snapshot();
  // A table chosen with --year replaces the current table of the history.
  loaded.table = yearTable ? std::move(yearTable) : history.CurrentTable();
  return loaded;
}

}  // namespace stellix::cli
