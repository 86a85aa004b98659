/*
 * Binds a range box and an item combo for a statistics page. The combo is filled from
 * kStatItemKindNames and the box starts at the default range. changed fires whenever the combo's
 * index changes, and when an edited range reads as a number and differs from the last one.
 * accepted_ keeps the last range text that was accepted, and pages read that text, not the box.
 */
#include "stats/windows/StatPageInputs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

#include "stats/StatRange.h"
#include "ui/InfoMessage.h"
#include "ui/ProgramLanguage.h"
#include "ui/Utf8Text.h"

namespace stellix {

StatPageInputs::StatPageInputs(QLineEdit& rangeBox, QComboBox& itemBox, QWidget& page)
    : QObject(&page), rangeBox_(rangeBox), itemBox_(itemBox), page_(page), accepted_(kDefaultStatRangeText) {
  // Cleared first so that no designer items come before the kinds. Kind() maps each row to
  // kStatItemKindNames by position.
  itemBox_.clear();
  for (const StatItemKindNames& names : kStatItemKindNames) itemBox_.addItem(ui::Utf8Text(names.caption));
  rangeBox_.setText(QString::fromStdString(accepted_));
  connect(&itemBox_, &QComboBox::currentIndexChanged, this, &StatPageInputs::changed);
  connect(&rangeBox_, &QLineEdit::editingFinished, this, &StatPageInputs::OnRangeEdited);
}

StatItemKind StatPageInputs::Kind() const {
  const int index = itemBox_.currentIndex();
  // With no selection (index -1), the kind falls back to Special.
  return index < 0 ? StatItemKind::Special : kStatItemKindNames[static_cast<std::size_t>(index)].kind;
}

std::size_t StatPageInputs::RangeOf(const std::string& rangeText, std::size_t draws) {
  // A text that ReadStatRange refuses counts as all draws.
  return ReadStatRange(rangeText, draws).value_or(draws);
}

QString StatPageInputs::RefusedRangeMessage() { return ui::Tr("统计期数必须是整数（0为全部期数）"); }

void StatPageInputs::OnRangeEdited() {
  const std::string text = rangeBox_.text().toStdString();
  // An edit that ends without a change, such as focus leaving the box, emits nothing.
  if (text == accepted_) return;
  // Checked against the largest size, so only the form of the text is tested, not whether the
  // history holds that many draws.
  if (!ReadStatRange(text, std::numeric_limits<std::size_t>::max())) {
    // Put back first: the message box takes the focus, which ends the edit again.
    rangeBox_.setText(QString::fromStdString(accepted_));
    ui::ShowInfoMessage(&page_, RefusedRangeMessage());
    return;
  }
  accepted_ = text;
  emit changed();
}

void FillArea(QWidget& area, QWidget& content) {
  auto* layout = new QVBoxLayout(&area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(&content);
}

}  // namespace stellix
