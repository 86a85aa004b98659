#pragma once
// The data folder: where the desktop program keeps its database 6h.ini and
// the draw files the embedded data server serves. Started by hand it is the
// working directory; from the desktop menu it is $XDG_DATA_HOME/stellix.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "domain/LotteryKind.h"
// The kinds' draw files (kKindDrawFiles, DrawFileName) belong to the draw store.
#include "draws/KindDrawFiles.h"

namespace stellix {

// $XDG_DATA_HOME/stellix; $HOME/.local/share/stellix when XDG_DATA_HOME is
// unset, empty or relative (relative values are ignored by the freedesktop
// rules). Nothing when neither gives an absolute folder. The arguments are
// the variables' values (null when unset).
std::optional<std::filesystem::path> DefaultDataFolder(const char* xdgDataHome, const char* home);

// Creates the folder (and its parents) when missing and checks that files
// can be created in it. Empty on success, otherwise why not.
std::string PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace stellix
