/*
 * Loads the program icon from its bundled resource images and sets it as the application's window
 * icon.
 */
#include "ui/WindowIcon.h"

#include <QApplication>

namespace stellix::ui {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    // Each size is added at its own pixel size, e.g. 48 → ":/icons/stellix-48.png" at 48×48, so
    // QIcon can choose the closest image.
    icon.addFile(QStringLiteral(":/icons/stellix-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

void InstallWindowIcon() { QApplication::setWindowIcon(ProgramIcon()); }

}  // namespace stellix::ui
