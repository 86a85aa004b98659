#pragma once
// The schema and shipped rows of a new "6h.ini", and the check that an
// opened file is a database holding them.

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace stellix {

// Creates `file` as a new database with the four tables and their shipped
// rows. The database is built under a temporary name in the same folder and
// then moved into place without replacing anything, so a failed creation
// leaves no half-built file behind and an existing file is never touched
// (when another process created it meanwhile, that file stays and counts as
// success). False with a reason when the folder cannot take the file.
bool CreateDatabaseFromTemplate(const std::filesystem::path& file, std::string& error);

// True when `db` reads as an SQLite database that holds the three kind
// tables and 配置 as plain tables (no view, no virtual table) with the
// columns the program uses.
bool HasTemplateTables(sqlite3* db, std::string& error);

}  // namespace stellix
