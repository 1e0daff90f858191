// The game in a window, started by the benchmarks as a program of its own (the game's code and
// libraries and nothing else, so its memory is the game's): it goes to one screen the way a
// child does (taps, and the waits in real time, a frame drawn whenever one is due), reports how
// long entering it took, then leaves the real window loop running on it for a while, untouched,
// and reports the processor time that cost and the frames it presented; at the end, its peak
// memory.
//
//   tumblebrook_window_child SCREEN CACHE SETTLE IDLE
//
// SCREEN is menu, selection or a level's button name (cookingfun ...); CACHE the picture cache
// folder; SETTLE the seconds left on the screen before IDLE seconds of the window loop.
// Everything is printed on standard error for the parent to read:
//   child: entered SCREEN in MS ms
//   child: cpu MS ms over S s, N frames presented
//   child: still S s, cpu MS ms        (the seconds of that in which no frame was presented)
//   stats: peak memory MIB MiB
// TB_BENCH_SMAPS=1 adds where the resident memory is, by mapping.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "Game.h"
#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/script/ScriptRunner.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/Render.h"
#include "platform/script/ScriptCommands.h"
#include "platform/session/Session.h"
#include "platform/window/Stats.h"
#include "platform/window/WindowLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Where the resident memory is, by kind of mapping (TB_BENCH_SMAPS=1): what to cut next.
void printResidentKinds() {
    std::ifstream in("/proc/self/smaps");
    std::map<std::string, long> kib;
    std::string kind;
    const std::regex head(R"(^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, head)) {
            kind = m[1].str();
            if (kind.empty()) kind = "[anonymous]";
            const auto slash = kind.rfind('/');
            if (slash != std::string::npos) kind = kind.substr(slash + 1);
        } else if (line.rfind("Rss:", 0) == 0) {
            kib[kind] += std::stol(line.substr(4));
        }
    }
    for (const auto& [name, k] : kib)
        if (k >= 256) std::fprintf(stderr, "child: resident %6ld KiB %s\n", k, name.c_str());
}

// The resident memory now and its high-water mark so far (TB_BENCH_SMAPS=1), in MiB.
void printMemory(const std::string& when) {
    if (!std::getenv("TB_BENCH_SMAPS")) return;
    std::ifstream in("/proc/self/status");
    double rss = 0, hwm = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::stod(line.substr(6)) / 1024;
    }
    std::fprintf(stderr, "child: memory %s: %.1f MiB, peak %.1f MiB\n", when.c_str(), rss, hwm);
}

int run(const std::filesystem::path& assets, const std::string& screenName,
        const std::filesystem::path& cache, double settle, double idle) {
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
    std::string script;
    std::string expected;
    if (screenName == "menu") {
        expected = "MAINMENU";
    } else if (screenName == "selection") {
        script = "tap John\nwait 2.1\n";
        expected = "SELECTION";
    } else {
        script = "tap John\nwait 2.1\ntap " + screenName + "\nwait 2.1\n";
        expected = "LEVEL";
    }
    {
        tb::SessionOptions o;
        o.assets = assets;
        o.pictureCache = cache;
        o.record = false;
        tb::Session session(o);
        // Sound as the game has it with no sound card: the mixer running silently, clips decoded.
        if (auto audio = tb::MixerAudio::open(o.assets, true, error))
            session.useAudio(std::move(audio));
        tb::World& world = session.world();
        auto* screen = world.system<tb::RenderSystem>();
        screen->attach(window.get());
        session.loadStartScene();
        world.step();
        window->show();
        screen->present(world);
        printMemory("first frame");

        // The screen change heard from the navigator, in the step that makes it.
        std::string changedTo;
        const int listener = tb::Trace::global().listen([&](const tb::TraceEvent& e) {
            if (e.kind == "screen") changedTo = e.detail;
        });
        // Steps in real time, each followed by the window's present, as the window loop does
        // (its events read too, so none is left over for the measured part).
        tb::PrimaryPointer pointer;
        auto next = Clock::now();
        world.frameTimed = [&](Clock::duration took) {
            const auto t = Clock::now();
            tb::pumpWindowEvents(world, *window, pointer);
            screen->present(world);
            if (!changedTo.empty()) printMemory("after the step to " + changedTo);
            if (!changedTo.empty() && changedTo.rfind(expected, 0) == 0) {
                const double ms =
                    std::chrono::duration<double, std::milli>(took + (Clock::now() - t)).count();
                std::fprintf(stderr, "child: entered %s in %.3f ms\n", changedTo.c_str(), ms);
            }
            changedTo.clear();
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        };
        tb::ScriptRunner runner(session.world());
        tb::addPointerCommands(runner);
        std::ostringstream failure;
        std::istringstream lines(script + "wait " + std::to_string(settle) + "\n");
        if (runner.run(lines, failure) != 0) {
            std::fprintf(stderr, "%s", failure.str().c_str());
            return 1;
        }
        world.frameTimed = nullptr;
        tb::Trace::global().unlisten(listener);

        if (idle > 0) {
            // The window loop a second at a time, to tell the seconds in which nothing moved (no
            // frame presented) from the others. (Each second starts with a step of its own, which
            // does not matter to what is measured.)
            const double cpu = cpuMs();
            const int64_t presented = screen->framesPresented();
            const auto from = Clock::now();
            double stillMs = 0;
            int stillSeconds = 0;
            for (int second = 0; second < static_cast<int>(idle); ++second) {
                const double c = cpuMs();
                const int64_t p = screen->framesPresented();
                tb::runWindowLoop(world, *window, Clock::now(), 1.0);
                if (screen->framesPresented() == p) {
                    stillMs += cpuMs() - c;
                    ++stillSeconds;
                }
            }
            std::fprintf(stderr, "child: cpu %.3f ms over %.3f s, %lld frames presented\n",
                         cpuMs() - cpu, std::chrono::duration<double>(Clock::now() - from).count(),
                         static_cast<long long>(screen->framesPresented() - presented));
            std::fprintf(stderr, "child: still %d s, cpu %.3f ms\n", stillSeconds, stillMs);
        }
        printMemory("at the end");
        if (std::getenv("TB_BENCH_SMAPS") && screen->windowPainter())
            std::fprintf(
                stderr, "child: textures %.2f MiB\n",
                static_cast<double>(screen->windowPainter()->lastStats().textureBytes) / (1 << 20));
        if (std::getenv("TB_BENCH_SMAPS")) printResidentKinds();
        screen->attach(nullptr);
    }
    tb::FrameStats none;
    std::fputs(none.report().c_str(), stderr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tumblebrook_window_child SCREEN CACHE SETTLE IDLE\n");
        return 2;
    }
    const auto assets = tb::findAssetsDir(argv[0]);
    if (!assets) {
        std::fprintf(stderr, "tumblebrook_window_child: no assets beside the program\n");
        return 2;
    }
    return run(*assets, argv[1], argv[2], std::atof(argv[3]), std::atof(argv[4]));
}
