#pragma once
// The project's own web site, download site and support contact, in one
// place: the about page's link, the welcome window's link and the fixed note
// of the formula search's display box all read them from here. The
// addresses are of the reserved example domain; the support contact is the
// project's QQ support number (the core's, which the failure text names).

#include <QString>

#include "app/Notice.h"
#include "ui/ProgramLanguage.h"
#include "ui/Utf8Text.h"

namespace stellix::ui {

// The project's web site (超级链接框1 on the about page).
inline QString WebSiteName() { return Tr("Stellix官网"); }
inline const QString kWebSiteAddress = QStringLiteral("https://stellix.example.org/");
// Where new versions are downloaded (the welcome window's link and the note).
inline const QString kDownloadSite = QStringLiteral("https://stellix.example.org/download");
// The support contact: the one the core's failure text names.
inline const QString kSupportContact = ui::Utf8Text(stellix::kSupportContact);

// The about page link's caption: "软件网站：" + the site's name.
inline QString WebSiteCaption() { return Tr("软件网站：") + WebSiteName(); }

// The fixed note the display box holds at start: "软件说明：" and two points,
// separated by blank lines (CR LF CR LF).
inline QString FixedNote() {
  return Tr("软件说明：\r\n\r\n一、本软件完全免费、绿色安全，如被杀毒软件误报，请将本软件加入杀毒软件的信任列表。"
            "下载网站：") +
         kDownloadSite + ui::Tr("，技术支持：") + kSupportContact +
         ui::Tr("。\r\n\r\n二、因开奖源获取方式不一致，如果开奖号不正确，请双击要修改要开奖期进行手动修改。");
}

}  // namespace stellix::ui
