#pragma once
// The data server's base address, shared by every executable: the
// --server option when given, else the environment variable
// STELLIX_SERVER, else the local stellix-feedd default.

#include <string>
#include <string_view>

namespace stellix {

inline constexpr std::string_view kDefaultDataServer = "http://127.0.0.1:8086";
inline constexpr const char* kDataServerVariable = "STELLIX_SERVER";

// The base address without a trailing "/", ready to have a path appended.
std::string ResolveDataServer(std::string_view commandLineValue = {});

}  // namespace stellix
