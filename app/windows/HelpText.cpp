/*
 * Builds the guide's HTML from fixed paragraphs and one computed section. The contents list and
 * the numbered section headings share one table of anchors and titles. The worked-example section
 * takes the newest shown draw, or a built-in sample draw when there is none of the right shape.
 * For each example formula it substitutes that draw's numbers, evaluates the result and predicts
 * all five kinds with their default counts. The last section is the luck explanation text split
 * into paragraphs, and all plain text is HTML-escaped before it goes into markup.
 */
#include "app/windows/HelpText.h"

#include <QStringList>

#include "formula/FormulaEvaluator.h"
#include "formula/PredictFromDraw.h"
#include "stats/LuckExplanation.h"
#include "text/NumberText.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

namespace {

// The sample draw 01 02 03 04 05 06 07, its special number 07 as the grid
// writes it without attributes.
constexpr std::string_view kSampleDrawText = "01020304050607";

// The length is passed explicitly because the views here, such as two-character slices of a draw
// text, are not null-terminated.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Escaping keeps characters such as < and & in formulas and comparisons from being read as markup.
QString Paragraph(const QString& text) { return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()); }

QString List(const QStringList& items) {
  QString html = QStringLiteral("<ul>");
  for (const QString& item : items) html += QStringLiteral("<li>%1</li>").arg(item.toHtmlEscaped());
  return html + QStringLiteral("</ul>");
}

// A section heading with the anchor the contents list links to.
QString Heading(const char* anchor, const QString& title) {
  // The anchor is plain ASCII and is the same string the contents list links to as "#anchor".
  return QStringLiteral("<h3><a name=\"%1\"></a>%2</h3>").arg(QString::fromLatin1(anchor), title.toHtmlEscaped());
}

// The seven numbers of a draw text, two digits each.
QStringList DrawNumbers(std::string_view drawText) {
  // Takes two characters at a time and stops at seven numbers or when fewer than two characters
  // remain. "01020304050607" gives 01 … 07, while a 13-character text gives only six numbers.
  QStringList numbers;
  for (std::size_t at = 0; at + 2 <= drawText.size() && numbers.size() < 7; at += 2)
    numbers << FromUtf8(drawText.substr(at, 2));
  return numbers;
}

}  // namespace

// Only the newest row (the front) is used, and only when its draw text has exactly 14 characters,
// that is, seven two-digit numbers. Any other case falls back to the sample draw with an empty
// period, and Html checks that empty period to choose its "no draws read yet" wording.
ExampleDraw ExampleDrawOf(const DrawRows& draws) {
  if (!draws.empty()) {
    const DrawRecord& newest = draws.front();
    std::string drawText = newest.DrawText();
    if (drawText.size() == kSampleDrawText.size()) return {newest.period, std::move(drawText), newest.cells[6]};
  }
  // Offset 12 is the seventh number, so the sample's special cell is "07" with no attributes.
  return {std::string(), std::string(kSampleDrawText), std::string(kSampleDrawText.substr(12, 2))};
}

// Parses the kind's default reference-count text into a whole number, so the examples use those
// defaults.
int HelpText::ExampleCount(PredictKind kind) { return ReadWholeNumber(DefaultReferenceCountText(kind)); }

// An empty value is how the evaluator's result is passed in when the formula gives none (for
// example, a division by 0). The line then says the prediction rests only on the formula and the
// five-element numbers.
QString HelpText::ValueLine(const QString& withNumbers, const QString& value) {
  return value.isEmpty()
             ? tr("代入号码后：%1；这个公式没有值（如除以 0），预测只由公式和五行的号码决定。").arg(withNumbers)
             : tr("代入号码后：%1；公式的值：%2").arg(withNumbers, value);
}

QString HelpText::PredictionLine(PredictKind kind, int count, const QString& prediction) {
  QString name;
  switch (kind) {
    case PredictKind::Numbers:
      name = tr("特码");
      break;
    case PredictKind::Zodiac:
      name = tr("生肖");
      break;
    case PredictKind::Head:
      name = tr("头数");
      break;
    case PredictKind::Tail:
      name = tr("尾数");
      break;
    case PredictKind::Colour:
      name = tr("波色");
      break;
  }
  // The prediction is trimmed and passed through ShownText before it is inserted.
  return tr("%1（%2 个）：%3").arg(name).arg(count).arg(ui::ShownText(prediction.trimmed()));
}

