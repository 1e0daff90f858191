#include "engine/core/Paths.h"

#include <cstdlib>

namespace tb {
namespace {

// The XDG rule: the variable when it holds an absolute path, else the fallback under $HOME.
std::filesystem::path xdgFolder(const char* variable, const char* underHome) {
    if (const char* v = std::getenv(variable); v && *v == '/')
        return std::filesystem::path(v) / "tumblebrook";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / underHome / "tumblebrook";
    return {};
}

}  // namespace

std::filesystem::path dataDir() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path cacheDir() {
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

}  // namespace tb
