#pragma once
// The "这些数字是什么意思？" link shown beside accuracies: a flat, underlined
// button that opens LuckExplanationText in a box of its own.

class QPushButton;
class QWidget;

namespace stellix {

// A link button, child of `parent`, named `objectName`; a click opens the
// explanation. `compact` shows "？" alone (for a crowded row), with the
// question as its tooltip.
QPushButton* NewLuckHelpLink(QWidget* parent, const char* objectName, bool compact = false);

// Opens the explanation (modal, "信息：").
void ShowLuckExplanation(QWidget* parent);

}  // namespace stellix
