// Start-up, level entry, the steady cake frame and peak memory, each set against the plain SDL2
// reference (bench/reference) drawing the same rectangles with the same pictures, in one run:
//   - first frame from starting the program, with an empty and with a warm picture cache, for the
//     shipped assets and for a copy in which every level has as much art as the cake kitchen
//     (targets: 1.3x the reference cold, 1.1x warm, the same for both copies);
//   - entering each level, from the navigator's call to its first frame drawn, warm cache
//     (target: 30 ms);
//   - a steady frame of the cake kitchen drawn off-screen (target: 1.1x);
//   - peak memory in the menu and in the cake kitchen, window mode (target for the cake: 1.5x);
//   - a short headless run from start to exit.
// The process figures need a display (run under Xvfb) and skip without one:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/release/tumblebrook_bench
//       --benchmark_filter='FirstFrame|EnterLevel|CakeSteadyFrame|PeakMemory'
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "Game.h"
#include "InProcess.h"
#include "Programs.h"
#include "ReferenceScene.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Ui.h"
#include "engine/script/ScriptRunner.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/Render.h"
#include "platform/script/ScriptCommands.h"
#include "platform/session/Session.h"
#include "platform/window/Stats.h"
#include "shell/NavigationManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::exportScene;
using bench::InProcessGame;
using bench::levelScene;
using bench::msSince;
using bench::referenceFirstFrameMs;
using bench::Target;

// A copy of the assets in which each level from 2 on shows as much art as the cake kitchen, in
// files of its own: what start-up would face once every level is drawn.
void makeNineLevelsOfArt(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    std::ifstream in(to / "scenes" / "level0.json");
    std::stringstream cake;
    cake << in.rdbuf();
    for (int level = 2; level <= 8; ++level) {
        const std::string folder = "level" + std::to_string(level);
        std::filesystem::create_directories(to / "art" / folder);
        for (const auto& e : std::filesystem::directory_iterator(to / "art" / "cake")) {
            std::ifstream svg(e.path());
            std::stringstream text;
            text << svg.rdbuf();
            std::ofstream(to / "art" / folder / e.path().filename())
                << text.str() << "<!-- " << folder << " -->\n";
        }
        std::ofstream(to / "scenes" / (folder + ".json"))
            << std::regex_replace(cake.str(), std::regex("art/cake/"), "art/" + folder + "/");
    }
}

std::filesystem::path writeScene(const reference::Scene& scene, const std::filesystem::path& file) {
    reference::save(scene, file.string());
    return file;
}

// The main menu's first frame and the cake kitchen's steady frame, as reference scenes.
struct Scenes {
    reference::Scene menu, cake;
};

Scenes gameScenes(const std::filesystem::path& assets) {
    InProcessGame game(assets, {});
    game.boot();
    Scenes s;
    s.menu = exportScene(game.world(), assets);
    game.show(shell::GameScene::LEVEL0);
    game.world().runFor(5);
    game.frame();
    s.cake = exportScene(game.world(), assets);
    return s;
}

// --- first frame and the menu's peak memory, as processes ---

