#include "draws/FeedWriter.h"

#include "domain/BallNumber.h"

namespace stellix {

std::string FormatHongKongFeed(const std::vector<FeedDraw>& draws) {
  std::string text = "$";
  text.reserve(draws.size() * 30 + 2);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    if (i > 0) text += '#';
    const FeedDraw& draw = draws[i];
    text += draw.period;
    text += '|';
    for (std::size_t n = 0; n < 6; ++n) {
      if (n > 0) text += ',';
      text += TwoDigits(draw.numbers[n]);
    }
    text += '+';
    text += TwoDigits(draw.numbers[6]);
  }
  text += '$';
  return text;
}

std::string FormatMacauFeed(const std::vector<FeedDraw>& draws) {
  // The reader takes every "}," piece for a draw, so an empty list would
  // still read as one draw cut out of the envelope: a year without draws is
  // an empty answer instead.
  if (draws.empty()) return {};
  std::string text = "{\"code\":1,\"data\":[";
  text.reserve(draws.size() * 90 + 32);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    if (i > 0) text += ',';
    const FeedDraw& draw = draws[i];
    text += "{\"expect\":\"" + draw.period + "\",\"openCode\":\"";
    for (std::size_t n = 0; n < 7; ++n) {
      if (n > 0) text += ',';
      text += TwoDigits(draw.numbers[n]);
    }
    text += "\",\"openTime\":\"" + draw.date + " 21:32:32\"}";
  }
  text += "]}";
  return text;
}

}  // namespace stellix
