#pragma once
// Where the game keeps what it writes, in the folders desktops expect (the XDG base directories):
// progress under the data folder, rebuildable files (rasterised pictures) under the cache folder.
// Each folder is the game's own subfolder; nothing here creates it.
#include <filesystem>

namespace tb {

// $XDG_DATA_HOME/tumblebrook, else ~/.local/share/tumblebrook; empty when neither is known.
std::filesystem::path dataDir();
// $XDG_CACHE_HOME/tumblebrook, else ~/.cache/tumblebrook; empty when neither is known.
std::filesystem::path cacheDir();

}  // namespace tb
