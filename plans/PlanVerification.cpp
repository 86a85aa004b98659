#include "plans/PlanVerification.h"

#include <algorithm>

#include "text/TextCut.h"
#include "text/Utf8Characters.h"
#include "text/NumberText.h"
#include "plans/PlanText.h"
#include "search/FormulaVerification.h"

namespace stellix {
namespace {

// The chart title spread over columns 2..6 of the prediction row.
constexpr std::array<std::string_view, 5> kTitlePieces = {"Stel", "lix", "泄", "漏", "图"};

std::string_view Utf8Suffix(std::string_view text, std::size_t count) {
  const std::size_t length = Utf8Length(text);
  if (length <= count) return text;
  return text.substr(Utf8Prefix(text, length - count).size());
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The hidden column of the prediction row: "|" P1 ... "|" P5 predicted from
// the newest draw's text.
std::string Predictions(const PlanFormulas& formulas, std::string_view drawText, const NumberAttributeTable& table) {
  std::string column;
  std::string prediction;
  for (std::size_t k = 0; k < formulas.size(); ++k) {
    const PlanSlot slot = kPlanSlots[k];
    PredictFromDraw(formulas[k], drawText, slot.count, slot.kind, table, prediction);
    column += '|';
    column += prediction;
  }
  return column;
}

VerificationRow PredictionRow() {
  VerificationRow row;
  row[0].text = "等待开奖...";
  row[1] = {"未开..", kPredictionRowText, kPredictionRowBack};
  for (std::size_t i = 0; i < kTitlePieces.size(); ++i)
    row[i + 2] = {std::string(kTitlePieces[i]), kPredictionRowText, kPredictionRowBack};
  return row;
}

RgbColour WaveLabelColour(std::string_view wave) {
  if (wave == "绿") return {0, 255, 0};
  if (wave == "红") return {255, 0, 0};
  return {0, 0, 255};
}

std::string_view PieceOrEmpty(const std::vector<std::string>& pieces, std::size_t index) {
  return index < pieces.size() ? std::string_view(pieces[index]) : std::string_view();
}

std::string DrawLabel(const DrawRecord& draw) {
  std::string label = "第 " + draw.period + " 期\r\n";
  for (int i = 0; i < 6; ++i) {
    if (i > 0) label += ' ';
    label += draw.cells[i];
  }
  label += " 特 ";
  label += Utf8Prefix(draw.cells[6], 2);
  return label;
}

}  // namespace

std::size_t VerifiedPairCount(int periods, std::size_t draws) {
  // Pairs r = 1..P-1 need draw r + 1 to exist.
  const long long wanted = static_cast<long long>(periods) - 1;
  const long long existing = draws == 0 ? 0 : static_cast<long long>(draws) - 1;
  return static_cast<std::size_t>(std::clamp(wanted, 0LL, existing));
}

RgbColour RgbFromGridColour(std::uint32_t bbggrr) {
  return {static_cast<std::uint8_t>(bbggrr & 0xFF), static_cast<std::uint8_t>((bbggrr >> 8) & 0xFF),
          static_cast<std::uint8_t>((bbggrr >> 16) & 0xFF)};
}

std::optional<PlanVerification> VerifyPlan(const DrawSnapshot& draws, const NumberAttributeTable& table,
                                           std::string_view planText, int periods) {
  const std::optional<PlanFormulas> formulas = ParsePlanText(planText);
  if (!formulas) return std::nullopt;

  PlanVerification result;
  result.draws = draws ? draws : std::make_shared<const DrawRows>();
  const DrawRows& rows = *result.draws;
  const std::size_t verified = VerifiedPairCount(periods, rows.size());

  result.rows.reserve(verified + 1);
  result.rows.push_back(PredictionRow());
  if (!rows.empty())
    result.rows.back()[kPredictionsColumn].text = Predictions(*formulas, rows[0].DrawText(), table);

  for (std::size_t r = 0; r < verified; ++r) {
    const DrawRecord& draw = rows[r];
    VerificationRow row;
    row[0].text = draw.period;
    row[1].text = WithoutBlanks(draw.cells[6]);
    // Background 0 marks a cell the feed left empty: default colours then.
    if (draw.backgrounds[6] != 0) row[1].textColour = RgbFromGridColour(draw.backgrounds[6]);
    result.rows.push_back(std::move(row));
  }
  // Grid row r + 1 shows pair r: draw r - 1 predicted from draw r. Its
  // hidden column collects "|" P1 ... "|" P5, one slot after the other.
  std::string prediction;
  for (std::size_t k = 0; k < formulas->size(); ++k) {
    const PlanSlot slot = kPlanSlots[k];
    PredictPeriodPairs((*formulas)[k], rows, verified, table, slot.kind, slot.count, prediction,
                       [&](std::size_t r, std::string_view, bool hit) {
                         VerificationRow& row = result.rows[r];
                         row[kPredictionsColumn].text += '|';
                         row[kPredictionsColumn].text += prediction;
                         row[k + 2] = {std::string(hit ? kHitMark : kMissMark), hit ? kHitColour : kMissColour,
                                       std::nullopt};
                         return true;
                       });
  }
  return result;
}

std::optional<PlanVerification> VerifyPlan(const DrawSnapshot& draws, const AttributeTablePtr& table,
                                           std::string_view planText, int periods) {
  static const NumberAttributeTable kUnbuilt;
  return VerifyPlan(draws, table ? *table : kUnbuilt, planText, periods);
}

std::string NextPeriodNumber(std::string_view newestPeriod) {
  std::string number = WriteNumber(ReadNumber(Utf8Suffix(newestPeriod, 3)) + 1);
  const std::size_t length = Utf8Length(number);
  if (length == 1) return "00" + number;
  if (length == 2) return "0" + number;
  return number;
}

std::optional<PlanChart> ShowPlanRow(const PlanVerification& verification, int gridRow) {
  if (gridRow < 1 || static_cast<std::size_t>(gridRow) > verification.rows.size()) return std::nullopt;
  const VerificationRow& row = verification.rows[gridRow - 1];
  const DrawRows* draws = verification.draws.get();

  PlanChart chart;
  if (gridRow == 1) {
    const std::string_view newest = draws && !draws->empty() ? std::string_view((*draws)[0].period) : "";
    chart.periodLabel = "第 " + NextPeriodNumber(newest) + " 期";
  } else {
    chart.periodLabel = "第 " + std::string(Utf8Suffix(row[0].text, 3)) + " 期";
  }

  const std::vector<std::string> fields = SplitPieces(row[kPredictionsColumn].text, "|");
  if (fields.size() < 6) return chart;

  PlanChartTexts texts;
  texts.specialNumbers = fields[1];
  texts.headsAndTails = "参考头： " + fields[3] + "\r\n参考尾： " + fields[4];
  const std::vector<std::string> zodiacs = SplitPieces(fields[2], " ");
  texts.zodiacs123 = std::string(PieceOrEmpty(zodiacs, 0)) + " " + std::string(PieceOrEmpty(zodiacs, 1)) + " " +
                     std::string(PieceOrEmpty(zodiacs, 2));
  texts.zodiac4 = PieceOrEmpty(zodiacs, 3);
  texts.zodiac5 = PieceOrEmpty(zodiacs, 4);
  const std::vector<std::string> waves = SplitPieces(fields[5], " ");
  texts.wave1 = std::string(PieceOrEmpty(waves, 0)) + "波";
  texts.wave2 = std::string(PieceOrEmpty(waves, 1)) + "波";
  texts.wave1Colour = WaveLabelColour(PieceOrEmpty(waves, 0));
  texts.wave2Colour = WaveLabelColour(PieceOrEmpty(waves, 1));
  // Grid row c predicts from draw row c (index c - 1): the newest draw for
  // the prediction row, the draw before the one shown for a verified row.
  if (draws && static_cast<std::size_t>(gridRow - 1) < draws->size()) texts.drawLabel = DrawLabel((*draws)[gridRow - 1]);
  chart.texts = std::move(texts);
  return chart;
}

}  // namespace stellix
