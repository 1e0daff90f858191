// Whether there is a display to show a window on at all. Without one SDL quietly falls back to
// its offscreen driver, and the game would run unseen.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Render.h"

namespace tb {
namespace {

[[maybe_unused]] bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

std::string missingDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Whoever names a video driver knows what they want, offscreen included.
    if (setInEnvironment("SDL_VIDEODRIVER")) return {};
    if (setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY")) return {};
    // A text console with a graphics card can show the game full screen without a desktop.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("card", 0) == 0) return {};
    return "DISPLAY and WAYLAND_DISPLAY are not set";
#else
    return {};
#endif
}

std::string videoDriverWithoutDisplay() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return {};
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return {};
    const std::string name = driver;
    if (name == "offscreen" || name == "dummy")
        return "SDL found none, only its " + name + " driver";
    return {};
}

}  // namespace tb
