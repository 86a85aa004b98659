// The chart page: selecting a plan fills the verification grid and the
// chart as stellix-cli verify-plan computes them, the prediction row's
// period label counts on, and a click on a verified row charts that row.
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "PlanPageFixture.h"
#include "search/ChanceTally.h"
#include "support/CliRun.h"

using stellix::test::PlanPage;

namespace {

// Formulas of the generator's shape, one per field.
const std::string kPlan = "|A3B*2-C|12+8B|5C+342B+9GG6+E7|94+F5E7+C8BF+0G|B73E*036E";

// Turns CR LF into LF, so that multi-line chart text from the CLI's JSON compares equal to a
// label's text, which the checks below expect to break lines with a bare "\n".
QString WithLineBreaks(QString text) { return text.replace("\r\n", "\n"); }

// Gives an upper-case "#RRGGBB" for a colour. For an invalid QVariant (a role the model leaves
// unset) it gives an empty string, which matches a JSON colour field that is empty or absent.
QString ColourName(const QVariant& colour) {
  return colour.isValid() ? colour.value<QColor>().name(QColor::HexRgb).toUpper() : QString();
}

// QString::right returns the whole text when it is shorter than three characters; otherwise
// "2024072" gives "072".
QString LastThree(const QString& text) { return text.right(3); }

}  // namespace

class ChartPageTest : public QObject {
  Q_OBJECT
 private slots:
  // Plan 1 is kPlan, plan 0 is a plain formula. The period box is clamped to the draw count, so
  // the page verifies over the plan period box's own "20", the same count the CLI is run with.
  void selectingAPlanShowsWhatTheCliComputes() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans({"|A|B|C|D|E", kPlan});
    // A period box asking for more periods than the draws is clamped to them.
    fixture.core().searchSettings->SetPeriodCount("99999");
    // Both spies exist before the click, so they record the rewrite and the status line that the
    // selection itself emits.
    QSignalSpy rewritten(&fixture.page(), &stellix::ChartPage::searchPeriodBoxRewritten);
    QSignalSpy status(&fixture.page(), &stellix::ChartPage::statusChanged);

    fixture.ClickPlan(1);

    QCOMPARE(fixture.Find<QLineEdit>("公式编辑框1")->text(), QString::fromStdString(kPlan));
    QCOMPARE(QString::fromStdString(fixture.core().searchSettings->Values().periodCountText),
             QString::number(fixture.core().history.RowCount()));
    // The rewrite is emitted once, and its argument is the clamped text, not "99999".
    QCOMPARE(rewritten.size(), 1);
    QCOMPARE(rewritten.at(0).at(0).toString(), QString::number(fixture.core().history.RowCount()));

    // "--periods 20" is the plan period box's starting value, the "20" that
    // periodBoxesReachTheCore turns into "200".
    const stellix::test::CliResult cli = stellix::test::RunCli({"verify-plan", "--draws", stellix::test::RealDrawFile(),
                                                                "--plan", kPlan, "--periods", "20"});
    QCOMPARE(cli.status, 0);
    const QJsonObject expected = QJsonDocument::fromJson(QByteArray::fromStdString(cli.out)).object();
    const QJsonArray rows = expected["rows"].toArray();
    QCOMPARE(rows.size(), 20);  // the prediction row and 19 verified periods

    // The status line: the plan's accuracy beside its chance level and p-value.
    QTRY_VERIFY(!status.isEmpty());
    const QString shown = status.last().at(0).toString();
    // The expected figures are built from the CLI's JSON with the same ChancePercentText and
    // ShortPValueText formatting. The status must contain them and also equal the CLI's status
    // string whole.
    const QString figures =
        QStringLiteral("对 %1 期，错 %2 期，准确率 %3%（机会水平 %4，p %5）")
            .arg(expected["hits"].toInt())
            .arg(expected["misses"].toInt())
            .arg(expected["accuracy"].toString())
            .arg(QString::fromStdString(stellix::ChancePercentText(expected["chance"].toString().toDouble())))
            .arg(QString::fromStdString(stellix::ShortPValueText(expected["p_value"].toString().toDouble())));
    QVERIFY2(shown.contains(figures), qPrintable(shown + " / " + figures));
    QCOMPARE(shown, expected["status"].toString());
    // The link under the grid explains these figures.
    auto ok = stellix::test::ModalCatcher::ClickOk();
    // The catcher armed just above answers the box this link opens with OK. Exactly one box must
    // appear, and its text must begin with the accuracy explanation.
    QTest::mouseClick(fixture.Find<QPushButton>("方案数字说明链接"), Qt::LeftButton);
    QCOMPARE(ok.seen(), 1);
    QVERIFY(ok.text().startsWith(QStringLiteral("准确率：")));

