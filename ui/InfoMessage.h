#pragma once
// The program's message box: a modal OK box titled "信息：" with one of the
// fixed texts. It returns when the user has closed it.

#include <QString>

#include "ui/ProgramLanguage.h"

class QWidget;

namespace stellix::ui {

// A function, not a constant: the title follows the language installed at start.
inline QString InfoTitle() { return Tr("信息："); }

void ShowInfoMessage(QWidget* parent, const QString& text);

}  // namespace stellix::ui
