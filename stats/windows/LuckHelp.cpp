/*
 * Builds the link button shown beside accuracy figures and the modal box that explains those
 * figures. The button's click calls ShowLuckExplanation with the same parent.
 */
#include "stats/windows/LuckHelp.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "stats/LuckExplanation.h"
#include "ui/ProgramLanguage.h"
#include "ui/Utf8Text.h"

namespace stellix {

QPushButton* NewLuckHelpLink(QWidget* parent, const char* objectName, bool compact) {
  const QString question = ui::Tr("这些数字是什么意思？");
  // In compact mode only the full-width question mark shows, and the question moves to the tooltip
  // so it can still be read.
  auto* link = new QPushButton(compact ? QStringLiteral("？") : question, parent);
  if (compact) link->setToolTip(question);
  link->setObjectName(QString::fromUtf8(objectName));
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral("color: #0000ee; text-decoration: underline; border: none; text-align: left;"));
  // The connection's context is the parent, so the connection ends when the parent is destroyed.
  QObject::connect(link, &QPushButton::clicked, parent, [parent] { ShowLuckExplanation(parent); });
  return link;
}

void ShowLuckExplanation(QWidget* parent) {
  const std::string_view text = LuckExplanationText();
  QMessageBox box(QMessageBox::NoIcon, ui::Tr("信息："), ui::ShownText(text), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("数字说明框"));
  box.exec();
}

}  // namespace stellix
