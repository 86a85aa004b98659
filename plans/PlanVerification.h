#pragma once
// Plan verification and the prediction chart: VerifyPlan checks a plan's
// five formulas against the most recent draws period by period and gives the
// rows of the verification grid; ShowPlanRow gives the chart's texts for one
// row of that grid. Both are pure: a window shows what they return.
//
// Colours are RgbColour values (red, green, blue components 0..255), not the
// 0x00BBGGRR values the draw grid keeps.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "search/ChanceTally.h"

namespace stellix {

struct RgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// A draw grid colour (0x00BBGGRR) as components.
RgbColour RgbFromGridColour(std::uint32_t bbggrr);

inline constexpr RgbColour kHitColour{0, 0, 255};            // "√"
inline constexpr RgbColour kMissColour{255, 0, 0};           // "×"
inline constexpr RgbColour kPredictionRowText{0, 255, 0};    // cells (1,1)..(1,6)
inline constexpr RgbColour kPredictionRowBack{255, 128, 0};  // their background

inline constexpr std::string_view kHitMark = "√";
inline constexpr std::string_view kMissMark = "×";

// One cell of the verification grid; no colour means the grid's default.
struct VerificationCell {
  std::string text;
  std::optional<RgbColour> textColour;
  std::optional<RgbColour> background;
  friend bool operator==(const VerificationCell&, const VerificationCell&) = default;
};

// Columns 0..7: 开奖期号, 特码, 号, 肖, 头, 尾, 波, and the hidden 算出号, which
// holds "|" P1 "|" P2 "|" P3 "|" P4 "|" P5 (the five prediction texts).
inline constexpr int kVerificationColumns = 8;
inline constexpr int kPredictionsColumn = 7;
using VerificationRow = std::array<VerificationCell, kVerificationColumns>;

struct PlanVerification {
  // rows[0] is grid row 1, the prediction row for the period not yet drawn;
  // rows[i] (i >= 1) is grid row i + 1: draw i - 1 of `draws` (0 = newest)
  // as predicted from draw i, the one before it.
  std::vector<VerificationRow> rows;
  // The draws the rows were computed from; ShowPlanRow reads them, so the
  // chart matches the grid even when the draws were reloaded since.
  DrawSnapshot draws;
  // The plan's accuracy against luck over the verified rows: a row is a hit
  // when any of the five fields hits, and its chance is the share of the 49
  // numbers the five predictions cover together.
  ChanceFigures chance;
};

// Selecting a plan verifies it only when the draw grid holds at least this
// many draws; with fewer, the selection changes nothing. Before verifying,
// the selection clamps the formula search's period count to the draws loaded
// (SearchSettings::ClampPeriodCount), as the search and its history view do.
inline constexpr std::size_t kLeastDrawsToVerifyPlan = kLeastDrawsForAnalysis;

// The period pairs a verification and the plan search check for P periods
// among `draws` draws: P - 1, but only pairs whose both draws exist (none for
// P below 2).
std::size_t VerifiedPairCount(int periods, std::size_t draws);

// Verifies the plan over P - 1 periods: pairs (draw r, draw r + 1) for
// r = 1..P - 1, newest first, limited to the pairs whose both draws exist
// (P below 2 verifies nothing). Nothing when the plan text is not a plan
// (ParsePlanText): the grid then keeps its old content. The prediction row
// is computed from the newest draw; with no draw at all its column 7 stays
// empty. An empty special-number cell (a draw the feed gave without its
// numbers) is a miss for every field, never a hit.
std::optional<PlanVerification> VerifyPlan(const DrawSnapshot& draws, const NumberAttributeTable& table,
                                           std::string_view planText, int periods);
std::optional<PlanVerification> VerifyPlan(const DrawSnapshot& draws, const AttributeTablePtr& table,
                                           std::string_view planText, int periods);

}  // namespace stellix

// The chart texts of a verified row live beside the verification.
#include "plans/PlanChart.h"  // IWYU pragma: export
