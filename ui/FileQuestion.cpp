#include "ui/FileQuestion.h"

#include <QFileDialog>
#include <QFileInfo>

#include <optional>

namespace stellix::ui {
namespace {

// Window thread only, like every dialog.
std::optional<QString>& PendingAnswer() {
  static std::optional<QString> answer;
  return answer;
}

std::optional<QString> TakePendingAnswer() {
  std::optional<QString> answer = std::move(PendingAnswer());
  PendingAnswer().reset();
  return answer;
}

// "导出" -> "导出.csv"; "a.txt" and "a.csv" stay as typed.
QString WithSuffix(const QString& path, const QString& suffix) {
  if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path.endsWith(QLatin1Char('.')) ? path + suffix : path + QLatin1Char('.') + suffix;
}

}  // namespace

QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter,
                      const QString& suffix) {
  if (std::optional<QString> answer = TakePendingAnswer()) return WithSuffix(*answer, suffix);
  QFileDialog dialog(parent, caption, suggestedName, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog's own default suffix also asks before overwriting the file
  // the suffixed name stands for.
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return WithSuffix(dialog.selectedFiles().constFirst(), suffix);
}

QString AskFileToOpen(QWidget* parent, const QString& caption, const QString& filter) {
  if (std::optional<QString> answer = TakePendingAnswer()) return *answer;
  return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

void AnswerNextFileQuestion(const QString& path) { PendingAnswer() = path; }

}  // namespace stellix::ui
