#pragma once
// Back-testing one formula: every period pair of a range of the history
// verified exactly as the formula search verifies it (FormulaVerification:
// basis row t, target row t - 1, PredictFromDraw with the search's table,
// the same hit test), each period with its chance level (ChanceLevel), and
// the totals a player needs to judge the accuracy: the chance accuracy, the
// exact probability of at least this many hits by chance, the longest runs,
// and the rolling accuracy and chance over the last W periods.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "domain/PredictKind.h"
#include "search/ChanceTally.h"
#include "text/NumberText.h"

namespace stellix {

// Totals of verified periods, each with its chance of a hit (covered / 49).
struct BacktestSummary {
  int periods = 0;
  int hits = 0;
  int misses = 0;
  std::optional<float> accuracy;  // AccuracyOf(hits, misses)
  std::optional<double> chance;   // 100 x expectedHits / periods
  double expectedHits = 0;        // the sum of the periods' chances
  double pValue = 1;              // P(at least `hits` hits by chance), exact
  int longestHitRun = 0;
  int longestMissRun = 0;
};

// Collects verified periods in order and gives their summary.
class BacktestTotals {
 public:
  void Add(bool hit, int covered);
  BacktestSummary Summary() const;

 private:
  ChanceTally chance_;
  int hits_ = 0;
  int misses_ = 0;
  int hitRun_ = 0;
  int missRun_ = 0;
  int longestHitRun_ = 0;
  int longestMissRun_ = 0;
};

struct BacktestPeriod {
  std::string period;      // the target draw's period
  std::string prediction;  // made from the basis draw
  std::string actual;      // the target's actual value for the kind
  bool hit = false;
  int covered = 0;  // numbers (of 49) the prediction covers for this target
  // Over the last `window` periods up to this one; none before `window`
  // periods have been verified.
  std::optional<float> rollingAccuracy;  // AccuracyOf of the window's tally
  std::optional<double> rollingChance;   // 100 x the window's covered sum / (49 x window)
};

struct BacktestResult {
  std::vector<BacktestPeriod> periods;  // oldest first
  BacktestSummary summary;
};

// Verifies period pairs r = pairs down to 1 of the rows (basis rows[r],
// target rows[r - 1]: oldest first), as the search's verification loop does,
// and hands each to onPeriod with its covered count. The caller makes sure
// rows[pairs] exists.
using BacktestPeriodSink = std::function<void(const DrawRecord& target, std::string_view prediction,
                                              std::string_view actual, bool hit, int covered)>;
void BacktestPairs(std::string_view formula, const DrawRows& rows, std::size_t pairs, const NumberAttributeTable& table,
                   PredictKind kind, int count, const BacktestPeriodSink& onPeriod);

// The whole back-test over the newest `drawCount` draws, verified as the
// search verifies a period count P = drawCount (P - 2 periods; P clamped to
// the draws held): a drawCount of the number of draws is the whole history.
// window is at least 1.
BacktestResult RunBacktest(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                           PredictKind kind, int count, int drawCount, int window);

// The period grid's columns, as the back-test page heads them and its CSV
// file's header line names them.
inline constexpr std::array<std::string_view, 5> kBacktestHeaders = {"期号", "预测", "开奖", "命中", "覆盖"};
// A period's 命中: 对 for a hit, 错 for a miss.
constexpr std::string_view BacktestHitText(bool hit) { return hit ? "对" : "错"; }

// The period grid as a CSV file's text: UTF-8 with a byte-order mark (so
// a spreadsheet reads the Chinese headers), CR LF lines, the header line
// of kBacktestHeaders and one line per period, oldest first; a field
// holding a comma, a quote or a line break is quoted.
std::string BacktestCsv(const BacktestResult& result);

// The back-test page's name for FigureText, the one "%.6g" writer.
inline std::string BacktestFigureText(double value) { return FigureText(value); }

// The longest formula a back-test or a walk-forward accepts, in bytes.
inline constexpr std::size_t kLongestBacktestFormula = 4096;

// Why a typed formula cannot be back-tested (empty, longer than
// kLongestBacktestFormula, or an expression the evaluator refuses with the
// letters A..G standing for numbers); nothing when it can.
std::optional<std::string> BacktestFormulaProblem(std::string_view formula);

}  // namespace stellix
