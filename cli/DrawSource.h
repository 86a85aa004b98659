#pragma once
// Where a stellix-cli analysis gets its draws and its attribute table:
// a draw file (--draws FILE, the CSV layout the data server reads) or the
// data server (--server URL --lottery KIND), the stored corrections of
// --db FILE laid over them, and the table of --year Y. Without --year the
// table is the one that loading those draws leaves current, as in the
// desktop program: the draw history switches the table at every change of
// a period's year and corrections rebuild it for their period's year.

#include <CLI/CLI.hpp>

#include <map>
#include <string>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"

namespace stellix::cli {

struct DrawSourceOptions {
  std::string drawsFile;  // --draws FILE
  std::string server;     // --server URL (default: $STELLIX_SERVER, else the local feed server)
  std::string lottery;    // --lottery KIND (default: Hong Kong)
  std::string db;         // --db FILE: corrections of the lottery kind
  std::string year;       // --year Y: the attribute table of that year box
};

// Adds --draws, --server, --lottery, --db and --year to a command.
void AddDrawSourceOptions(CLI::App& command, DrawSourceOptions& options);

struct LoadedDraws {
  std::string kindText;  // the lottery kind whose corrections were applied
  DrawSnapshot draws;    // element 0 = the newest draw
  AttributeTablePtr table;
};

// Reads the draws as the options say. Throws UsageError for bad options
// (unknown kind, year not a whole number in 1901..2049) and
// std::runtime_error when the file, the server or the database fails or no
// draw was loaded.
LoadedDraws LoadDraws(const DrawSourceOptions& options);

// "香港六合彩", "澳门六合彩", "澳门新六合彩" or the aliases hk, macau, new-macau
// to the kind text; UsageError for anything else.
std::string LotteryKindTextOf(const std::string& given);

// The table the year box builds for a year typed as a whole number in
// 1901..2049 (按农历选择波色图 unchecked, so the table does not depend on
// today's date); UsageError for any other text. Tables are built once per
// year and kept.
class YearTables {
 public:
  AttributeTablePtr ForYearText(const std::string& yearText);

 private:
  std::map<int, AttributeTablePtr> tables_;
};

}  // namespace stellix::cli