    QTableView* grid = fixture.Grid();
    QVERIFY(grid->isVisible());
    QAbstractItemModel* model = grid->model();
    QCOMPARE(model->rowCount(), rows.size());
    // Every row is checked over all 8 columns, including the hidden column 7. Text, foreground and
    // background all come from the CLI's cells; a cell with no colour role compares as an empty
    // string.
    for (int r = 0; r < rows.size(); ++r) {
      const QJsonArray cells = rows[r].toObject()["cells"].toArray();
      for (int c = 0; c < 8; ++c) {
        const QJsonObject cell = cells[c].toObject();
        const QModelIndex index = model->index(r, c);
        QCOMPARE(index.data().toString(), cell["text"].toString());
        QCOMPARE(ColourName(index.data(Qt::ForegroundRole)), cell["colour"].toString());
        QCOMPARE(ColourName(index.data(Qt::BackgroundRole)), cell["background"].toString());
      }
    }
    // The marks are coloured: "√" blue, "×" red.
    for (int r = 1; r < rows.size(); ++r)
      for (int c = 2; c <= 6; ++c) {
        // This loop starts at row 1 because row 0 is the prediction row, which has no marks yet.
        // Columns 2 to 6 (号, 肖, 头, 尾, 波) hold marks, and any text other than "√" must be red.
        const QModelIndex index = model->index(r, c);
        QCOMPARE(ColourName(index.data(Qt::ForegroundRole)), index.data().toString() == "√" ? "#0000FF" : "#FF0000");
      }

