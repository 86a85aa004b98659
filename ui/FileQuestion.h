#pragma once
// The one place the windows ask the player for a file: the platform's file
// dialog, to write one or to open one. A window test answers the next
// question in advance, so its answer never races the dialog's own
// filling-in of the suggested name.

#include <QString>

class QWidget;

namespace stellix::ui {

// The path chosen to write, or empty when the player cancelled. A name
// typed without an extension gets `suffix` ("csv", "png"), as file dialogs
// do with their default suffix.
QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter,
                      const QString& suffix);

// The path chosen to read, or empty when the player cancelled.
QString AskFileToOpen(QWidget* parent, const QString& caption, const QString& filter);

// The next question, to write or to open, is answered with `path` as if
// the player had chosen it, without showing a dialog (tests).
void AnswerNextFileQuestion(const QString& path);

}  // namespace stellix::ui
