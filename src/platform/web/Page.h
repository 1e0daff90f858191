#pragma once
// The game as a web page: the same session as the window mode, drawn into the page's canvas,
// stepped from the browser's animation frames, with the browser standing in for the device
// (history for the back key, its storage for progress, new tabs for links).
#include <filesystem>

namespace tb::web {

// Opens the canvas, starts the game and hands the frame loop to the browser. Returns only when
// the game cannot start (no canvas to draw into): the page keeps running the loop afterwards.
int runPage(const std::filesystem::path& assets);

}  // namespace tb::web