QString HelpText::Html(const DrawRows& draws, const NumberAttributeTable& table) {
  const struct {
    const char* anchor;
    QString title;
  } sections[] = {
      {"kinds", tr("三种六合彩")},  {"grid", tr("开奖记录和颜色")},     {"zodiac", tr("生肖波色表和农历")},
      {"formula", tr("公式")},      {"predictions", tr("五种预测")},    {"examples", tr("两个算例")},
      {"search", tr("自定义搜索")}, {"plans", tr("方案和泄漏图")},      {"stats", tr("号码统计和走势图")},
      {"backtest", tr("回测")},     {"luck", tr("这些数字是什么意思")},
  };
  // Each call to heading() takes the next table entry and numbers it after the increment, so the
  // first heading is "1." and matches the <ol> numbering of the contents. This holds because
  // heading() is called exactly once per section, in table order: 11 calls for 11 entries.
  int next = 0;
  const auto heading = [&] {
    const auto& section = sections[next++];
    return Heading(section.anchor, QStringLiteral("%1. %2").arg(next).arg(section.title));
  };

  QString html = QStringLiteral("<h2>%1</h2>").arg(tr("说明").toHtmlEscaped());
  html += Paragraph(tr("在主窗口任何地方按 F1 都可以打开这份说明；鼠标停在带术语的控件上，会显示它的解释。"));
  html += QStringLiteral("<p><b>%1</b></p><ol>").arg(tr("目录").toHtmlEscaped());
  // Every section gets a contents link to its anchor, in the same order as the headings below.
  for (const auto& section : sections)
    html += QStringLiteral("<li><a href=\"#%1\">%2</a></li>")
                .arg(QString::fromLatin1(section.anchor), section.title.toHtmlEscaped());
  html += QStringLiteral("</ol>");

  html += heading();
  html +=
      Paragraph(tr("程序分析三种六合彩：香港六合彩、澳门六合彩和澳门新六合彩。每期开出六个平码（平1～平6）和一个特码，"
                   "都在 01～49 之间。程序的公式和预测都是对下一期特码的猜测。"));
  html += Paragraph(
      tr("在“开奖记录”页下方选择彩种，程序就读入这个彩种的开奖记录、方案和收藏的公式。开奖记录来自数据服务器；"
         "状态栏右端的“数据”按钮可以导入、导出开奖记录。"));

  html += heading();
  html +=
      Paragraph(tr("开奖记录表格每行一期，最新的在最上面：开奖期号、平1～平6 和特码。每个号码格子的底色是它的波色："
                   "红波是红色，蓝波是蓝色，绿波是绿色。"));
  html += Paragraph(tr("特码一格写着号码、五行和生肖，如“07 木狗”：五行和生肖按这一期所在农历年的生肖波色表查出。"));
  html +=
      Paragraph(tr("双击一行可以修改这一期的号码，修改会保存，以后每次读入都会套用；在一行上按右键，"
                   "这一行到下次读入之前不再显示，也不参加分析。"));

  html += heading();
  html +=
      Paragraph(tr("每个号码有固定的波色，还有随农历年份变化的五行和生肖。当年生肖的号码是 01、13、25、37、49，"
                   "前一个生肖是 02、14、26、38，依此往前类推。"));
  html +=
      Paragraph(tr("“生肖波色表”页按年份显示这张表。勾选“按农历选择波色图”时，一个年份的表按这一年里与今天同月同日的"
                   "那一天所在的农历年查，那天在春节之前就是上一个农历年的表；不勾选时是这一年春节以后的表。"
                   "也可以在农历日期框里选一个日期，点“查波色图”查那天所在农历年的表。"));
  html +=
      Paragraph(tr("公式的预测也要用生肖波色表：同一个公式在同一期开奖上，换了年份的表，预测的生肖和号码也会不同。"));

  html += heading();
  html +=
      Paragraph(tr("公式是一个算式。字母 A～G 代表一期开奖的七个号码：A～F 是平1～平6，G 是特码，每个都写成两位数"
                   "（7 写成 07）。公式里还有数字和运算符 +、-、*、/，也可以用 \\ 整除、% 求余、括号和比较。"
                   "字母大写小写都一样。"));
  html +=
      Paragraph(tr("字母和数字写在一起会连成一个数：在开奖 01 02 03 … 上，A3B 是 01302。所以搜索生成的"
                   " B180*02B58D80*6EBD5C 这样的公式，代入号码后就是几个很长的数相乘。算出的值最多保留 13 位有效数字，"
                   "很大的值写成 3.1e+022 这样的形式；除以 0 的公式没有值。"));
  html +=
      Paragraph(tr("公式的值并不是预测的号码。程序把值、代入号码后的公式和生肖波色表里五行的号码连成一串数字，"
                   "按每个数字第一次出现的先后排出十个数字的顺序，用这个顺序排好十二生肖的先后，再按预测的类别选出"
                   "号码、生肖、头、尾或波色。"));

  html += heading();
  html += Paragraph(tr("每个公式预测下一期特码的一种性质；每期给出的项目个数叫参考数："));
  html += List({tr("特码：给出几个号码（默认 20 个），下期特码在其中就算猜中。"),
                tr("生肖：给出几个生肖（默认 6 个），下期特码的生肖在其中就算猜中。"),
                tr("头数：特码的十位数字 0～4（27 的头是 2），给出几个头，最多 4 个。"),
                tr("尾数：特码的个位数字 0～9（27 的尾是 7），给出几个尾。"),
                tr("波色：特码的波色红、蓝或绿，给出几种，最多 3 种。")});
  html += Paragraph(tr("参考数越大越容易猜中，随便猜的机会也越大：20 个号码随便猜，也有 40.82% 的机会猜中。"));

  html += heading();
  // Both the prose and the computations below use this one draw, so the stated numbers match the
  // computed results.
  const ExampleDraw draw = ExampleDrawOf(draws);
  const QStringList numbers = DrawNumbers(draw.drawText);
  // The first six numbers are joined with spaces. The special number is shown as the grid's cell,
  // for example "07 木狗", and not as the bare two digits.
  const QString regular = numbers.mid(0, 6).join(QLatin1Char(' '));
  const QString special = ui::ShownText(draw.specialCell);
  const QString tableName = ui::ShownText(table.groupCaption);
  // An empty period means the sample draw is in use, so the text says no draws have been read
  // instead of naming a period.
  html +=
      Paragraph(draw.period.empty()
                    ? tr("还没有读入开奖记录，下面用示例开奖算：平1～平6 为 %1，特码 %2；生肖表用%3。")
                          .arg(regular, special, tableName)
                    : tr("下面两个算例是打开说明时程序当场算出的，用的是最新一期（第 %1 期）的开奖：平1～平6 为 %2，"
                         "特码 %3；生肖表用%4。字母 A～G 依次代表这七个号码，预测的是下一期。")
                          .arg(FromUtf8(draw.period), regular, special, tableName));
  int exampleNumber = 0;
  // For each example formula, the draw's digits are put in place of A–G. The substituted text is
  // evaluated on its own for the value line, and the five prediction lines come from the original
  // formula with the same draw and table.
  for (std::string_view formula : kExampleFormulas) {
    html += QStringLiteral("<h4>%1</h4>")
                .arg(tr("算例 %1：%2").arg(++exampleNumber).arg(FromUtf8(formula)).toHtmlEscaped());
    const std::string withNumbers = FormulaWithDrawNumbers(formula, draw.drawText);
    FormulaEvaluator evaluator;
    html += Paragraph(ValueLine(QString::fromStdString(withNumbers),
                                QString::fromStdString(evaluator.Evaluate(withNumbers))));
    QStringList lines;
    // Each kind uses its default count, so these lines show the same counts as the list in the
    // predictions section.
    for (PredictKind kind : kPredictKinds) {
      const int count = ExampleCount(kind);
      std::string prediction;
      PredictFromDraw(formula, draw.drawText, count, kind, table, prediction);
      lines << PredictionLine(kind, count, QString::fromStdString(prediction));
    }
    html += List(lines);
  }
  html += Paragraph(tr("命令行程序 stellix-cli 的 eval 和 predict 对同样的公式和开奖给出同样的结果。"));

  html += heading();
  html +=
      Paragraph(tr("“自定义搜索”页随机生成公式，在最新的开奖上逐期检验，把够好的公式列出来，连同它对下一期的预测"
                   "（下期参考）。搜索之前先选预测的类别和参考数。"));
  html +=
      Paragraph(tr("验证期数 P：用最新的 P 期开奖检验，每期把前一期的号码代入公式、预测后一期，共检验 P－2 期"
                   "（默认 20 期检验 18 期）。"));
  html +=
      Paragraph(tr("最低准确率：猜中的期数占检验期数的比例必须高于这个数，正好等于不算。限连对、限连错：勾选后，"
                   "公式还必须在检验的最后连续猜中（或连续猜错）至少这么多期；两者只能勾选一个，0 表示不限。"));
  html +=
      Paragraph(tr("列满 28 个公式时搜索自动停止。选中一个公式，下面显示它逐期的历史；“收藏当前公式”把它存进"
                   "“公式收藏管理”；在列表上按右键可以“回测此公式”。"));

  html += heading();
  html +=
      Paragraph(tr("方案是五个公式：20 码公式、5 肖公式、2 头公式、4 尾公式和 2 波公式，一起预测下一期特码的号码、"
                   "生肖、头、尾和波色。"));
  html +=
      Paragraph(tr("在“Stellix泄漏图”页的方案列表里选一个方案，程序在最新的 P 期上逐期验证（共 P－1 期）：表格里 √ 是"
                   "猜中，× 是没中，泄漏图显示方案对下一期的预测；点击表格的一行，泄漏图显示方案当期的预测。"
                   "双击方案列表进入方案管理，可以手动新增、修改和删除方案。"));
  html +=
      Paragraph(tr("“重新搜索方案”自动搜索方案：五个位置依次各找一个准确率高于“准确率 %”的公式，凑齐五个就是一个"
                   "方案；最多保存 10 个方案。"));

  html += heading();
  html +=
      Paragraph(tr("“号码统计”页统计最新若干期（统计期数，0 为全部）里每一项出现的次数和比例，与按号码个数应有的"
                   "理论比例相比，还有当前遗漏（最新连续多少期没出现）和最大遗漏；出现最多的几项标红（热），"
                   "最少的几项标蓝（冷）。"));
  html +=
      Paragraph(tr("统计项目有特码、平码、生肖、波色、五行、头、尾、单双和大小；除平码外都按特码统计。单双和大小里 "
                   "49 算“和”，25～48 为大，01～24 为小。"));
  html += Paragraph(
      tr("“走势图”页每行一期、每列一项，格子里是这一项的遗漏期数，出现的那一期画成一个球；最后四行是出现次数、"
         "平均遗漏、最大遗漏和最大连出。"));

  html += heading();
  html +=
      Paragraph(tr("“公式回测”在全部（或最新 N 期）开奖上像搜索一样逐期检验一个公式，给出准确率、机会水平、p 值和最长"
                   "连对、连错；图上是最近 W 期（滚动期数）的准确率和机会水平。"));
  html += Paragraph(
      tr("“搜索回测”检验搜索本身：把最新的开奖藏起来，只用之前的开奖搜索，再看列出的公式在藏起来的开奖上"
         "表现如何。保留期数 K 是每一折藏起来检验的期数；折数 F 是检验几次，第 f 折藏起最新的 K×f 期；"
         "每折公式 L 是每折列出几个公式；种子让随机生成的公式可以重复；每折候选上限是每折最多检验的公式个数。"));
  html +=
      Paragraph(tr("样本内是列出的公式在挑选它们的开奖上的准确率，样本外是它们在藏起来的开奖上的准确率；每折另取 L "
                   "个不经搜索的随机公式，在同样的开奖上作对照。"));

  html += heading();
  // The explanation the "这些数字是什么意思？" links open, paragraph by paragraph,
  // in the program's language.
  const QString luck = ui::ShownText(LuckExplanationText());
  for (const QString& paragraph : luck.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) html += Paragraph(paragraph);
  return html;
}

}  // namespace stellix
