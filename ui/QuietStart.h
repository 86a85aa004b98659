#pragma once
// Keeps the terminal quiet at start. Qt WebEngine reports its graphics setup
// and Chromium's start-up parameters at info level of the logging category
// qt.webenginecontext on every start; only that report is switched off.
// Warnings of every category (that one included) still show, and
// QT_LOGGING_RULES, which outranks these rules, can bring the report back.

namespace stellix::ui {

// Call before the QApplication is created.
void SilenceWebEngineStartReport();

}  // namespace stellix::ui
