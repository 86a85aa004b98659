/*
 * Maps each lottery kind to its simplified name, traditional name and short key, and finds a kind
 * back from any of these texts by trying the kinds in kLotteryKinds order.
 */
#include "domain/LotteryKind.h"

namespace stellix {

std::string_view LotteryKindText(LotteryKind kind) {
  switch (kind) {
    case LotteryKind::HongKong:
      return "香港六合彩";
    case LotteryKind::Macau:
      return "澳门六合彩";
    case LotteryKind::NewMacau:
      return "澳门新六合彩";
  }
  // Reached only for a value outside the enum, which gets the Hong Kong name.
  return "香港六合彩";
}

std::optional<LotteryKind> LotteryKindFromText(std::string_view text) {
  for (LotteryKind kind : kLotteryKinds) {
    if (LotteryKindText(kind) == text) return kind;
  }
  return std::nullopt;
}

std::string_view LotteryKindTraditionalText(LotteryKind kind) {
  switch (kind) {
    case LotteryKind::HongKong:
      return "香港六合彩";
    case LotteryKind::Macau:
      return "澳門六合彩";
    case LotteryKind::NewMacau:
      // New Macau breaks out so that its name is the shared fallback, which also covers
      // out-of-range values.
      break;
  }
  return "澳門新六合彩";
}

std::optional<LotteryKind> LotteryKindFromEitherScript(std::string_view text) {
  for (LotteryKind kind : kLotteryKinds) {
    // Hong Kong's name is the same in both scripts, so either comparison finds it.
    if (LotteryKindText(kind) == text || LotteryKindTraditionalText(kind) == text) return kind;
  }
  return std::nullopt;
}

std::string_view LotteryKindKey(LotteryKind kind) {
  switch (kind) {
    case LotteryKind::HongKong:
      return "hk";
    case LotteryKind::Macau:
      return "macau";
    case LotteryKind::NewMacau:
      break;
  }
  return "new-macau";
}

std::optional<LotteryKind> LotteryKindFromKey(std::string_view key) {
  for (LotteryKind kind : kLotteryKinds) {
    if (LotteryKindKey(kind) == key) return kind;
  }
  return std::nullopt;
}

}  // namespace stellix
