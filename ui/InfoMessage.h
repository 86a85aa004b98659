#pragma once
// The program's message box: a modal OK box titled "信息：" with one of the
// fixed texts. It returns when the user has closed it.

#include <QString>

class QWidget;

namespace stellix::ui {

inline const QString kInfoTitle = QStringLiteral("信息：");

void ShowInfoMessage(QWidget* parent, const QString& text);

}  // namespace stellix::ui
