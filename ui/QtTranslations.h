#pragma once
// Qt's own texts in the program's language: the buttons and labels of the
// platform's dialogs and boxes ("OK", "Open", "Look in") come from Qt, not
// from the program, and stay English unless Qt's Chinese translations
// (Debian's qt6-translations-l10n) are loaded.

namespace stellix::ui {

// Loads Qt's Simplified Chinese translations into the application. False
// when they are not installed (Qt's English texts then stay).
bool InstallQtTranslations();

}  // namespace stellix::ui
