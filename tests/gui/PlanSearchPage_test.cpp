// The plan search from the chart page's button: found plans appear at once,
// are renumbered and stored at the end; a full list refuses to start; a
// stop keeps only whole plans; the formula search can run at the same time.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>

#include "PlanPageFixture.h"
#include "plans/PlanText.h"
#include "support/CliRun.h"

using stellix::test::kHongKong;
using stellix::test::PlanPage;

namespace {

const QString kStart = "重新搜索方案";
const QString kStop = "停止搜索方案";

std::vector<std::string> Names(std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= count; ++i) names.push_back(stellix::PlanName(i));
  return names;
}

std::vector<std::string> SomePlans(int count) {
  std::vector<std::string> plans;
  for (int i = 0; i < count; ++i) plans.push_back("|A+" + std::to_string(i) + "|B|C|D|E");
  return plans;
}

}  // namespace

class PlanSearchPageTest : public QObject {
  Q_OBJECT

  QPushButton* SearchButton(PlanPage& fixture) { return fixture.Find<QPushButton>("重新搜索方案"); }

 private slots:
  // A seeded run that ends after 23 candidates, three formulas into its
  // fifth plan, lists the four whole plans the CLI finds with the same seed.
  void seededSearchListsTheCliPlans() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.page().SetPlanAccuracyText("0");
    stellix::PlanSearchOptions options;
    options.seed = 5;
    options.candidateLimit = 23;
    fixture.page().SetPlanSearchOptions(options);
    QSignalSpy status(&fixture.page(), &stellix::ChartPage::statusChanged);

    QTest::mouseClick(SearchButton(fixture), Qt::LeftButton);
    QCOMPARE(SearchButton(fixture)->text(), kStop);
    QTRY_COMPARE(SearchButton(fixture)->text(), kStart);

