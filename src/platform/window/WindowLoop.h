#pragma once
// The game in a window: the window's events read into the world, and the loop that steps the
// fixed clock by real time and draws only when the picture changed.
#include <chrono>
#include <optional>

namespace tb {

class World;
class Window;
class PrimaryPointer;
class FrameStats;

// Reads the window's pending events into the world: pointer events, the back key (Escape, or
// the device back button) and window changes. Returns false when the player closed the window.
bool pumpWindowEvents(World& world, Window& window, PrimaryPointer& pointer);

// The window mode's loop: the fixed 60 Hz clock is stepped from real time and the frame drawn
// after each batch of steps, only when it looks different from what the window shows; between
// steps the loop sleeps until the next one is due or an event comes. It runs until the window is
// closed (or, for measured runs, `quitAfter` seconds after `started`) and returns the program's
// exit code. With `stats`, each presented frame's work (steps and drawing) and the first frame
// are timed.
int runWindowLoop(World& world, Window& window, std::chrono::steady_clock::time_point started,
                  std::optional<double> quitAfter, FrameStats* stats = nullptr);

}  // namespace tb
