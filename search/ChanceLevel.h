#pragma once
// The chance level of one verified period: how many of the 49 numbers a
// prediction covers, that is, how many would have made it a hit had the
// target draw's special number been that number. A player who picked a
// prediction of this size at random would hit with probability
// covered / 49.
//
// The hit test is the search's own (PredictionHits on the kind's value of
// each number): the number's two digits, its tens digit (head), its units
// digit (tail) or its wave's name (colour). For the zodiac the value is the
// number's zodiac in the target draw's year, read from the target's own
// decoration: the zodiacs run backwards through the twelve signs as the
// numbers go up (01 and 13 share the year's sign, 02 the sign before it), so
// the special number's sign fixes every other number's. A covered count is
// therefore consistent with the hit test: the period is a hit exactly when
// the actual special number is one of the covered numbers.

#include <cstdint>
#include <string_view>

#include "domain/BallNumber.h"
#include "domain/DrawRecord.h"
#include "domain/PredictKind.h"

namespace stellix {

// The covered numbers as a set: bit n (1..49) set when number n is covered.
// A plan's predictions cover the union of their sets, so the chance of a
// plan's period is the size of that union over 49.
using NumberSet = std::uint64_t;

// A target without its special number (never a hit) covers nothing; so
// does, for the zodiac, a target whose decoration names no known sign.
NumberSet CoveredNumberSet(std::string_view prediction, const DrawRecord& target, PredictKind kind);

// 0..49: the size of CoveredNumberSet.
int CoveredNumbers(std::string_view prediction, const DrawRecord& target, PredictKind kind);

inline int CountNumbers(NumberSet numbers) { return __builtin_popcountll(numbers); }

}  // namespace stellix
