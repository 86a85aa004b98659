#pragma once
// The one place the windows ask the user for a file to write: the platform's
// file dialog. A window test answers the next question in advance, so its
// answer never races the dialog's own filling-in of the suggested name.

#include <QString>

class QWidget;

namespace stellix::ui {

// The path chosen, or empty when the user cancelled.
QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter);

// The next AskFileToSave returns `path` without showing a dialog (tests).
void AnswerNextSaveQuestion(const QString& path);

}  // namespace stellix::ui
