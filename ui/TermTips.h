#pragma once
// Tooltips for the controls whose captions are the program's own terms
// (限连对, 验证期数, 保留期数 K, 样本外, 机会水平 ...): one table of the page, its
// controls and the text that explains them. The main window lays the table
// over its pages once they are built, and again over a page shown later.
//
// A control is named within its page, because control names repeat across
// windows (编辑框1 is the minimum accuracy on the search tab and formula 1
// in the plan manager). The texts are source texts of the translation
// context "TermTips".

#include <QString>

#include <vector>

class QWidget;

namespace stellix::ui {

struct TermTip {
  const char* page;                   // objectName of the page holding the controls
  std::vector<const char*> controls;  // objectNames of the controls within that page
  const char* text;                   // QT_TRANSLATE_NOOP("TermTips", ...)
};

// Every entry, page by page.
const std::vector<TermTip>& TermTips();

// The tooltip as a control shows it: the text in the program's language, as
// rich text so that a long explanation wraps instead of running off the screen.
QString TermTipText(const TermTip& tip);

// Gives every control of every entry whose page is `root` or lies under it
// its tooltip. A control the page does not hold is passed over (the test of
// the table finds every one in the main window).
void ApplyTermTips(QWidget& root);

}  // namespace stellix::ui
