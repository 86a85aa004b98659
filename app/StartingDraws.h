#pragma once
// The draw history a new data folder starts with: the real Hong Kong
// results shipped with the program (share/stellix/hk-draws.csv), merged into
// the folder through the draw store when the folder has no Hong Kong file
// yet, so the first start shows real draws without the network. The data
// server's follower keeps the file current from then on.

#include <filesystem>
#include <string>

namespace stellix {

// share/stellix/hk-draws.csv beside the executable's bin folder (installed:
// /usr/share/stellix; in the build tree: build/share/stellix). Empty when
// there is none.
std::filesystem::path FindStartingDraws(const std::filesystem::path& executable);

// Merges `startingFile` into the folder's Hong Kong file when the folder has
// none. Empty on success (also when there was nothing to do), else why not.
std::string SeedDataFolder(const std::filesystem::path& folder, const std::filesystem::path& startingFile);

}  // namespace stellix
