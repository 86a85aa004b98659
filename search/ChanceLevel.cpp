#include "search/ChanceLevel.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "domain/Wave.h"
#include "draws/FeedWriter.h"
#include "formula/PredictFromDraw.h"
#include "text/AsciiDigit.h"

namespace stellix {
namespace {

constexpr int kSigns = static_cast<int>(kZodiacNames.size());

// The distinct values the numbers 1..49 take for a kind and the numbers
// that take each: a prediction covers a value's numbers when the value
// occurs in it, so each value is tested once.
struct ValueGroups {
  std::vector<std::string> values;
  std::vector<NumberSet> numbers;
};

template <typename ValueOf>
ValueGroups GroupNumbers(ValueOf valueOf) {
  ValueGroups groups;
  for (int n = 1; n <= kBallNumbers; ++n) {
    const std::string value(valueOf(n));
    const auto found = std::find(groups.values.begin(), groups.values.end(), value);
    const NumberSet bit = NumberSet{1} << n;
    if (found == groups.values.end()) {
      groups.values.push_back(value);
      groups.numbers.push_back(bit);
    } else {
      groups.numbers[static_cast<std::size_t>(found - groups.values.begin())] |= bit;
    }
  }
  return groups;
}

NumberSet CoveredSet(std::string_view prediction, const ValueGroups& groups) {
  NumberSet covered = 0;
  for (std::size_t i = 0; i < groups.values.size(); ++i)
    if (PredictionHits(prediction, groups.values[i])) covered |= groups.numbers[i];
  return covered;
}

int SignIndex(std::string_view name) {
  const auto found = std::find(kZodiacNames.begin(), kZodiacNames.end(), name);
  return found == kZodiacNames.end() ? -1 : static_cast<int>(found - kZodiacNames.begin());
}

NumberSet CoveredZodiacNumbers(std::string_view prediction, const DrawRecord& target) {
  const std::string special = target.ActualValue(PredictKind::Numbers);
  const int sign = SignIndex(target.ActualValue(PredictKind::Zodiac));
  if (sign < 0 || special.size() != 2 || !IsAsciiDigit(special[0]) || !IsAsciiDigit(special[1])) return 0;
  const int specialNumber = (special[0] - '0') * 10 + (special[1] - '0');
  std::array<bool, kSigns> signHits{};
  for (int s = 0; s < kSigns; ++s)
    signHits[static_cast<std::size_t>(s)] = PredictionHits(prediction, kZodiacNames[static_cast<std::size_t>(s)]);
  NumberSet covered = 0;
  for (int n = 1; n <= kBallNumbers; ++n) {
    // Going up one number goes back one sign.
    const int s = (((sign - (n - specialNumber)) % kSigns) + kSigns) % kSigns;
    if (signHits[static_cast<std::size_t>(s)]) covered |= NumberSet{1} << n;
  }
  return covered;
}

}  // namespace

NumberSet CoveredNumberSet(std::string_view prediction, const DrawRecord& target, PredictKind kind) {
  if (target.cells[6].empty()) return 0;
  switch (kind) {
    case PredictKind::Numbers: {
      static const ValueGroups numbers = GroupNumbers([](int n) { return TwoDigits(n); });
      return CoveredSet(prediction, numbers);
    }
    case PredictKind::Head: {
      static const ValueGroups heads = GroupNumbers([](int n) { return TwoDigits(n).substr(0, 1); });
      return CoveredSet(prediction, heads);
    }
    case PredictKind::Tail: {
      static const ValueGroups tails = GroupNumbers([](int n) { return TwoDigits(n).substr(1, 1); });
      return CoveredSet(prediction, tails);
    }
    case PredictKind::Colour: {
      static const ValueGroups waves = GroupNumbers([](int n) { return std::string(WaveName(WaveOf(TwoDigits(n)))); });
      return CoveredSet(prediction, waves);
    }
    case PredictKind::Zodiac:
      return CoveredZodiacNumbers(prediction, target);
  }
  return 0;
}

int CoveredNumbers(std::string_view prediction, const DrawRecord& target, PredictKind kind) {
  return CountNumbers(CoveredNumberSet(prediction, target, kind));
}

}  // namespace stellix
