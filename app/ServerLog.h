#pragma once
// The data server's log file: every start appends to it, so the messages of
// earlier runs stay for whoever looks into a failure. A log grown past its
// cap is moved aside to NAME.1 (replacing the one there) before the start
// appends to a new one, so the two files together stay within twice the cap.

#include <cstdint>
#include <filesystem>
#include <string>

namespace stellix {

inline constexpr std::uintmax_t kServerLogCap = 1024 * 1024;

// Opens `log` for appending (close-on-exec), after moving it to "<log>.1"
// when it holds `cap` bytes or more. -1 with `error` saying why when it
// cannot be opened.
int OpenServerLog(const std::filesystem::path& log, std::string& error, std::uintmax_t cap = kServerLogCap);

}  // namespace stellix