void FirstFrame(benchmark::State& state, bool nineLevelsOfArt) {
    if (!bench::haveDisplay()) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    bench::Scratch scratch(nineLevelsOfArt ? "nine" : "shipped");
    std::filesystem::path assets = bench::assets();
    if (nineLevelsOfArt) {
        makeNineLevelsOfArt(assets, scratch.path() / "assets");
        assets = scratch.path() / "assets";
    }
    const auto menuScene = writeScene(gameScenes(assets).menu, scratch.path() / "menu.txt");
    const auto cache = scratch.path() / "cache";
    const std::vector<std::string> game = {
        "--windowed",    "--renderer", "software",
        "--verbose",     "--stats",    "--assets",
        assets.string(), "--prefs",    (scratch.path() / "prefs.json").string(),
        "--quit-after",  "1.5"};
    const std::vector<std::string> env = {"XDG_CACHE_HOME=" + cache.string()};
    std::vector<double> ref, cold, warm, refPeak, peak;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            const bench::Run r = bench::runProgram(bench::exeDir() / "tumblebrook_reference",
                                                   {menuScene.string(), "--quit-after", "1.5"});
            std::filesystem::remove_all(cache);
            const bench::Run c = bench::runProgram(bench::exeDir() / "tumblebrook", game, env);
            const bench::Run w = bench::runProgram(bench::exeDir() / "tumblebrook", game, env);
            if (r.firstFrameMs < 0 || c.firstFrameMs < 0 || w.firstFrameMs < 0) {
                const std::string why = "a program drew no frame: " +
                                        (r.firstFrameMs < 0 ? r.output : c.output).substr(0, 300);
                state.SkipWithError(why.c_str());
                return;
            }
            ref.push_back(r.firstFrameMs);
            cold.push_back(c.firstFrameMs);
            warm.push_back(w.firstFrameMs);
            refPeak.push_back(r.peakMiB);
            peak.push_back(w.peakMiB);
        }
        state.SetIterationTime(bench::median(warm) / 1000.0);
    }
    const double r = bench::median(ref);
    state.counters["reference_ms"] = r;
    state.counters["cold_ms"] = bench::median(cold);
    state.counters["warm_ms"] = bench::median(warm);
    state.counters["cold_ratio"] = bench::median(cold) / r;
    state.counters["warm_ratio"] = bench::median(warm) / r;
    state.counters["menu_peak_MiB"] = bench::median(peak);
    state.counters["reference_peak_MiB"] = bench::median(refPeak);
    state.counters["menu_peak_ratio"] = bench::median(peak) / bench::median(refPeak);
}
BENCHMARK_CAPTURE(FirstFrame, shipped, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(FirstFrame, nineLevelsOfArt, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A short headless run, from starting the process to its exit: loading the game and the script's
// six frames, with nothing after the last line (in particular no wait for the silent audio
// thread the sound checks use).
void HeadlessRun(benchmark::State& state) {
    bench::Scratch scratch("headless");
    const auto script = scratch.path() / "script.txt";
    std::ofstream(script) << "wait 0.1\n";
    std::vector<double> runs;
    for (auto _ : state) {
        const auto t = Clock::now();
        const bench::Run r = bench::runProgram(bench::exeDir() / "tumblebrook",
                                               {"--headless", "--script", script.string()});
        runs.push_back(msSince(t));
        if (r.status != 0) {
            state.SkipWithError(("the run failed: " + r.output.substr(0, 300)).c_str());
            return;
        }
        state.SetIterationTime(runs.back() / 1000.0);
    }
    state.counters["median_ms"] = bench::median(runs);
}
BENCHMARK(HeadlessRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// --- entering a level, in this process, off-screen ---

void EnterLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::Scratch scratch("enter" + std::to_string(level));
    const auto assets = bench::assets();
    const auto cache = scratch.path() / "cache";
    // The first visit fills the cache; every measured one is a first visit of a new run.
    auto visit = [&](reference::Scene* seen) {
        tb::forgetDecodedPictures();
        InProcessGame game(assets, cache);
        game.boot();
        game.show(shell::GameScene::SELECTION);
        const auto t = Clock::now();
        game.show(levelScene(level));
        const double ms = msSince(t);
        if (seen) *seen = exportScene(game.world(), assets);
        return ms;
    };
    reference::Scene scene;
    const double coldMs = visit(&scene);
    std::vector<double> game, ref;
    for (auto _ : state) {
        game.push_back(visit(nullptr));
        ref.push_back(referenceFirstFrameMs(scene));
        state.SetIterationTime(game.back() / 1000.0);
    }
    state.counters["cold_ms"] = coldMs;
    state.counters["warm_ms"] = bench::median(game);
    state.counters["reference_ms"] = bench::median(ref);
    state.counters["warm_ratio"] = bench::median(game) / bench::median(ref);
}
BENCHMARK(EnterLevel)
    ->DenseRange(0, 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// --- the steady cake frame, off-screen, interleaved with the reference ---

void CakeSteadyFrame(benchmark::State& state) {
    bench::Scratch scratch("cake");
    const auto assets = bench::assets();
    InProcessGame game(assets, scratch.path() / "cache");
    game.boot();
    game.show(shell::GameScene::LEVEL0);
    for (int i = 0; i < 300; ++i)
        game.frame();  // the opening routine is over; the idle motions run
    const reference::Scene scene = exportScene(game.world(), assets);
    Target refTarget;
    reference::Drawing drawing(refTarget.renderer, scene);
    int rasterised = 0, frames = 0;
    std::vector<double> gameMs, refMs;
    for (auto _ : state) {
        game.world().step();
        auto t = Clock::now();
        game.painter->paint(game.world(), tb::Viewport::fit(1024, 768));
        SDL_RenderFlush(game.target.renderer);
        gameMs.push_back(msSince(t));
        rasterised += game.painter->lastStats().rasterised;
        ++frames;
        t = Clock::now();
        drawing.draw();
        SDL_RenderFlush(refTarget.renderer);
        refMs.push_back(msSince(t));
        state.SetIterationTime(gameMs.back() / 1000.0);
    }
    state.counters["game_ms"] = bench::median(gameMs);
    state.counters["reference_ms"] = bench::median(refMs);
    state.counters["ratio"] = bench::median(gameMs) / bench::median(refMs);
    state.counters["rasterised_per_frame"] = frames ? static_cast<double>(rasterised) / frames : 0;
    state.counters["canvas_cleared"] = game.painter->lastStats().canvasCleared ? 1 : 0;
}
BENCHMARK(CakeSteadyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// --- peak memory in the cake kitchen, as processes in a window ---

void PeakMemoryCake(benchmark::State& state) {
    if (!bench::haveDisplay()) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    bench::Scratch scratch("cakepeak");
    const auto cakeScene =
        writeScene(gameScenes(bench::assets()).cake, scratch.path() / "cake.txt");
    const std::vector<std::string> play = {"--play-cake-window",
                                           (scratch.path() / "cache").string()};
    bench::runProgram(bench::exeDir() / "tumblebrook_bench", play);  // fills the cache
    std::vector<double> game, ref;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            const bench::Run g = bench::runProgram(bench::exeDir() / "tumblebrook_bench", play);
            const bench::Run r = bench::runProgram(bench::exeDir() / "tumblebrook_reference",
                                                   {cakeScene.string(), "--quit-after", "3"});
            if (g.peakMiB < 0 || r.peakMiB < 0) {
                state.SkipWithError(
                    ("no figure: " + g.output.substr(0, 300) + r.output.substr(0, 300)).c_str());
                return;
            }
            game.push_back(g.peakMiB);
            ref.push_back(r.peakMiB);
        }
    }
    state.counters["cake_peak_MiB"] = bench::median(game);
    state.counters["reference_peak_MiB"] = bench::median(ref);
    state.counters["cake_peak_ratio"] = bench::median(game) / bench::median(ref);
}
BENCHMARK(PeakMemoryCake)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace bench {

// The child of PeakMemoryCake: the game in a window with its picture cache, from the menu through
// the selection screen into the cake kitchen, drawing every frame, for ten seconds of the level.
int playCakeInWindow(const std::filesystem::path& cache) {
    registerGameComponents();
    tb::WindowOptions wo;
    wo.windowed = true;
    wo.renderer = tb::RendererKind::Software;
    std::string error;
    auto window = tb::Window::open(wo, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    window->show();
    {
        tb::SessionOptions o;
        o.assets = assets();
        o.pictureCache = cache;
        tb::Session session(o);
        // Sound as the game has it with no sound card: the mixer running silently, clips decoded.
        if (auto audio = tb::MixerAudio::open(o.assets, true, error))
            session.useAudio(std::move(audio));
        auto* screen = session.world().system<tb::RenderSystem>();
        screen->attach(window.get());
        session.world().frameTimed = [&](auto) { screen->present(session.world()); };
        session.loadStartScene();
        session.world().step();
        tb::ScriptRunner runner(session.world());
        tb::addPointerCommands(runner);
        std::istringstream script(
            "tap John\nwait 2.1\ntap cookingfun\nwait 2.1\nexpect screen LEVEL0\nwait 10\n");
        std::ostringstream err;
        if (runner.run(script, err) != 0) {
            std::fprintf(stderr, "%s", err.str().c_str());
            return 1;
        }
        if (std::getenv("TB_BENCH_VERBOSE"))
            std::fprintf(
                stderr, "textures held: %.1f MiB\n",
                static_cast<double>(screen->windowPainter()->lastStats().textureBytes) / (1 << 20));
        screen->attach(nullptr);
    }
    tb::FrameStats none;
    std::fputs(none.report().c_str(), stderr);
    return 0;
}

}  // namespace bench
