#pragma once
// What both parts of the back-test page read from their number boxes and
// write into their figures: whole numbers within a range (a box past its
// range is refused naming both ends, so the player learns how far it goes)
// and percentages.

#include <QString>

#include <optional>

class QLineEdit;

namespace stellix {

// A whole number from `least` to `most` typed into a box, or nothing.
std::optional<long long> WholeNumberIn(const QLineEdit& box, long long least, long long most);
// "<name>须为 <least> 到 <most> 的整数".
QString WholeRangeMessage(const QString& name, long long least, long long most);

// An accuracy or a chance level with "%", "-" when there is none.
QString PercentText(const std::optional<float>& accuracy);
QString PercentText(const std::optional<double>& figure);

}  // namespace stellix
