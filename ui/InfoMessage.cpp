/*
 * Shows the program's modal OK box with the translated title and the text passed through
 * ShownText.
 */
#include "ui/InfoMessage.h"

#include <QMessageBox>

namespace stellix::ui {

void ShowInfoMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, InfoTitle(), ShownText(text), QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace stellix::ui
