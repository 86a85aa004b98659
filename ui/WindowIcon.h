#pragma once
// The program's icon (packaging/icons, drawn for Stellix), built into the
// executable as resources, and its use as the icon of every window.

#include <QIcon>

namespace stellix::ui {

// The icon in every size it is drawn in (16 to 256 pixels).
QIcon ProgramIcon();

// Sets the icon as the application's, which every window without an icon of
// its own shows. Call once the QApplication exists.
void InstallWindowIcon();

}  // namespace stellix::ui
