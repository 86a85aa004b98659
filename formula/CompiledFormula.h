#pragma once
// CompiledFormula: a formula read once for all the draws it is verified on.
// A candidate formula is the same text for every period; only the seven
// two-digit numbers of the basis draw change. Compiling keeps its letters'
// places, the digit runs the letters join ("A1" with A = "07" reads 071)
// and its operators, so that a period costs a few arithmetic steps on the
// draw's numbers (PlainEvaluation, which rounds every intermediate result
// exactly as its 13-digit text does) and gives the prediction's items
// without building the formula or the prediction text. Its predictions are
// exactly PredictFromDraw's.
//
// Only the shape of generated formulas is compiled: runs of digits and
// letters A..G (either case) joined by single operators of + - * /, with at
// least one operator and at most 38 digits per run once the letters are
// replaced. Anything else (and a draw whose text is not seven two-digit
// numbers, or a value that is not finite) is left to PredictFromDraw.

#include <array>
#include <cstdint>
#include <string_view>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "domain/PredictKind.h"
#include "formula/PredictionItems.h"

namespace stellix {

// The seven two-digit numbers of a draw text, as digits.
struct DrawNumbers {
  std::array<std::uint8_t, 7> tens{};
  std::array<std::uint8_t, 7> ones{};
  std::array<std::uint8_t, 7> values{};      // tens * 10 + ones
  std::array<std::uint16_t, 7> digitBits{};  // bit d for each digit d of the number
};

// Reads the numbers the letters A..G stand for: false unless cells 1..6 are
// two digits each and cell 7 begins with two digits (a draw text of 14
// digits whose pieces are the cells).
bool ReadDrawNumbers(const DrawRecord& draw, DrawNumbers& out);

class CompiledFormula {
 public:
  // The longest formula compiled (generated ones have at most 66
  // characters); longer ones are left to PredictFromDraw.
  static constexpr std::size_t kMaxLength = 80;

  // Compiles a formula, replacing what was compiled before; false (and
  // Compiled() false) when the formula is not of the compiled shape.
  bool Compile(std::string_view formula);
  bool Compiled() const { return runCount_ > 0; }

  // How much of the key characters Mix gathers: all of them, or only the
  // leading ones that the value and the "0" after it give (keys.complete is
  // then false unless all ten digits are in). A choosing that reads only the
  // first few positions (heads, tails, colours) is mostly decided by those;
  // CompleteMix adds the rest when it is not.
  enum class MixReach : std::uint8_t { AllKeys, LeadingKeys };

  // The key characters that the formula's value for a draw mixes into;
  // false when the value is not finite (the full evaluator decides then).
  // Allocates nothing.
  bool Mix(const DrawNumbers& draw, const NumberAttributeTable& table, KeyChars& keys,
           MixReach reach = MixReach::AllKeys) const;
  // Completes keys that Mix gave for the same draw with LeadingKeys.
  void CompleteMix(const DrawNumbers& draw, const NumberAttributeTable& table, KeyChars& keys) const;

  // The prediction's items for a draw, chosen from Mix's keys; false when
  // Mix is. stopOnceTaken is ChoosePredictionItems' (items fit only for that
  // number's hit test).
  bool Predict(const DrawNumbers& draw, int count, PredictKind kind, const NumberAttributeTable& table,
               PredictionItems& items, int stopOnceTaken = -1) const;

 private:
  static constexpr std::size_t kMaxRuns = kMaxLength / 2 + 1;
  // A token is a literal digit '0'..'9' or a letter's index 0..6.
  static constexpr std::uint8_t kLetters = 7;
  double RunValue(std::size_t run, const DrawNumbers& draw) const;
  // Adds the digits of the formula with the draw's numbers in place and the
  // element digits to a digit order.
  template <typename Order>
  void AddFormulaDigits(Order& order, const DrawNumbers& draw, const NumberAttributeTable& table) const;

  // Run r is preceded by the operator runOp_[r] (none for run 0).
  std::array<char, kMaxRuns> runOp_;
  std::size_t runCount_ = 0;
  // A run's value is its digits' part (the letters read as 00) plus each
  // letter's draw number times the power of ten of its place: letter slots
  // [runSlotEnd_[r - 1], runSlotEnd_[r]) of run r.
  std::array<std::uint64_t, kMaxRuns> runDigits_;
  // A run of more than 19 digits keeps its digits' part in wideDigits_ at
  // index runWide_ (kNarrowRun for the others). Generated formulas rarely
  // have more than one; one with more than kMaxWideRuns is left to
  // PredictFromDraw.
  static constexpr std::uint8_t kNarrowRun = 0xFF;
  static constexpr std::size_t kMaxWideRuns = 4;
  std::array<std::uint8_t, kMaxRuns> runWide_;
  std::array<unsigned __int128, kMaxWideRuns> wideDigits_;
  std::size_t wideRuns_ = 0;
  std::array<std::uint8_t, kMaxRuns> runSlotEnd_;
  std::array<std::uint8_t, kMaxLength> slotLetter_;
  std::array<std::uint8_t, kMaxLength> slotPower_;
  // The tokens that are the first of their kind (a letter or a literal
  // digit), in formula order: a repeated token adds no new digit to the
  // key characters, so only these are read for them.
  std::array<std::uint8_t, kLetters + 10 + 1> firstTokens_;  // one more: a repeat is written past the end
  std::size_t firstTokenCount_ = 0;
};

}  // namespace stellix
