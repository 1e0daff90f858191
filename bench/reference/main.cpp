// The plain SDL2 reference program: shows one of the game's frames, saved as a list of
// rectangles by the benchmarks, the way a simple SDL2 program would (a window with SDL's
// software renderer, each picture rasterised once by SDL_image), and prints the same figures
// as the game's --stats, for the benchmarks to set against the game's.
//   tumblebrook_reference SCENE.txt [--then SCENE.txt --after SECONDS] [--quit-after SECONDS]
//                         [--pixels FOLDER]
// With --pixels the pictures are read as ready pixels from the folder (and put there the first
// time): the fair partner of the game started with a warm picture cache. With --then it shows a
// second frame after the first, as the game moves on from a screen's first frame (a level's
// opening, under its cover) to the one it settles in: the first frame's pictures are let go
// before the second's are made, as a careful program would. The processor time is the second
// frame's.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ReferenceScene.h"

namespace {

using Clock = std::chrono::steady_clock;
const auto kStarted = Clock::now();

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Processor time used by the whole process so far (every thread), in milliseconds.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tumblebrook_reference SCENE.txt [--quit-after SECONDS]\n");
        return 2;
    }
    double quitAfter = 0.3, after = 0;
    std::string pixels, then;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after") == 0) quitAfter = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--pixels") == 0) pixels = argv[i + 1];
        if (std::strcmp(argv[i], "--then") == 0) then = argv[i + 1];
        if (std::strcmp(argv[i], "--after") == 0) after = std::atof(argv[i + 1]);
    }
    std::vector<reference::Scene> scenes;
    for (const std::string& file : {std::string(argv[1]), then}) {
        if (file.empty()) continue;
        auto scene = reference::load(file);
        if (!scene) {
            std::fprintf(stderr, "tumblebrook_reference: cannot read %s\n", file.c_str());
            return 2;
        }
        scenes.push_back(std::move(*scene));
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tumblebrook_reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1024, 768, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateSoftwareRenderer(SDL_GetWindowSurface(window)) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "tumblebrook_reference: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<double> frames;
    double firstFrame = 0;
    for (size_t shown = 0; shown < scenes.size(); ++shown) {
        const bool last = shown + 1 == scenes.size();
        const auto t = Clock::now();
        reference::Drawing drawing(renderer, scenes[shown], pixels);
        drawing.draw();
        SDL_ShowWindow(window);
        SDL_RenderPresent(renderer);
        SDL_UpdateWindowSurface(window);
        frames.push_back(msSince(t));
        if (shown == 0) {
            firstFrame = msSince(kStarted);
            std::fprintf(stderr, "first frame drawn after %d ms\n", static_cast<int>(firstFrame));
        }
        const double cpuBefore = cpuMs();
        const auto idleFrom = Clock::now();
        const size_t framesBefore = frames.size();
        const double until = last ? quitAfter * 1000 : msSince(kStarted) + after * 1000;
        for (bool open = true; open && msSince(kStarted) < until;) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) open = false;
            const auto f = Clock::now();
            drawing.draw();
            SDL_RenderPresent(renderer);
            SDL_UpdateWindowSurface(window);
            frames.push_back(msSince(f));
            const double left = 1000.0 / 60 - msSince(f);
            if (left > 1) SDL_Delay(static_cast<Uint32>(left));
        }
        if (!last) continue;
        std::fprintf(stderr, "stats: textures %.2f MiB\n",
                     static_cast<double>(drawing.textureBytes()) / (1 << 20));
        // A plain program draws and shows every frame, still or not.
        std::fprintf(stderr, "stats: cpu %.3f ms over %.3f s, %zu frames presented\n",
                     cpuMs() - cpuBefore, msSince(idleFrom) / 1000, frames.size() - framesBefore);
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&](double p) {
        const size_t rank =
            static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(frames.size())));
        return frames[std::min(frames.size() - 1, rank ? rank - 1 : 0)];
    };
    // The process's own high-water mark (getrusage's would include whatever started it).
    double peakMiB = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peakMiB = std::stod(line.substr(6)) / 1024.0;
    std::fprintf(stderr, "stats: first frame %.1f ms after start\n", firstFrame);
    std::fprintf(stderr, "stats: %zu frames: p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                 frames.size(), at(50), at(95), at(99), at(100));
    std::fprintf(stderr, "stats: peak memory %.1f MiB\n", peakMiB);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
