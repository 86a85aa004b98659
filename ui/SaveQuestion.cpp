/*
 * Routes save-file questions through one function that returns a stored answer once, when a test
 * has set one, and otherwise shows the platform dialog.
 */
#include "ui/SaveQuestion.h"

#include <QFileDialog>

#include <optional>

namespace stellix::ui {
namespace {

// Window thread only, like every dialog.
std::optional<QString>& PendingAnswer() {
  static std::optional<QString> answer;
  return answer;
}

}  // namespace

QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter) {
  if (std::optional<QString>& answer = PendingAnswer(); answer) {
    const QString path = *answer;
    // Cleared before returning, so each stored answer serves a single question.
    answer.reset();
    return path;
  }
  return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
}

void AnswerNextSaveQuestion(const QString& path) { PendingAnswer() = path; }

}  // namespace stellix::ui
