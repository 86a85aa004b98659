#include "app/windows/AboutPage.h"

#include <QLabel>
#include <QPushButton>

#include "app/Notice.h"
#include "domain/ProgramVersion.h"
#include "ui/LanguageChoice.h"
#include "ui/ProgramLanguage.h"
#include "ui/ProjectContacts.h"
#include "ui/SponsorPanel.h"
#include "ui/Utf8Text.h"
#include "ui_AboutPage.h"

namespace stellix {

AboutPage::AboutPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::AboutPage>()) {
  ui_->setupUi(this);
  ui_->版本号标签->setText(ui::ShownText(kVersionCaption));
  // The link opens the project's site in the desktop's browser.
  ui_->超级链接框1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(ui::kWebSiteAddress, ui::WebSiteCaption()));
  ui_->超级链接框1->setToolTip(ui::kWebSiteAddress);
  sponsor_ = new ui::SponsorPanel(ui_->超文本浏览框1, this);
  connect(ui_->说明按钮, &QPushButton::clicked, this, &AboutPage::helpRequested);
  // The program's release (the package's version), under the version label,
  // which keeps the caption the notice is compared with.
  auto* release = new QLabel(QStringLiteral("Stellix %1").arg(QString::fromUtf8(kProgramVersion.data())), this);
  release->setObjectName(QStringLiteral("程序版本标签"));
  release->setGeometry(248, 104, 144, 24);
  // 语言: the language from the next start, kept in the data folder.
  auto* language = new ui::LanguageChoice(this);
  language->setGeometry(232, 4, 160, 26);
}

AboutPage::~AboutPage() = default;

// The caption itself, not the label: the label shows it in the program's
// language, the notice is compared with the caption as the server writes it.
QString AboutPage::VersionCaption() const { return ui::Utf8Text(kVersionCaption); }

}  // namespace stellix
