#pragma once
// The page "关于软件": the program's title and version, the link to the
// project's web site, the button 说明 that asks for the guide, and the
// sponsor panel with its browser box.

#include <QWidget>

#include <memory>

namespace Ui {
class AboutPage;
}

namespace stellix {

namespace ui {
class SponsorPanel;
}

class AboutPage : public QWidget {
  Q_OBJECT
 public:
  explicit AboutPage(QWidget* parent);
  ~AboutPage() override;

  // The version label's caption, which the notice's version is compared with.
  QString VersionCaption() const;
  ui::SponsorPanel& sponsor() { return *sponsor_; }

 signals:
  // The button 说明 was clicked.
  void helpRequested();

 private:
  std::unique_ptr<Ui::AboutPage> ui_;
  ui::SponsorPanel* sponsor_;
};

}  // namespace stellix
