#pragma once
// The one explanation of the figures printed beside every accuracy: what
// accuracy, chance level, p-value and "expected by luck" mean, with what the
// walk-forward measured on the real Hong Kong history, in plain words. The
// "?" links of the search tab, the history box, the chart tab, the favourites
// page and the back-test tab all open this text, and the README carries the
// same.

#include <string_view>

namespace stellix {

std::string_view LuckExplanationText();

}  // namespace stellix
