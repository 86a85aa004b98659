#include "ui/FontFaces.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <array>
#include <utility>

namespace stellix::ui {

namespace {

// Each Windows face with the installed faces that look most like it, best
// first. 楷体 and 隶书 are brush faces: a serif CJK face is nearer to them
// than a sans one when no brush face is installed.
const std::array<std::pair<const char*, QStringList>, 5>& Preferences() {
  static const std::array<std::pair<const char*, QStringList>, 5> preferences = {{
      {"微软雅黑", {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"}},
      {"黑体", {"Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Droid Sans Fallback"}},
      {"幼圆", {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"}},
      {"楷体", {"AR PL UKai CN", "AR PL KaitiM GB", "Noto Serif CJK SC", "Noto Sans CJK SC"}},
      {"隶书", {"AR PL UKai CN", "Noto Serif CJK SC", "Noto Sans CJK SC"}},
  }};
  return preferences;
}

}  // namespace

QStringList SubstitutesFor(const QString& windowsFace) {
  const QStringList installed = QFontDatabase::families();
  QStringList faces;
  for (const auto& [face, candidates] : Preferences()) {
    if (windowsFace != QString::fromUtf8(face)) continue;
    for (const QString& candidate : candidates) {
      if (installed.contains(candidate, Qt::CaseInsensitive)) faces << candidate;
    }
  }
  return faces;
}

void InstallFontSubstitutions() {
  for (const auto& [face, candidates] : Preferences()) {
    const QString windowsFace = QString::fromUtf8(face);
    const QStringList faces = SubstitutesFor(windowsFace);
    if (!faces.isEmpty()) QFont::insertSubstitutions(windowsFace, faces);
  }
}

void InstallProgramFonts() {
  InstallFontSubstitutions();
  QFont font(QStringLiteral("微软雅黑"));
  font.setPixelSize(12);
  QApplication::setFont(font);
}

}  // namespace stellix::ui
