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

#include <string_view>

#include "domain/DrawRecord.h"
#include "domain/PredictKind.h"

namespace stellix {

inline constexpr int kBallNumbers = 49;

// 0..49. A target without its special number (never a hit) covers nothing;
// so does, for the zodiac, a target whose decoration names no known sign.
int CoveredNumbers(std::string_view prediction, const DrawRecord& target, PredictKind kind);

}  // namespace stellix
