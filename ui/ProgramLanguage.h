#pragma once
// The program's language: Simplified Chinese (the source texts) or
// Traditional Chinese (Hong Kong), with Qt's own dialogs in the same script.
//
// It follows the system locale (zh_HK, zh_TW, zh_MO or a Traditional script:
// Traditional; anything else: Simplified) unless the player chose one; the
// choice is kept in the file "language.txt" of the data folder, beside the
// database and outside its settings row, and applies from the next start.

#include <QLocale>
#include <QString>
#include <filesystem>
#include <optional>
#include <string_view>

namespace stellix::ui {

enum class Language { Simplified, Traditional };

Language LanguageOfLocale(const QLocale& locale);

// The language chosen in `folder`, when a choice was stored there.
std::optional<Language> StoredLanguage(const std::filesystem::path& folder);
// Stores the choice in `folder`; false when it could not be written.
bool StoreLanguage(const std::filesystem::path& folder, Language language);

// The stored choice, else the system locale's language; installs it. Call
// once the QApplication exists and before any window is built. The folder is
// remembered for ChooseLanguage.
Language InstallProgramLanguage(const std::filesystem::path& folder);
// Installs the language's translators (the program's catalogue for
// Traditional, Qt's own catalogue of the same script) in place of the ones
// installed before. False when a catalogue could not be loaded.
bool InstallLanguage(Language language);
Language InstalledLanguage();
// Stores the player's choice in the folder InstallProgramLanguage was given.
bool ChooseLanguage(Language language);

// A source text of the program in the installed language: a literal (or a
// text composed of literals and numbers) the core or a window shows. The
// source text stays as it is in Simplified Chinese; in Traditional the whole
// text is looked up first, then each literal it is composed of.
QString Tr(const char* source);
QString ShownText(std::string_view text);
QString ShownText(const QString& text);

}  // namespace stellix::ui
