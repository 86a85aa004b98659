/*
 * Holds a table of tooltip texts keyed by a page's objectName and its controls' objectNames, and
 * applies it to a widget tree. The texts are marked with QT_TRANSLATE_NOOP, so the translation
 * tools collect them while the table keeps the source strings; translation into the program's
 * language happens only when TermTipText builds a tooltip. ApplyTermTips walks every entry, finds
 * each page of that name at or under the root, and sets the same tooltip on each named control
 * found within that page, so it can be called again after later pages are built.
 */
#include "ui/TermTips.h"

#include <QCoreApplication>
#include <QWidget>

namespace stellix::ui {

namespace {

// Texts that stand on more than one page.
const char* const kFormulaTip = QT_TRANSLATE_NOOP(
    "TermTips",
    "公式：字母 A～G 代表一期开奖的平1～平6和特码（各写成两位数，如 07），用数字和 + - * / "
    "把它们连起来；字母和数字写在一起就连成一个数（A3B 在 01、02 上是 01302）。用一期的号码算出的预测，"
    "检验的是下一期的特码。按 F1 查看说明。");
// Shared by the range controls of the statistics and trend pages, so one source text and one
// translation serve both.
const char* const kRangeTip =
    QT_TRANSLATE_NOOP("TermTips", "统计期数：只统计最新的这么多期开奖；填 0 或大于已有的期数时统计全部开奖。");
// Shared by the item choosers of the statistics and trend pages in the same way as the range text.
const char* const kItemTip = QT_TRANSLATE_NOOP(
    "TermTips",
    "统计项目：特码、平码（六个平码一起数）、生肖、波色、五行、头（十位数字 0～4）、尾（个位数字 0～9）、"
    "单双、大小。除平码外都按特码统计；单双和大小里 49 算“和”，25～48 为大，01～24 为小。");

// Called only by TermTips to build the table once; each entry names a page and then every control
// that shows one text, so a label and the edit box beside it get the same tooltip.
std::vector<TermTip> MakeTermTips() {
  return {
      // The formula search (自定义搜索).
      {"SearchPage",
       {"搜特码单选框", "搜索特码量编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "搜特码：预测下期特码本身（01～49）。后面的数字是参考数：每期给出几个号码，下期特码在其中就算猜中。"
           "给得越多越容易中：20 个号码随便猜也有 40.82% 的机会。")},
      {"SearchPage",
       {"搜索生肖单选框", "搜索生肖量编辑框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "搜生肖：预测下期特码的生肖（鼠～猪，按生肖波色表）。后面的数字是参考数：每期给出几个生肖。")},
      {"SearchPage",
       {"搜特码头号单选框", "搜特码头号编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "搜特码头号：预测下期特码的头数，即十位数字 0～4（27 的头是 2）。后面的数字是参考数：每期给出几个头，"
           "最多 4 个。")},
      {"SearchPage",
       {"搜特码尾号单选框", "搜特码尾号编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "搜特码尾号：预测下期特码的尾数，即个位数字 0～9（27 的尾是 7）。后面的数字是参考数：每期给出几个尾。")},
      {"SearchPage",
       {"搜特码波色单选框", "搜特码波色编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "搜特码波色：预测下期特码的波色（红、蓝、绿，见生肖波色表）。后面的数字是参考数：每期给出几种波色，"
           "最多 3 种。")},
      {"SearchPage",
       {"准确率标签", "编辑框1"},
       QT_TRANSLATE_NOOP("TermTips",
                         "最低准确率（%）：公式在验证各期里猜中的比例必须高于这个数才会列出，正好等于不算。"
                         "这个准确率是在挑选公式的同一批开奖上算出来的，所以偏高。")},
      {"SearchPage",
       {"验证期数标签", "开奖期数编辑框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "验证期数 P：用最新的 P 期开奖验证公式：每期把前一期的号码代入公式，预测后一期，共验证 P－2 期"
                         "（默认 20 期验证 18 期）。大于已有的期数时自动改为已有的期数。")},
      {"SearchPage",
       {"限连对选择框1", "限连对编辑框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "限连对：勾选后只列出最后连续猜中（连对）至少这么多期的公式，即验证的最后这几期都猜中了。"
                         "0 表示不限。与限连错只能勾选一个。")},
      {"SearchPage",
       {"限连错选择框2", "限连错编辑框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "限连错：勾选后只列出最后连续猜错（连错）至少这么多期的公式，即验证的最后这几期都没猜中。"
                         "0 表示不限。与限连对只能勾选一个。")},
      {"SearchPage",
       {"开始搜索公式按钮"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "随机生成公式，逐个在验证期数上检验，列出准确率高于最低准确率（并满足勾选的连对、连错限制）的公式；"
           "列满 28 个自动停止，也可以随时点击停止。")},
      {"SearchPage",
       {"找公式列表框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "准确率：验证各期里猜中的比例。下期参考：公式用最新一期算出的、对下一期的预测。"
                         "连对、连错：验证的最后连续猜中、猜错的期数。选中一行，下面显示它逐期的历史。")},
      {"SearchPage", {"公式编辑框"}, kFormulaTip},

      // The plans and the chart (Stellix泄漏图).
      {"ChartPage",
       {"标签15", "方案期编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "验证期数 P：方案的五个公式在最新的开奖上逐期验证，共 P－1 期；方案搜索也按这个期数给候选公式打分。")},
      {"ChartPage",
       {"标签11", "找方案准确率"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "方案搜索的最低准确率（%）：候选公式在验证期内的准确率必须高于这个数才放进方案，正好等于不算。")},
      {"ChartPage",
       {"重新搜索方案"},
       QT_TRANSLATE_NOOP("TermTips",
                         "自动搜索方案：依次为 20 码、5 肖、2 头、4 尾、2 波五个位置各找一个准确率够高的公式，"
                         "凑齐五个就是一个新方案；方案列表满 10 个时停止。")},
      {"ChartPage", {"准确标签1"}, QT_TRANSLATE_NOOP("TermTips", "方案搜索正在检验的候选公式的准确率（%）。")},
      {"ChartPage",
       {"验证高级表格"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "每行一期：√ 表示方案的这个公式猜中，× 表示没中（号、肖、头、尾、波）；第一行是对下一期的预测。"
           "点击一行，泄漏图显示方案当期给出的预测。")},

      // The statistics (号码统计) and the trend grid (走势图).
      {"号码统计页", {"统计期数标签", "统计期数编辑框"}, kRangeTip},
      {"号码统计页", {"统计项目标签", "统计项目组合框"}, kItemTip},
      {"号码统计页",
       {"号码统计表格"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "出现次数：统计期数内出现几次。出现率%：占统计期数的比例。理论%：按 49 个号码里属于这一项的个数"
           "应有的比例。当前遗漏：最新连续多少期没出现。最大遗漏：统计期数内最长多少期没出现。"
           "冷热：出现最多的 5 项为热，最少的 5 项为冷。")},
      {"走势图页", {"走势期数标签", "走势期数编辑框"}, kRangeTip},
      {"走势图页", {"走势项目标签", "走势项目组合框"}, kItemTip},
      {"走势图页",
       {"走势图表格"},
       QT_TRANSLATE_NOOP("TermTips",
                         "每行一期（最旧的在上），每列一项：格子里的数是这一项到这一期为止连续没出现的期数（遗漏），"
                         "出现的那一期为 0。最后四行是出现次数、平均遗漏、最大遗漏和最大连出。")},

      // The back-tests (回测).
      {"回测页", {"回测公式标签", "回测公式编辑框"}, kFormulaTip},
      {"回测页",
       {"回测类别标签", "回测类别组合框", "回测参考数标签", "回测参考数编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "类别和参考数：回测哪一种预测（特码、生肖、头、尾、波色），每期给出几个；参考数默认取自定义搜索页的设置。")},
      {"回测页",
       {"回测范围标签", "回测范围编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "最新期数 N：只回测最新的 N 期开奖（验证其中的 N－2 期，与验证期数相同）；留空回测全部开奖记录。")},
      {"回测页",
       {"回测滚动期数标签", "回测滚动期数编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips", "滚动期数 W：图中每一点是到这一期为止最近 W 期的准确率和机会水平，看公式是否一直好于随便猜。")},
      {"回测页",
       {"公式回测结果标签", "公式回测图"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "机会水平：闭着眼随便猜、每期猜同样多的号码时平均能猜中的比例；只有明显高于机会水平的准确率才值得注意。"
           "p 值：纯靠运气、按同样的机会水平猜，至少猜中这么多期的概率；接近 1 说明毫无特别，"
           "小于 0.01 说明单靠运气很少见。")},
      {"回测页",
       {"公式回测表格"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "每期一行：预测是用前一期开奖算出的，开奖是这一期的实际结果；覆盖是预测包含 49 个号码中的几个，"
           "这一期的机会水平就是覆盖 ÷ 49。")},
      {"回测页",
       {"回测保留期数标签", "回测保留期数编辑框"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "保留期数 K：每一折藏起来检验的开奖期数。搜索只看藏起来之前的开奖，列出的公式再在这 K 期上检验："
           "这就是样本外，公式挑选时从没见过这些开奖。")},
      {"回测页",
       {"回测折数标签", "回测折数编辑框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "折数 F：做几次这样的检验。第 f 折藏起最新的 K×f 期，在其中最旧的 K 期上检验，"
                         "所以每一折检验的是不同的开奖。")},
      {"回测页",
       {"每折公式数标签", "每折公式数编辑框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "每折公式 L：每一折的搜索列出这么多个公式就停止（自定义搜索页列满 28 个停止）；"
                         "另取同样多个不经搜索的随机公式作对照。")},
      {"回测页",
       {"回测种子标签", "回测种子编辑框"},
       QT_TRANSLATE_NOOP("TermTips",
                         "种子：随机生成公式的起点。同一个种子每次生成同样的公式、得到同样的结果，可以重复检验；"
                         "换一个种子就换一批公式。")},
      {"回测页",
       {"每折候选上限标签", "每折候选上限编辑框"},
       QT_TRANSLATE_NOOP("TermTips", "每折候选上限：每一折最多检验这么多个候选公式，列不满 L 个公式也在这里停止。")},
      {"回测页",
       {"折列表", "搜索回测图"},
       QT_TRANSLATE_NOOP(
           "TermTips",
           "样本内：列出的公式在挑选它们的开奖上的平均准确率，总是偏高。样本外：它们在藏起来的 K 期上的准确率。"
           "机会水平：随便猜的准确率。对、错：样本外猜中、猜错的期数。随机公式：同样多个随机公式在同样的开奖上的"
           "准确率。列出减随机：两者之差（百分点）。")},
      {"回测页",
       {"搜索回测结果标签"},
       QT_TRANSLATE_NOOP("TermTips",
                         "把样本外准确率与机会水平和随机公式相比。p 值是单靠运气得到至少这样结果的概率：小于 0.05 "
                         "才说明列出的公式比随机公式好，否则列出的公式只是运气。")},
  };
}

// The pages of that name: the root itself and every widget under it.
QList<QWidget*> PagesNamed(QWidget& root, const QString& name) {
  // findChildren searches the whole subtree by objectName but never includes the root itself, so
  // several widgets of the same name under the root each count as a page.
  QList<QWidget*> pages = root.findChildren<QWidget*>(name);
  // Put in front so a root that is itself the page, such as a page passed alone when it is shown
  // later, is covered too.
  if (root.objectName() == name) pages.prepend(&root);
  return pages;
}

}  // namespace

const std::vector<TermTip>& TermTips() {
  // A function-local static builds the table on the first call only, and the returned reference
  // stays valid for the rest of the run.
  static const std::vector<TermTip> tips = MakeTermTips();
  return tips;
}

QString TermTipText(const TermTip& tip) {
  // The lookup in the TermTips context happens at each call, so it follows whichever translator is
  // installed; escaping keeps characters such as < and & as plain text, and the <p> wrapper makes
  // Qt treat the tooltip as rich text, which wraps.
  return QStringLiteral("<p>%1</p>").arg(QCoreApplication::translate("TermTips", tip.text).toHtmlEscaped());
}

// Setting a tooltip again replaces the old one with the same text, so applying the table to a tree
// twice leaves it as after the first time.
void ApplyTermTips(QWidget& root) {
  for (const TermTip& tip : TermTips()) {
    // An entry whose page is not at or under the root matches nothing here, so the whole table can
    // be applied to any subtree.
    for (QWidget* page : PagesNamed(root, QString::fromUtf8(tip.page))) {
      const QString text = TermTipText(tip);
      for (const char* name : tip.controls) {
        // findChild also searches the page's whole subtree, so nested controls are found; when
        // several share the name only one of them receives the tooltip, and a missing control is
        // passed over.
        if (auto* control = page->findChild<QWidget*>(QString::fromUtf8(name))) control->setToolTip(text);
      }
    }
  }
}

}  // namespace stellix::ui