    const stellix::test::CliResult cli = stellix::test::RunCli({"plan-search", "--draws", stellix::test::RealDrawFile(),
                                                                "--min", "0", "--seed", "5", "--candidates", "23"});
    QCOMPARE(cli.status, 0);
    std::vector<std::string> expected;
    for (const QByteArray& line : QByteArray::fromStdString(cli.out).split('\n')) {
      const QJsonObject plan = QJsonDocument::fromJson(line).object();
      if (plan.contains("plan")) expected.push_back(plan["plan"].toString().toStdString());
    }
    QCOMPARE(expected.size(), std::size_t{4});
    QCOMPARE(fixture.PlanColumn(1), expected);
    QCOMPARE(fixture.PlanColumn(0), Names(4));
    QCOMPARE(fixture.database().LoadPlanList(kHongKong), expected);
    QVERIFY(!status.isEmpty());
    QVERIFY2(status.last().at(0).toString().contains("找到 4 个方案"), qPrintable(status.last().at(0).toString()));
    QVERIFY(status.last().at(0).toString().contains("舍弃未完成方案的 3 个公式"));
  }

  void stopsByItselfAtTheTenthPlan() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans(SomePlans(9));
    fixture.page().SetPlanAccuracyText("0");
    QTest::mouseClick(SearchButton(fixture), Qt::LeftButton);
    QTRY_COMPARE(SearchButton(fixture)->text(), kStart);
    QTRY_COMPARE(fixture.PlanCount(), 10);
    QCOMPARE(fixture.PlanColumn(0), Names(10));
    const std::vector<std::string> stored = fixture.database().LoadPlanList(kHongKong);
    QCOMPARE(stored, fixture.PlanColumn(1));
    QVERIFY(stellix::ParsePlanText(stored.back()));
  }

  void aFullListRefusesToStart() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans(SomePlans(10));
    const stellix::test::ShownMessage shown =
        stellix::test::AnswerMessageBox([&] { QTest::mouseClick(SearchButton(fixture), Qt::LeftButton); });
    QCOMPARE(shown.title, QString("信息："));
    QCOMPARE(shown.text, QString("只能保存10个方案，请双击删除部分方案后再搜索新方案。"));
    QCOMPARE(SearchButton(fixture)->text(), kStart);
    QVERIFY(!fixture.core().planSearch.Active());
  }

  // A stop while plans are being filled keeps only whole plans: named 方案
  // while the search runs, numbered and stored when it ends.
  void aStopKeepsOnlyWholePlans() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.page().SetPlanAccuracyText("75");
    stellix::PlanSearchOptions options;
    options.seed = 11;
    fixture.page().SetPlanSearchOptions(options);
    QTest::mouseClick(SearchButton(fixture), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.PlanCount() >= 1, 30000);
    QCOMPARE(fixture.PlanRow(0).data().toString(), QString("方案"));
    // The candidate box shows the search's candidates, not a plan.
    QTRY_VERIFY(!fixture.Find<QLineEdit>("公式编辑框1")->text().isEmpty());
    QVERIFY(!fixture.Find<QLineEdit>("公式编辑框1")->text().contains('|'));

    QTest::mouseClick(SearchButton(fixture), Qt::LeftButton);
    QCOMPARE(SearchButton(fixture)->text(), kStart);
    QTRY_VERIFY(!fixture.core().planSearch.Active());
    const auto count = static_cast<std::size_t>(fixture.PlanCount());
    QTRY_COMPARE(fixture.PlanColumn(0), Names(count));
    const std::vector<std::string> stored = fixture.database().LoadPlanList(kHongKong);
    QCOMPARE(stored, fixture.PlanColumn(1));
    for (const std::string& plan : stored) QVERIFY2(stellix::ParsePlanText(plan), plan.c_str());
  }

  void bothSearchesRunAtOnce() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    // Both find nothing, so both run until they are stopped.
    fixture.page().SetPlanAccuracyText("99");
    fixture.core().searchSettings->SetMinimumAccuracy("99");
    QSignalSpy status(&fixture.page(), &stellix::ChartPage::statusChanged);

    std::atomic<bool> formulaSearchEnded{false};
    stellix::FormulaSearchOptions formulaOptions;
    formulaOptions.threads = 1;
    stellix::FormulaSearchCallbacks formulaCallbacks;
    formulaCallbacks.onEnd = [&](stellix::SearchEnd, std::uint64_t) { formulaSearchEnded = true; };
    QVERIFY(fixture.core().formulaSearch.Start(formulaOptions, formulaCallbacks));
    int candidateShows = 0;
    connect(fixture.Find<QLineEdit>("公式编辑框1"), &QLineEdit::textChanged, [&] { ++candidateShows; });
    QElapsedTimer sinceStart;
    sinceStart.start();
    QTest::mouseClick(SearchButton(fixture), Qt::LeftButton);
    QCOMPARE(SearchButton(fixture)->text(), kStop);

    // Both make progress while the other runs.
    const std::uint64_t formulasBefore = fixture.core().formulaSearch.Verified();
    QTRY_VERIFY(status.size() >= 3);
    QTRY_VERIFY(fixture.core().formulaSearch.Verified() > formulasBefore + 100);
    const QString running = status.last().at(0).toString();
    QVERIFY2(running.startsWith("方案搜索：第 1 个公式（20码）"), qPrintable(running));
    QVERIFY2(!running.contains("每秒 0 个"), qPrintable(running));
    QVERIFY(fixture.core().formulaSearch.Running());
    QVERIFY(fixture.core().planSearch.Active());
    // Thousands of candidates a second, shown a few times a second.
    QTest::qWait(1000);
    QVERIFY(candidateShows >= 1);
    QVERIFY2(candidateShows <= sinceStart.elapsed() / 250 + 1, qPrintable(QString::number(candidateShows)));

    QTest::mouseClick(SearchButton(fixture), Qt::LeftButton);
    fixture.core().formulaSearch.RequestStop();
    QTRY_VERIFY(!fixture.core().planSearch.Active());
    QTRY_VERIFY(formulaSearchEnded.load());
    QCOMPARE(fixture.PlanCount(), 0);
  }
};

QTEST_MAIN(PlanSearchPageTest)
#include "PlanSearchPage_test.moc"
