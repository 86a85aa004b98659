#pragma once
// The Windows font faces the windows name (微软雅黑, 幼圆, 楷体, 隶书, 黑体)
// stay in the forms and the code as written; this is the one place that maps
// them to CJK faces installed here, through Qt's font substitution.

#include <QString>
#include <QStringList>

namespace stellix::ui {

// Registers a substitution for every Windows face the program names, to the
// installed faces that fit it best (Noto CJK on Debian). Call once, after
// the QApplication exists and before any window is built.
void InstallFontSubstitutions();

// The substitutions above, and the program's default font: 微软雅黑 at
// 12 pixels, the size the window layouts' places and sizes are made for.
void InstallProgramFonts();

// The installed faces a Windows face is shown with (empty when none fits).
QStringList SubstitutesFor(const QString& windowsFace);

}  // namespace stellix::ui
