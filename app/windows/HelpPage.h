#pragma once
// The window 说明 (objectName 说明页): the guide of HelpText in a text browser
// with its contents list at the top. The main window opens it with F1 and
// from the about page's button 说明; each opening builds the text again, so
// the worked examples follow the newest draw shown.

#include <QWidget>

class QTextBrowser;

namespace stellix {

class DrawHistory;

class HelpPage : public QWidget {
  Q_OBJECT
 public:
  // A window of its own over `parent`.
  HelpPage(const DrawHistory& history, QWidget* parent);

  // Builds the guide from the newest draw and shows the window in front,
  // at its top.
  void ShowGuide();

  QTextBrowser& browser() { return *browser_; }

 private:
  const DrawHistory& history_;
  QTextBrowser* browser_;
};

}  // namespace stellix
