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

// Removes the temporary files beside `file` that a creation killed before
// its end left behind (only those of processes that no longer run).
void RemoveTemplateLeftovers(const std::filesystem::path& file);

// True when `db` reads as an SQLite database that holds the three kind
// tables and 配置 as plain tables (no view, no virtual table) with the
// columns the program uses, each declared with the template's type.
bool HasTemplateTables(sqlite3* db, std::string& error);

// True when every page of the file reads as sound (PRAGMA quick_check).
bool CheckIntegrity(sqlite3* db, std::string& error);

// Writes the settings row with its defaults when the file has none; an
// existing row is not touched.
bool EnsureSettingsRow(sqlite3* db, std::string& error);

}  // namespace stellix
