// Drawing costs, against these targets (medians, on a machine with no GPU, under Xvfb):
//   - a frame of a full-screen background plus 60 sprites of 128 px, 10 of them rotating and 10
//     fading: under 8 ms with SDL's software renderer, under 3 ms with the OpenGL one;
//   - no SVG rasterised in a steady frame (counter "rasterised", per frame).
// Start-up, level entry and peak memory are in startup_bench.cpp, against the SDL2 reference.
// The window benchmarks need a display (DISPLAY set, e.g. Xvfb) and skip without one; the
// off-screen frame needs none.
//   xvfb-run -a -s "-screen 0 1024x768x24" build/release/tumblebrook_bench
//       --benchmark_filter='Offscreen|Window' --benchmark_repetitions=5
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Game.h"
#include "InProcess.h"
#include "Programs.h"
#include "engine/Engine.h"
#include "platform/render/Render.h"
#include "platform/session/Session.h"

namespace {

// The benchmark screen: a full-screen background and 60 sprites of 128 px in a grid; sprites
// 0-9 turn a little every frame and 10-19 fade in and out.
struct BenchScreen {
    explicit BenchScreen(const std::filesystem::path& dir) : session(options(dir)) {
        const char* sprites[] = {"art/characters/john.svg", "art/characters/jenny.svg",
                                 "art/cake/flour.svg",      "art/cake/egg.svg",
                                 "art/cake/bowl.svg",       "art/common/star.svg",
                                 "art/doghouse/hammer.svg", "art/doghouse/dog.svg",
                                 "art/menu/rate.svg",       "art/cake/whisk.svg"};
        tb::World& w = session.world();
        auto& root = w.createObject("bench");
        root.addComponent<tb::Canvas>();
        auto& bg = w.createObject("background", &root);
        bg.transform().size = {tb::kCanvasWidth, tb::kCanvasHeight};
        bg.addComponent<tb::Image>().sprite = "art/menu/background.svg";
        for (int i = 0; i < 60; ++i) {
            auto& o = w.createObject("sprite" + std::to_string(i), &root);
            o.transform().size = {128, 128};
            o.transform().localPosition = {-448.0f + 96.0f * static_cast<float>(i % 10),
                                           -300.0f + 120.0f * static_cast<float>(i / 10), 0};
            auto& img = o.addComponent<tb::Image>();
            img.sprite = sprites[i % 10];
            img.preserveAspect = true;
            objects.push_back(&o);
        }
    }
    static tb::SessionOptions options(const std::filesystem::path& dir) {
        registerGameComponents();
        tb::SessionOptions o;
        o.assets = dir;
        o.record = false;
        return o;
    }
    // One frame of motion.
    void animate(int frame) {
        for (int i = 0; i < 10; ++i)
            objects[static_cast<size_t>(i)]->transform().localEuler.z = 3.0f * frame + 7.0f * i;
        for (int i = 10; i < 20; ++i)
            objects[static_cast<size_t>(i)]->findComponent<tb::Image>()->color.a =
                static_cast<uint8_t>(128 + 120 * std::sin(0.1 * frame + i));
    }
    tb::Session session;
    std::vector<tb::GameObject*> objects;
};

void reportStats(benchmark::State& state, const tb::PaintStats& s, int rasterised) {
    state.counters["rasterised"] =
        benchmark::Counter(rasterised, benchmark::Counter::kAvgIterations);
    state.counters["rotated"] = s.rotated;
    state.counters["modulated"] = s.modulated;
    state.counters["textureMiB"] = static_cast<double>(s.textureBytes) / (1 << 20);
}

// The frame drawn off-screen with SDL's software renderer: no display needed, no present.
void FrameOffscreenSoftware(benchmark::State& state) {
    BenchScreen screen(bench::assets());
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        tb::Painter painter(r, screen.session.templates());
        int frame = 0;
        // Warm up over a whole turn, so every texture a steady run needs exists.
        for (; frame < 120; ++frame) {
            screen.animate(frame);
            painter.paint(screen.session.world(), tb::Viewport::fit(1024, 768));
        }
        int rasterised = 0;
        for (auto _ : state) {
            screen.animate(++frame);
            painter.paint(screen.session.world(), tb::Viewport::fit(1024, 768));
            SDL_RenderFlush(r);
            rasterised += painter.lastStats().rasterised;
        }
        reportStats(state, painter.lastStats(), rasterised);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(FrameOffscreenSoftware)->Unit(benchmark::kMillisecond);

// The same frame in a real window, shown: draw and present, as the game does each frame.
void FrameWindow(benchmark::State& state, tb::RendererKind kind) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    BenchScreen screen(bench::assets());
    tb::WindowOptions wo;
    wo.windowed = true;
    wo.renderer = kind;
    // Measured without waiting for the display: the frame's own cost.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    std::string error;
    auto window = tb::Window::open(wo, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    window->show();
    auto* system = screen.session.world().system<tb::RenderSystem>();
    system->attach(window.get());
    int frame = 0;
    for (; frame < 120; ++frame) {
        screen.animate(frame);
        system->present(screen.session.world());
    }
    int rasterised = 0;
    for (auto _ : state) {
        screen.animate(++frame);
        system->present(screen.session.world());
        rasterised += system->windowPainter()->lastStats().rasterised;
    }
    reportStats(state, system->windowPainter()->lastStats(), rasterised);
    state.SetLabel(window->rendererName());
    system->attach(nullptr);
}
BENCHMARK_CAPTURE(FrameWindow, software, tb::RendererKind::Software)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameWindow, opengl, tb::RendererKind::OpenGL)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

using bench::InProcessGame;

// One measured step, on its own so that callgrind can count it alone
// (--toggle-collect='*measuredStep*').
[[gnu::noinline]] void measuredStep(tb::World& world) {
    world.step();
}

// What a step of a still screen costs the window: the step itself and the look at the frame
// that finds nothing to draw (the selection screen waiting for a tap, presented off-screen as
// the window presents it). Run under callgrind for instruction counts that a busy machine does
// not disturb.
void StillScreenStep(benchmark::State& state) {
    InProcessGame game(bench::assets(), {});
    game.boot();
    game.show(shell::GameScene::SELECTION);
    auto* screen = game.world().system<tb::RenderSystem>();
    screen->presentOffscreen();
    for (int i = 0; i < 300; ++i) game.world().step();
    const int64_t presented = screen->framesPresented();
    for (auto _ : state) measuredStep(game.world());
    state.counters["presented"] = static_cast<double>(screen->framesPresented() - presented);
}
BENCHMARK(StillScreenStep)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// What a level waiting for the child costs a step, drawn as the window draws it (off-screen,
// only where the frame changed): its hints pulse and its clips play. Per level.
void WaitingLevelStep(benchmark::State& state) {
    InProcessGame game(bench::assets(), {});
    game.boot();
    game.show(shell::GameScene::SELECTION);
    game.show(bench::levelScene(static_cast<int>(state.range(0))));
    auto* screen = game.world().system<tb::RenderSystem>();
    screen->presentOffscreen();
    for (int i = 0; i < 5 * 60; ++i) game.world().step();
    const int64_t presented = screen->framesPresented();
    int64_t steps = 0;
    for (auto _ : state) {
        measuredStep(game.world());
        ++steps;
    }
    state.counters["presented_share"] =
        static_cast<double>(screen->framesPresented() - presented) / static_cast<double>(steps);
}
BENCHMARK(WaitingLevelStep)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

}  // namespace
