#pragma once
// The game run inside the benchmark's own process, headless, drawn off-screen the way the window
// draws, and its frames handed to the plain SDL2 reference as lists of rectangles.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "ReferenceScene.h"
#include "platform/render/Render.h"
#include "platform/session/Session.h"
#include "shell/GameScene.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t);

// The game's current frame as the reference's list of rectangles.
reference::Scene exportScene(const tb::World& world, const std::filesystem::path& assets);

// An off-screen 1024 x 768 target with SDL's software renderer.
struct Target {
    Target();
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// The game in this process, headless, with its own painter on a target and a picture cache.
struct InProcessGame {
    InProcessGame(const std::filesystem::path& assets, const std::filesystem::path& cache);
    tb::World& world() { return session.world(); }
    // The start scene and its first frame, with a character chosen.
    void boot();
    // One frame stepped and drawn.
    void frame();
    // The navigator shows a screen, and the frame is stepped and drawn.
    void show(shell::GameScene scene);

    tb::Session session;
    Target target;
    std::unique_ptr<tb::Painter> painter;
};

shell::GameScene levelScene(int level);

// The reference's first frame of a scene in this process: every picture rasterised, then drawn.
double referenceFirstFrameMs(const reference::Scene& scene);

}  // namespace bench
