#include "app/windows/AboutPage.h"

#include "app/Notice.h"
#include "ui/ProjectContacts.h"
#include "ui/SponsorPanel.h"
#include "ui_AboutPage.h"

namespace stellix {

AboutPage::AboutPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::AboutPage>()) {
  ui_->setupUi(this);
  ui_->版本号标签->setText(QString::fromUtf8(kVersionCaption.data(), static_cast<qsizetype>(kVersionCaption.size())));
  // The link opens the project's site in the desktop's browser.
  ui_->超级链接框1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(ui::kWebSiteAddress, ui::WebSiteCaption()));
  ui_->超级链接框1->setToolTip(ui::kWebSiteAddress);
  sponsor_ = new ui::SponsorPanel(ui_->超文本浏览框1, this);
}

AboutPage::~AboutPage() = default;

QString AboutPage::VersionCaption() const { return ui_->版本号标签->text(); }

}  // namespace stellix
