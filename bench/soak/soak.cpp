// A long, random playthrough of the real game, headless, measuring memory as it goes: taps and
// drags on whatever is on the screen (and now and then on nothing, or the back key) for as many
// frames as asked. Memory that keeps growing here grows in a child's long afternoon of play.
//
//   tumblebrook_soak [--frames N] [--every N] [--seed N] [--record] [--draw]
//
// Prints one line every --every frames: frame, resident memory, heap in use, trace events kept,
// live objects, screens shown so far. --record keeps the trace and the sounds in memory the way
// tests do; --draw paints every frame off-screen the way the window does (much slower). SIGTERM
// and SIGINT end it between two gestures, with the last line printed and the signal's status.
#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Game.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/script/ScriptRunner.h"
#include "platform/render/Render.h"
#include "platform/script/ScriptCommands.h"
#include "platform/session/Session.h"
#include "platform/signals/StopSignals.h"

namespace {

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long heapKiB() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// Everything a finger could land on now: active images that take taps.
std::vector<tb::GameObject*> touchable(tb::World& world) {
    std::vector<tb::GameObject*> out;
    world.forEachObject([&](tb::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* img = o.findComponent<tb::Image>();
        if (img && img->enabled() && img->raycastTarget) out.push_back(&o);
    });
    return out;
}

size_t objectCount(tb::World& world) {
    size_t n = 0;
    world.forEachObject([&](tb::GameObject&) { ++n; });
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    tb::installStopSignals();
    long frames = 600000, every = 60000;
    unsigned seed = 1;
    bool record = false, draw = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> long {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return std::atol(argv[++i]);
        };
        if (a == "--frames")
            frames = next();
        else if (a == "--every")
            every = next();
        else if (a == "--seed")
            seed = static_cast<unsigned>(next());
        else if (a == "--record")
            record = true;
        else if (a == "--draw")
            draw = true;
        else {
            std::fprintf(stderr,
                         "usage: tumblebrook_soak [--frames N] [--every N] [--seed N] [--record] "
                         "[--draw]\n");
            return 2;
        }
    }
    registerGameComponents();
    tb::SessionOptions o;
    o.assets = TB_BENCH_ASSETS_DIR;
    o.record = record;
    tb::Session session(o);
    // As the headless program has it: a script runner listening to the trace.
    tb::ScriptRunner runner(session.world());
    tb::addPointerCommands(runner);
    tb::World& w = session.world();
    std::map<std::string, long> shown;  // screen -> times shown
    tb::Trace::global().listen([&](const tb::TraceEvent& e) {
        if (e.kind == "screen") ++shown[e.detail];
    });
    session.loadStartScene();
    w.step();

    std::mt19937 rng(seed);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto randomPoint = [&] {
        return tb::Vec2{static_cast<float>(rng() % 1024), static_cast<float>(rng() % 768)};
    };
    SDL_Surface* canvas = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tb::Painter> painter;
    if (draw) {
        canvas = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(canvas);
        painter = std::make_unique<tb::Painter>(renderer, session.templates());
    }
    auto step = [&] {
        w.step();
        if (painter) painter->paint(w, tb::Viewport::fit(1024, 768));
    };
    auto report = [&] {
        long screens = 0;
        for (const auto& [name, n] : shown) screens += n;
        std::printf("%10ld %10ld %10ld %10zu %8zu %8ld\n", static_cast<long>(w.frame()),
                    residentKiB(), heapKiB(), tb::Trace::global().events().size(), objectCount(w),
                    screens);
        std::fflush(stdout);
    };
    std::printf("%10s %10s %10s %10s %8s %8s\n", "frame", "rss_kib", "heap_kib", "trace", "objects",
                "screens");
    long nextReport = 0;
    while (w.frame() < frames && !tb::stopSignal()) {
        if (w.frame() >= nextReport) {
            report();
            nextReport += every;
        }
        const auto targets = touchable(w);
        auto pick = [&] {
            if (targets.empty() || chance(15)) return randomPoint();
            return targets[rng() % targets.size()]->canvasCentre();
        };
        const int gesture = static_cast<int>(rng() % 100);
        if (gesture < 3) {
            w.keys().pressBack();
            step();
        } else if (gesture < 65) {
            const tb::Vec2 at = pick();
            w.pointer().queue({tb::PointerEvent::Kind::Press, at});
            step();
            w.pointer().queue({tb::PointerEvent::Kind::Release, at});
            step();
        } else {
            const tb::Vec2 from = pick(), to = pick();
            w.pointer().queue({tb::PointerEvent::Kind::Press, from});
            step();
            const int moves = 6 + static_cast<int>(rng() % 30);
            for (int m = 1; m <= moves; ++m) {
                const float k = static_cast<float>(m) / static_cast<float>(moves);
                w.pointer().queue({tb::PointerEvent::Kind::Move,
                                   {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}});
                step();
            }
            w.pointer().queue({tb::PointerEvent::Kind::Release, to});
            step();
        }
        for (int idle = static_cast<int>(rng() % 90); idle > 0; --idle) step();
    }
    report();
    for (const auto& [name, n] : shown) std::printf("%s shown %ld times\n", name.c_str(), n);
    if (const int signal = tb::stopSignal())
        std::fprintf(stderr, "stopped by %s\n", tb::signalName(signal).c_str());
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (canvas) SDL_FreeSurface(canvas);
    return tb::stopSignal() ? tb::stoppedStatus(tb::stopSignal()) : 0;
}
