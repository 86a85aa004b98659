#pragma once
// The player's choice of language: "语言" and a combo of 简体中文 and
// 繁體中文（香港）, each named in its own script. A choice is stored in the
// data folder (ui/ProgramLanguage) and applies from the next start, which the
// program says; the windows are not rebuilt under the player's hands.

#include <QWidget>

class QComboBox;

namespace stellix::ui {

class LanguageChoice : public QWidget {
  Q_OBJECT
 public:
  explicit LanguageChoice(QWidget* parent = nullptr);

 private:
  void Choose(int item);

  QComboBox* combo_;
};

}  // namespace stellix::ui