    // The chart's transparent labels show the prediction row of the CLI's "chart" object; the two
    // text blocks have their line breaks normalised first.
    const QJsonObject chart = expected["chart"].toObject();
    QCOMPARE(fixture.LabelText("期号透明标签"), chart["period_label"].toString());
    QCOMPARE(fixture.LabelText("特码号透明标签"), chart["special"].toString());
    QCOMPARE(fixture.LabelText("两头透明标签"), WithLineBreaks(chart["heads_and_tails"].toString()));
    QVERIFY(fixture.LabelText("两头透明标签").contains('\n'));
    const QJsonArray zodiacs = chart["zodiacs"].toArray();
    QCOMPARE(fixture.LabelText("肖1透明标签"), zodiacs[0].toString());
    QCOMPARE(fixture.LabelText("肖2透明标签"), zodiacs[1].toString());
    QCOMPARE(fixture.LabelText("肖3透明标签"), zodiacs[2].toString());
    const QJsonArray waves = chart["waves"].toArray();
    const char* waveLabels[] = {"波1透明标签", "波2透明标签"};
    for (int i = 0; i < 2; ++i) {
      // The wave labels carry their colour in the palette's WindowText rather than in a model
      // role, so the colour is read from there.
      QLabel* label = fixture.Find<QLabel>(waveLabels[i]);
      QCOMPARE(label->text(), waves[i].toObject()["text"].toString());
      QCOMPARE(label->palette().color(QPalette::WindowText).name().toUpper(), waves[i].toObject()["colour"].toString());
    }
    QCOMPARE(fixture.LabelText("开奖号透明标签"), WithLineBreaks(chart["draw"].toString()));
  }

  void listAndGridLayout() {
    PlanPage fixture;
    QTreeView* list = fixture.PlanList();
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("方案列表"));
    QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QString("【双击进入方案管理】"));
    QCOMPARE(list->columnWidth(0), 60);
    QCOMPARE(list->columnWidth(1), 180);
    QTableView* grid = fixture.Grid();
    const QStringList headers = {"开奖期号", "特码", "号", "肖", "头", "尾", "波", "算出号"};
    for (int c = 0; c < headers.size(); ++c)
      QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    QCOMPARE(grid->columnWidth(0), 60);
    QCOMPARE(grid->columnWidth(1), 46);
    // Column 7 (算出号) stays hidden; it holds the row's predictions that
    // clickingAVerifiedRowChartsIt reads back.
    QVERIFY(grid->isColumnHidden(7));
    // 标签10 lies under the grid: seen only while the grid is hidden.
    QLabel* busy = fixture.Find<QLabel>("标签10");
    QCOMPARE(busy->text(), QString("方案验证中......"));
    // 标签10 lies inside the grid's rectangle and comes earlier among its parent's children, so the
    // grid paints over it whenever the grid is visible.
    QVERIFY(grid->geometry().contains(busy->geometry()));
    QVERIFY(busy->parentWidget()->children().indexOf(busy) < busy->parentWidget()->children().indexOf(grid));
  }

  void theCandidateRowDoesNotOverlap() {
    // The row 当前方案： | the plan's formula | the candidate's accuracy: each
    // control beside the next, each figure the plan search writes whole
    // inside its label.
    PlanPage fixture;
    auto* caption = fixture.Find<QLabel>("标签16");
    auto* formula = fixture.Find<QLineEdit>("公式编辑框1");
    auto* accuracy = fixture.Find<QLabel>("准确标签1");
    QVERIFY(!caption->geometry().intersects(formula->geometry()));
    QVERIFY2(!formula->geometry().intersects(accuracy->geometry()),
             qPrintable(QStringLiteral("%1 / %2").arg(formula->geometry().right()).arg(accuracy->geometry().left())));
    QVERIFY(caption->sizeHint().width() <= caption->width());
    // These sample accuracy figures must each fit the label's width without being cut.
    for (const QString& figure : {QStringLiteral("42.11"), QStringLiteral("100"), QStringLiteral("73.68")}) {
      accuracy->setText(figure);
      QVERIFY2(accuracy->sizeHint().width() <= accuracy->width(), qPrintable(figure));
    }
    QVERIFY(accuracy->parentWidget()->rect().contains(accuracy->geometry()));
  }

  // The expected label is the newest period's last three digits plus one, padded to three digits.
  // So 2024009 gives "010", and 2024999 gives "1000" rather than starting again at "001".
  void predictionPeriodLabel_data() {
    QTest::addColumn<qlonglong>("newest");
    QTest::addColumn<QString>("label");
    QTest::newRow("071") << 2024071LL << "第 072 期";
    QTest::newRow("099") << 2024099LL << "第 100 期";
    QTest::newRow("009") << 2024009LL << "第 010 期";
    QTest::newRow("999") << 2024999LL << "第 1000 期";
  }
  void predictionPeriodLabel() {
    QFETCH(qlonglong, newest);
    QFETCH(QString, label);
    PlanPage fixture;
    // Thirty draws are more than the 26 with which fewerThan27DrawsVerifyNothing verifies nothing,
    // so a prediction row exists.
    fixture.LoadDrawRun(30, newest);
    fixture.LoadPlans({kPlan});
    fixture.ClickPlan(0);
    QCOMPARE(fixture.LabelText("期号透明标签"), label);
  }

  void clickingAVerifiedRowChartsIt() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans({kPlan});
    fixture.ClickPlan(0);
    const QString predictionSpecial = fixture.LabelText("特码号透明标签");

    // The clicked row is read as model row gridRow - 1, so 5 addresses model row 4.
    const int gridRow = 5;
    fixture.ClickGridRow(gridRow);

    QAbstractItemModel* model = fixture.Grid()->model();
    const QString shownPeriod = model->index(gridRow - 1, 0).data().toString();
    // The chart's period label takes only the last three characters of the row's period in column
    // 0.
    QCOMPARE(fixture.LabelText("期号透明标签"), "第 " + LastThree(shownPeriod) + " 期");
    // The row's predictions, from its hidden column.
    const QStringList predictions = model->index(gridRow - 1, 7).data().toString().split('|');
    // Column 7 splits on '|' into six fields. Field 1 is the special number, and fields 3 and 4
    // are the heads and tails shown in the chart.
    QCOMPARE(predictions.size(), 6);
    QCOMPARE(fixture.LabelText("特码号透明标签"), predictions[1]);
    // The special must differ from the prediction row's, which shows that the click really
    // re-charted.
    QVERIFY(fixture.LabelText("特码号透明标签") != predictionSpecial);
    QCOMPARE(fixture.LabelText("两头透明标签"), "参考头： " + predictions[3] + "\n参考尾： " + predictions[4]);
    // The draw the row was predicted from: draw row 5, one older than the
    // draw the row shows.
    const stellix::DrawRecord& base = (*fixture.core().history.Snapshot())[gridRow - 1];
    QString draw = "第 " + QString::fromStdString(base.period) + " 期\n";
    for (int i = 0; i < 6; ++i) draw += QString::fromStdString(base.cells[i]) + (i < 5 ? " " : "");
    // Only the first two characters of the base draw's seventh cell are shown after 特.
    draw += " 特 " + QString::fromStdString(base.cells[6].substr(0, 2));
    QCOMPARE(fixture.LabelText("开奖号透明标签"), draw);
    // Model row 4 shows draw snapshot[3] and was predicted from snapshot[4]. In general, model row
    // r shows draw r - 1 and its chart shows draw r.
    QCOMPARE(QString::fromStdString((*fixture.core().history.Snapshot())[gridRow - 2].period), shownPeriod);
  }

  // The grid is hidden, 标签10 showing, until the verification is back; of
  // two quick selections the later one is shown, even when the earlier one
  // (over every draw) comes back after it.
  void theGridWaitsForTheLatestVerification() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans({kPlan, "|A+B|C*2|D-E|F+G|A*B"});
    // Each plan is selected once to record its own prediction column, and the two must differ.
    // This is what lets the final check tell which plan's result reached the grid.
    fixture.ClickPlan(1);
    const QString secondPredictions = fixture.Grid()->model()->index(0, 7).data().toString();
    fixture.ClickPlan(0);
    const QString firstPredictions = fixture.Grid()->model()->index(0, 7).data().toString();
    QVERIFY(firstPredictions != secondPredictions);

    // With 5000 periods, plan 1's verification runs over every draw and is the slow one. The grid
    // hides at once while it runs.
    fixture.page().SetPlanPeriodText("5000");
    fixture.MakePlanCurrent(1);
    QVERIFY(fixture.Grid()->isHidden());
    QVERIFY(fixture.Find<QLabel>("标签10")->isVisible());
    fixture.page().SetPlanPeriodText("20");
    fixture.MakePlanCurrent(0);
    // WaitForVerification returns when the later, 20-period selection is back. DrainEvents then
    // gives any late result of the earlier selection its chance to arrive.
    QVERIFY(fixture.WaitForVerification());
    // The earlier selection's result was superseded: nothing of it arrives.
    stellix::test::DrainEvents();
    QCOMPARE(fixture.Grid()->model()->rowCount(), 20);
    QCOMPARE(fixture.Grid()->model()->index(0, 7).data().toString(), firstPredictions);
    QCOMPARE(fixture.Find<QLineEdit>("公式编辑框1")->text(), QString::fromStdString(kPlan));
  }

  void fewerThan27DrawsVerifyNothing() {
    PlanPage fixture;
    // With 26 draws no row is verified. The grid stays empty, and the formula box and period label
    // stay blank.
    fixture.LoadDrawRun(26, 2024080);
    fixture.LoadPlans({kPlan});
    fixture.ClickPlan(0);
    QCOMPARE(fixture.Grid()->model()->rowCount(), 0);
    QCOMPARE(fixture.Find<QLineEdit>("公式编辑框1")->text(), QString());
    QCOMPARE(fixture.LabelText("期号透明标签"), QString());
  }

  void periodBoxesReachTheCore() {
    PlanPage fixture;
    // The typed "0" is appended to the box's starting "20", so the core reads 200 periods.
    QTest::keyClicks(fixture.Find<QLineEdit>("方案期编辑框"), "0");  // "20" -> "200"
    fixture.page().SetPlanAccuracyText("65.5");
    QCOMPARE(fixture.core().planSettings.Read().periods, 200);
    QCOMPARE(fixture.core().planSettings.Read().threshold, 65.5);
    QCOMPARE(fixture.page().PlanPeriodText(), QString("200"));
  }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(ChartPageTest)
#include "ChartPage_test.moc"
