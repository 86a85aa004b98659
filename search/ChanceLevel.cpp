#include "search/ChanceLevel.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "domain/Wave.h"
#include "formula/PredictFromDraw.h"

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

// A value occurs in the prediction as PredictionHits finds it (anywhere in
// its text). One pass over the text notes every byte and every pair of
// adjacent digits in it, so a value of one byte (a head, a tail) or of two
// digits (a number) is looked up instead of searched for: 49 searches per
// period made the chance level of a listed row cost the search a few per
// cent. Any other value (a colour's name) is searched for.
NumberSet CoveredSet(std::string_view prediction, const ValueGroups& groups) {
  std::bitset<256> bytes;
  std::bitset<100> digitPairs;
  const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < prediction.size(); ++i) {
    const auto c = static_cast<unsigned char>(prediction[i]);
    bytes.set(c);
    if (i + 1 < prediction.size()) {
      const auto next = static_cast<unsigned char>(prediction[i + 1]);
      if (digit(c) && digit(next)) digitPairs.set(static_cast<std::size_t>((c - '0') * 10 + (next - '0')));
    }
  }
  NumberSet covered = 0;
  for (std::size_t i = 0; i < groups.values.size(); ++i) {
    const std::string& value = groups.values[i];
    bool occurs = false;
    if (value.size() == 1) {
      occurs = bytes.test(static_cast<unsigned char>(value[0]));
    } else if (value.size() == 2 && digit(static_cast<unsigned char>(value[0])) &&
               digit(static_cast<unsigned char>(value[1]))) {
      occurs = digitPairs.test(static_cast<std::size_t>((value[0] - '0') * 10 + (value[1] - '0')));
    } else {
      occurs = PredictionHits(prediction, value);
    }
    if (occurs) covered |= groups.numbers[i];
  }
  return covered;
}

int SignIndex(std::string_view name) {
  const auto found = std::find(kZodiacNames.begin(), kZodiacNames.end(), name);
  return found == kZodiacNames.end() ? -1 : static_cast<int>(found - kZodiacNames.begin());
}

NumberSet CoveredZodiacNumbers(std::string_view prediction, const DrawRecord& target) {
  const std::string special = target.ActualValue(PredictKind::Numbers);
  const int sign = SignIndex(target.ActualValue(PredictKind::Zodiac));
  const std::optional<int> specialNumber = CellNumber(special);
  if (sign < 0 || !specialNumber) return 0;
  std::array<bool, kSigns> signHits{};
  for (int s = 0; s < kSigns; ++s)
    signHits[static_cast<std::size_t>(s)] = PredictionHits(prediction, kZodiacNames[static_cast<std::size_t>(s)]);
  NumberSet covered = 0;
  for (int n = 1; n <= kBallNumbers; ++n) {
    // Going up one number goes back one sign.
    const int s = (((sign - (n - *specialNumber)) % kSigns) + kSigns) % kSigns;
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
