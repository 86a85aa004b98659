/*
 * Builds what the plan chart shows for one row of a verification grid, plus the status line with
 * the plan's accuracy. ShowPlanRow picks the grid row and derives its period label: the period
 * after the newest draw for row 1, otherwise the last three characters of the row's first cell. It
 * then splits the predictions column on "|" into fields, and splits fields 2 and 5 on spaces into
 * zodiacs and waves. The prediction texts are filled only when there are at least six fields.
 * PlanAccuracyText reads only the verification's chance figures.
 */
#include "plans/PlanChart.h"

#include <vector>

#include "search/FormulaVerification.h"
#include "text/NumberText.h"
#include "text/TextCut.h"
#include "text/Utf8Characters.h"

namespace stellix {
namespace {

// Counts characters, not bytes, so multi-byte text is never cut inside a character. It skips the
// first length - count characters, so "2024071" with count 3 skips 4 and gives "071". Text no
// longer than count is returned whole.
std::string_view Utf8Suffix(std::string_view text, std::size_t count) {
  const std::size_t length = Utf8Length(text);
  if (length <= count) return text;
  return text.substr(Utf8Prefix(text, length - count).size());
}

// Any other wave, including an empty piece, gets blue.
RgbColour WaveLabelColour(std::string_view wave) {
  if (wave == "绿") return {0, 255, 0};
  if (wave == "红") return {255, 0, 0};
  return {0, 0, 255};
}

// A short zodiac or wave list yields blanks instead of reading past the vector. The returned view
// points into pieces, so pieces must outlive it.
std::string_view PieceOrEmpty(const std::vector<std::string>& pieces, std::size_t index) {
  return index < pieces.size() ? std::string_view(pieces[index]) : std::string_view();
}

// Reads cells 0 to 6, so the draw must hold at least seven cells. The first six are joined by
// spaces on the line after the period, and the seventh is cut to its first two characters.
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

// For "2024071" the suffix is "071": it reads as 71, plus one gives "72", and the length of 2 pads
// it to "072". For "999" the result is "1000", which needs no padding.
std::string NextPeriodNumber(std::string_view newestPeriod) {
  std::string number = WriteNumber(ReadNumber(Utf8Suffix(newestPeriod, 3)) + 1);
  const std::size_t length = Utf8Length(number);
  if (length == 1) return "00" + number;
  if (length == 2) return "0" + number;
  return number;
}

std::optional<PlanChart> ShowPlanRow(const PlanVerification& verification, int gridRow) {
  // A row outside 1..rows.size() gives nothing, so rows is never indexed out of range.
  if (gridRow < 1 || static_cast<std::size_t>(gridRow) > verification.rows.size()) return std::nullopt;
  const VerificationRow& row = verification.rows[gridRow - 1];
  const DrawRows* draws = verification.draws.get();

  PlanChart chart;
  if (gridRow == 1) {
    // The prediction row has no period of its own, so it takes the newest draw, draws[0], and the
    // label shows the period after it.
    const std::string_view newest = draws && !draws->empty() ? std::string_view((*draws)[0].period) : "";
    chart.periodLabel = "第 " + NextPeriodNumber(newest) + " 期";
  } else {
    chart.periodLabel = "第 " + std::string(Utf8Suffix(row[0].text, 3)) + " 期";
  }

  const std::vector<std::string> fields = SplitPieces(row[kPredictionsColumn].text, "|");
  // With fewer than six fields, texts stays empty and only periodLabel is set.
  if (fields.size() < 6) return chart;

  PlanChartTexts texts;
  texts.specialNumbers = fields[1];
  // Field 0 is not used. Fields 3 and 4 become the two lines of one label, joined by "\r\n".
  texts.headsAndTails = "参考头： " + fields[3] + "\r\n参考尾： " + fields[4];
  const std::vector<std::string> zodiacs = SplitPieces(fields[2], " ");
  // The first three zodiacs share one label, and the fourth and fifth each get their own.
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
  if (draws && static_cast<std::size_t>(gridRow - 1) < draws->size())
    texts.drawLabel = DrawLabel((*draws)[gridRow - 1]);
  chart.texts = std::move(texts);
  return chart;
}

std::string PlanAccuracyText(const PlanVerification& verification) {
  const ChanceFigures& chance = verification.chance;
  // Returning here keeps the zero-period case away from AccuracyOf and its dereference.
  if (chance.periods == 0) return "方案验证：没有可验证的期数";
  // Misses are derived, not stored: 19 periods with 12 hits give 7 misses.
  const int misses = chance.periods - chance.hits;
  return "方案验证：对 " + std::to_string(chance.hits) + " 期，错 " + std::to_string(misses) + " 期，准确率 " +
         AccuracyText(*AccuracyOf(chance.hits, misses)) + "%" + ChanceNoteText(chance);
}

}  // namespace stellix
