#pragma once
// The three lottery kinds. A kind's text is shown in the kind label, saved in
// the settings row and is the name of the kind's database table; table names
// are only ever taken from here, never from a text the program was given.

#include <array>
#include <optional>
#include <string_view>

namespace stellix {

enum class LotteryKind { HongKong, Macau, NewMacau };

inline constexpr std::array<LotteryKind, 3> kLotteryKinds = {LotteryKind::HongKong, LotteryKind::Macau,
                                                             LotteryKind::NewMacau};

// "香港六合彩", "澳门六合彩", "澳门新六合彩".
std::string_view LotteryKindText(LotteryKind kind);

// The kind whose text equals `text` exactly; nothing for any other text.
std::optional<LotteryKind> LotteryKindFromText(std::string_view text);

// "香港六合彩", "澳門六合彩", "澳門新六合彩": the names in Traditional
// Chinese, which the command line takes too.
std::string_view LotteryKindTraditionalText(LotteryKind kind);
// The kind named in either script; nothing for any other text.
std::optional<LotteryKind> LotteryKindFromEitherScript(std::string_view text);

// "hk", "macau", "new-macau": the short name the command line takes and the
// JSON the programs print and read name a kind by.
std::string_view LotteryKindKey(LotteryKind kind);
// The kind of a short name; nothing for any other text.
std::optional<LotteryKind> LotteryKindFromKey(std::string_view key);

}  // namespace stellix
