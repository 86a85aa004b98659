/*
 * Builds a label and a combo of the two languages, starting on the installed one. Each choice the
 * user makes is stored through ChooseLanguage, and the player is told when storing fails or when
 * the change waits for the next start.
 */
#include "ui/LanguageChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/InfoMessage.h"
#include "ui/ProgramLanguage.h"

namespace stellix::ui {

LanguageChoice::LanguageChoice(QWidget* parent) : QWidget(parent), combo_(new QComboBox(this)) {
  setObjectName(QStringLiteral("语言选择"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(Tr("语言："), this);
  label->setObjectName(QStringLiteral("语言标签"));
  combo_->setObjectName(QStringLiteral("语言组合框"));
  // Each language is named in its own script, whatever the program speaks.
  combo_->addItem(QString::fromUtf8("简体中文"), static_cast<int>(Language::Simplified));
  combo_->addItem(QString::fromUtf8("繁體中文（香港）"), static_cast<int>(Language::Traditional));
  // The item order fixes the indexes: 1 is Traditional and 0 is Simplified.
  combo_->setCurrentIndex(InstalledLanguage() == Language::Traditional ? 1 : 0);
  layout->addWidget(label);
  layout->addWidget(combo_);
  layout->addStretch();
  // activated fires only on a user's choice, so setting the current index above stores nothing.
  connect(combo_, &QComboBox::activated, this, &LanguageChoice::Choose);
}

void LanguageChoice::Choose(int item) {
  const auto language = static_cast<Language>(combo_->itemData(item).toInt());
  if (!ChooseLanguage(language)) {
    ShowInfoMessage(this, Tr("语言没有保存：数据文件夹无法写入。"));
    return;
  }
  if (language != InstalledLanguage()) ShowInfoMessage(this, Tr("语言将在下次启动时生效。"));
}

}  // namespace stellix::ui
