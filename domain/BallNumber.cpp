/*
 * Writes numbers in two digits: 7 gives "07", 12 stays "12".
 */
#include "domain/BallNumber.h"

namespace stellix {

std::string TwoDigits(int number) {
  std::string text = std::to_string(number);
  if (text.size() == 1) text.insert(text.begin(), '0');
  return text;
}

}  // namespace stellix
