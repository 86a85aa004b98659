#pragma once
// What the screenshot tours share: letting the window thread run for a
// while, and saving a widget's picture with a line that names the file.

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <cstdio>

#include "ui/ProgramLanguage.h"

namespace stellix::test {

// Processes events for `ms` milliseconds (animations, sampled displays).
inline void Pause(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Saves the widget as a PNG and says "wrote PATH" (or "FAILED PATH").
inline bool Save(QWidget& widget, const QString& path) {
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.toUtf8().constData());
  return saved;
}

// STELLIX_LANGUAGE=zh_HK takes the pictures in Traditional Chinese; any
// other value or none, in Simplified Chinese.
inline void InstallTourLanguage() {
  if (qgetenv("STELLIX_LANGUAGE") == "zh_HK") ui::InstallLanguage(ui::Language::Traditional);
}

}  // namespace stellix::test
