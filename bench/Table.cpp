// The table of the game's costs on a tablet, each figure set against the plain SDL2 reference
// (bench/reference) in the same run, over several rounds, with its median and its spread:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/release/tumblebrook_bench --table
//       [--rounds N] [--displays :1,:2,...] [--screens menu,selection,cookingfun,...]
//
// Each round runs, for every screen (the main menu, the selection screen, the nine levels):
//   - the game in a window (tumblebrook_window_child) with a warm picture cache: taken to the
//     screen by taps in real time, left to settle, then left untouched in the real window loop:
//     its processor time and the frames it presented there, how long entering the screen took,
//     and its peak memory;
//   - the same with an empty picture cache: the peak memory of a first start;
//   - the reference showing the screen's frame in a window, with its pictures read from ready
//     pixels (warm) and rasterised afresh (cold): its peak memory, and its processor time drawing
//     the frame 60 times a second as a plain program does;
//   - for the levels, the first entry in a process of its own with an empty cache, from the
//     selection screen's tap, against the reference rasterising and drawing the same frame.
// One program runs at a time on each display: DISPLAY alone, or each of --displays (X servers of
// their own, so that no window is ever exposed by another's coming and going, which is a window
// change the game rightly draws again for). Processor times and memory are per process and
// barely mind programs running beside them; the entry times mind a busy machine, which is why
// each figure is a median of rounds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>

#include "InProcess.h"
#include "Programs.h"
#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/script/ScriptRunner.h"
#include "platform/script/ScriptCommands.h"

namespace bench {
namespace {

struct Screen {
    std::string name;  // "menu", "selection" or the level's button
    std::filesystem::path first;  // the frame the screen appears with
    std::filesystem::path scene;  // the frame it settles in
    bool level = false;
};

const char* const kLevels[] = {"cookingfun", "doghouseRepairing", "fridgeCleaning",
                               "dinnerTime", "plantingTime",      "roomCleaning",
                               "dogFeeding", "toiletCleaning",    "dishesCleanup"};

// Seconds a screen is left before it is measured (a level's opening routine is over by then),
// and measured untouched.
constexpr double kSettle = 5;
constexpr double kStillIdle = 30;
constexpr double kLevelIdle = 10;

std::optional<double> number(const std::string& text, const std::string& pattern, int group = 1) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return std::nullopt;
    return std::stod(m[group]);
}

// What one program reported.
struct Report {
    double peakMiB = -1;
    std::optional<double> entryMs;
    std::optional<double> cpuPercent;
    std::optional<double> presentsPerSecond;
    std::optional<double> stillCpuPercent;  // over the seconds in which nothing was presented
    std::string output;
};

Report read(const Run& r) {
    Report out;
    out.peakMiB = r.status == 0 ? r.peakMiB : -1;
    out.output = r.output;
    out.entryMs = number(r.output, R"(child: entered \S+ in ([0-9.]+) ms)");
    std::smatch m;
    if (std::regex_search(r.output, m,
                          std::regex(R"(cpu ([0-9.]+) ms over ([0-9.]+) s, ([0-9]+) frames)"))) {
        const double seconds = std::stod(m[2]);
        out.cpuPercent = std::stod(m[1]) / (seconds * 1000) * 100;
        out.presentsPerSecond = std::stod(m[3]) / seconds;
    }
    if (std::regex_search(r.output, m,
                          std::regex(R"(child: still ([0-9]+) s, cpu ([0-9.]+) ms)")) &&
        std::stoi(m[1]) > 0)
        out.stillCpuPercent = std::stod(m[2]) / (std::stod(m[1]) * 1000) * 100;
    return out;
}

// The frames the reference shows: each screen as the game shows it once it has settled.
std::vector<Screen> exportScreens(const std::filesystem::path& folder,
                                  const std::vector<std::string>& wanted) {
    std::vector<Screen> out;
    for (const std::string& name : wanted) {
        InProcessGame game(assets(), {});
        game.boot();
        tb::ScriptRunner runner(game.session.world());
        tb::addPointerCommands(runner);
        std::string script = "wait 1\n";
        if (name != "menu") script += "tap John\nwait 2.1\n";
        if (name != "menu" && name != "selection") script += "tap " + name + "\nwait 2\n";
        Screen s{name, folder / (name + ".first.txt"), folder / (name + ".txt"),
                 name != "menu" && name != "selection"};
        // The frame the screen comes with (the menu's is the start's), and the one it settles
        // in: the game's peak can be in either, so the reference shows both, one after the other.
        bool firstSaved = false;
        std::string changedTo;
        const int listener = tb::Trace::global().listen([&](const tb::TraceEvent& e) {
            if (e.kind == "screen") changedTo = e.detail;
        });
        game.world().frameTimed = [&](auto) {
            const bool arrived = name == "menu"        ? changedTo == "MAINMENU"
                                 : name == "selection" ? changedTo == "SELECTION"
                                                       : changedTo.rfind("LEVEL", 0) == 0;
            if (arrived && !firstSaved) {
                reference::save(exportScene(game.world(), assets()), s.first.string());
                firstSaved = true;
            }
            changedTo.clear();
        };
        if (name == "menu") {
            // The menu came with the boot's first frame.
            reference::save(exportScene(game.world(), assets()), s.first.string());
            firstSaved = true;
        }
        std::istringstream in(script + "wait " + std::to_string(kSettle) + "\n");
        std::ostringstream err;
        const int rc = runner.run(in, err);
        game.world().frameTimed = nullptr;
        tb::Trace::global().unlisten(listener);
        if (rc != 0 || !firstSaved) {
            std::fprintf(stderr, "cannot reach %s: %s", name.c_str(), err.str().c_str());
            continue;
        }
        game.frame();
        reference::save(exportScene(game.world(), assets()), s.scene.string());
        out.push_back(s);
    }
    return out;
}

// A figure over the rounds: its median and the lowest and highest round.
struct Spread {
    double median = 0, low = 0, high = 0;
    size_t n = 0;
};

Spread spread(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !(x >= 0); }), v.end());
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = median(v);
    s.low = v.front();
    s.high = v.back();
    s.n = v.size();
    return s;
}

std::string show(const Spread& s, const char* format) {
    if (s.n == 0) return "–";
    char buf[128];
    std::string f = std::string(format) + " (" + format + "–" + format + ")";
    std::snprintf(buf, sizeof buf, f.c_str(), s.median, s.low, s.high);
    return buf;
}

// Everything measured of one screen, one entry per round.
struct Measured {
    std::vector<double> cpu, stillCpu, presents, refCpu, entryWindow, peakWarm, refPeakWarm,
        peakCold, refPeakCold, enterGame, enterRef;
    std::vector<double> ratio(const std::vector<double>& a, const std::vector<double>& b) const {
        std::vector<double> r;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            r.push_back(a[i] > 0 && b[i] > 0 ? a[i] / b[i] : -1);
        return r;
    }
};

// Runs each piece of work on one of the displays, one at a time per display; a piece is given
// the DISPLAY entry of the environment its programs are to run with.
using Work = std::function<void(const std::string& display)>;
void runAll(const std::vector<Work>& work, const std::vector<std::string>& displays) {
    std::mutex lock;
    size_t next = 0;
    std::vector<std::future<void>> slots;
    for (const std::string& display : displays)
        slots.push_back(std::async(std::launch::async, [&, display] {
            for (;;) {
                size_t mine = 0;
                {
                    std::lock_guard guard(lock);
                    if (next == work.size()) return;
                    mine = next++;
                }
                work[mine]("DISPLAY=" + display);
            }
        }));
    for (auto& s : slots) s.get();
}

}  // namespace

int exportScreenFiles(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> names = {"menu", "selection"};
    names.insert(names.end(), std::begin(kLevels), std::end(kLevels));
    for (const Screen& s : exportScreens(folder, names)) std::printf("%s\n", s.scene.c_str());
    return 0;
}

int runTable(int rounds, std::vector<std::string> displays, const std::vector<std::string>& only) {
    if (!haveDisplay()) {
        std::fprintf(stderr, "the table needs a display (run under Xvfb)\n");
        return 1;
    }
    std::vector<std::string> names = {"menu", "selection"};
    names.insert(names.end(), std::begin(kLevels), std::end(kLevels));
    if (!only.empty()) names = only;
    if (displays.empty()) displays = {std::getenv("DISPLAY")};
    Scratch scratch("table");
    const auto child = exeDir() / "tumblebrook_window_child";
    const auto reference = exeDir() / "tumblebrook_reference";
    const auto warmCache = scratch.path() / "cache";
    const auto readyPixels = scratch.path() / "pixels";
    std::filesystem::create_directories(readyPixels);
    std::fprintf(stderr, "table: exporting the screens\n");
    const std::vector<Screen> screens = exportScreens(scratch.path(), names);
    auto idleOf = [](const Screen& s) {
        return s.level ? kLevelIdle : s.name == "selection" ? kStillIdle : kLevelIdle;
    };
    auto gameRun = [&](const std::string& display, const Screen& s,
                       const std::filesystem::path& cache, double idle) {
        return read(runProgram(
            child,
            {s.name, cache.string(), std::to_string(s.level ? kSettle : 1), std::to_string(idle)},
            {display}));
    };
    auto referenceRun = [&](const std::string& display, const Screen& s, bool warm,
                            double seconds) {
        std::vector<std::string> args = {s.first.string(),
                                         "--then",
                                         s.scene.string(),
                                         "--after",
                                         "0.5",
                                         "--quit-after",
                                         std::to_string(seconds + 0.5)};
        if (warm) {
            args.push_back("--pixels");
            args.push_back(readyPixels.string());
        }
        return read(runProgram(reference, args, {display}));
    };

    // The warm cache and the ready pixels, filled once.
    {
        std::fprintf(stderr, "table: filling the caches\n");
        std::vector<Work> work;
        for (const Screen& s : screens) {
            work.emplace_back([&, s](const std::string& d) { gameRun(d, s, warmCache, 0); });
            work.emplace_back([&, s](const std::string& d) { referenceRun(d, s, true, 0.5); });
        }
        // One at a time: two writers of one cache entry would both rasterise it.
        runAll(work, {displays.front()});
    }

    std::map<std::string, Measured> measured;
    std::mutex lock;
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "table: round %d of %d\n", round + 1, rounds);
        std::vector<Work> work;
        for (const Screen& s : screens) {
            Measured& m = measured[s.name];
            work.emplace_back([&, s, round](const std::string& d) {
                const Report w = gameRun(d, s, warmCache, idleOf(s));
                const Report r = referenceRun(d, s, true, idleOf(s) + 0.5);
                const auto cold = scratch.path() / ("cold-" + s.name + "-" + std::to_string(round));
                const Report c = gameRun(d, s, cold, 0);
                std::filesystem::remove_all(cold);
                const Report rc = referenceRun(d, s, false, 1);
                std::optional<double> game, ref;
                if (s.level) {
                    const auto fresh =
                        scratch.path() / ("enter-" + s.name + "-" + std::to_string(round));
                    const Run e =
                        runProgram(exeDir() / "tumblebrook_bench",
                                   {"--enter-child", s.name, fresh.string(), s.first.string()});
                    std::filesystem::remove_all(fresh);
                    game = number(e.output, R"(enter: game ([0-9.]+) ms)");
                    ref = number(e.output, R"(reference ([0-9.]+) ms)");
                }
                std::lock_guard guard(lock);
                for (const Report* p : {&w, &r, &c, &rc})
                    if (p->peakMiB < 0)
                        std::fprintf(stderr, "table: %s: a run failed: %s\n", s.name.c_str(),
                                     p->output.substr(0, 400).c_str());
                m.cpu.push_back(w.cpuPercent.value_or(-1));
                m.stillCpu.push_back(w.stillCpuPercent.value_or(-1));
                m.presents.push_back(w.presentsPerSecond.value_or(-1));
                m.refCpu.push_back(r.cpuPercent.value_or(-1));
                m.entryWindow.push_back(w.entryMs.value_or(-1));
                m.peakWarm.push_back(w.peakMiB);
                m.refPeakWarm.push_back(r.peakMiB);
                m.peakCold.push_back(c.peakMiB);
                m.refPeakCold.push_back(rc.peakMiB);
                m.enterGame.push_back(game.value_or(-1));
                m.enterRef.push_back(ref.value_or(-1));
            });
        }
        runAll(work, displays);
    }

    // Per screen, then the summary: the worst screen against each goal.
    std::printf("\n%d rounds; each figure the median, with the lowest and highest round.\n\n",
                rounds);
    std::printf(
        "| screen | CPU %% (frames/s) | CPU %% when still | reference CPU %% | peak warm MiB"
        " | x reference | peak cold MiB | x reference | enter cold, in process | enter warm,"
        " window ms |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    struct Worst {
        double value = -1;
        std::string screen, text;
        void offer(const Spread& s, const std::string& name, const std::string& shown) {
            if (s.n && s.median > value) {
                value = s.median;
                screen = name;
                text = shown;
            }
        }
    } stillCpu, levelStillCpu, levelCpu, menuCpu, warmPeak, coldPeak, enterCold, enterWarm;
    double stillPresents = -1;
    for (const Screen& s : screens) {
        const Measured& m = measured[s.name];
        const Spread cpu = spread(m.cpu), fps = spread(m.presents), refCpu = spread(m.refCpu);
        const Spread still = spread(m.stillCpu);
        const Spread cpuRatio = spread(m.ratio(m.cpu, m.refCpu));
        const Spread warm = spread(m.peakWarm),
                     warmRatio = spread(m.ratio(m.peakWarm, m.refPeakWarm));
        const Spread cold = spread(m.peakCold),
                     coldRatio = spread(m.ratio(m.peakCold, m.refPeakCold));
        const Spread enter = spread(m.ratio(m.enterGame, m.enterRef));
        const Spread window = spread(m.entryWindow);
        std::printf("| %s | %s (%.0f) | %s | %s | %s | %s | %s | %s | %s | %s |\n", s.name.c_str(),
                    show(cpu, "%.2f").c_str(), fps.median, show(still, "%.2f").c_str(),
                    show(refCpu, "%.2f").c_str(), show(warm, "%.1f").c_str(),
                    show(warmRatio, "%.2f").c_str(), show(cold, "%.1f").c_str(),
                    show(coldRatio, "%.2f").c_str(), s.level ? show(enter, "%.2fx").c_str() : "–",
                    s.name != "menu" ? show(window, "%.1f").c_str() : "–");
        if (s.name == "selection") {
            stillCpu.offer(cpu, s.name,
                           show(cpu, "%.2f %%") + ", " + show(cpuRatio, "%.2fx") + " reference");
            stillPresents = fps.median * kStillIdle;
        }
        if (s.name == "menu")
            menuCpu.offer(cpu, s.name,
                          show(cpu, "%.2f %%") + ", " + show(cpuRatio, "%.2fx") + " reference");
        if (s.level) {
            levelStillCpu.offer(still, s.name, show(still, "%.2f %%"));
            char moving[64];
            std::snprintf(moving, sizeof moving, " at %.0f frames/s", fps.median);
            levelCpu.offer(
                cpu, s.name,
                show(cpu, "%.2f %%") + moving + ", " + show(cpuRatio, "%.2fx") + " reference");
            enterCold.offer(enter, s.name, show(enter, "%.2fx"));
            enterWarm.offer(window, s.name, show(window, "%.1f ms"));
        }
        warmPeak.offer(warmRatio, s.name, show(warmRatio, "%.2fx"));
        coldPeak.offer(coldRatio, s.name, show(coldRatio, "%.2fx"));
    }
    std::printf(
        "\n| figure | measured (worst screen) | goal | holds |\n| --- | --- | --- | --- |\n");
    auto row = [](const char* figure, const Worst& w, const char* goal, double limit) {
        if (w.value < 0) return;
        std::printf("| %s | %s (%s) | %s | %s |\n", figure, w.text.c_str(), w.screen.c_str(), goal,
                    w.value <= limit ? "yes" : "no");
    };
    row("CPU on a still screen, 30 s, no input", stillCpu, "<= 0.5 % of a core", 0.5);
    if (stillPresents >= 0)
        std::printf("| frames presented there in the 30 s | %.0f | none | %s |\n", stillPresents,
                    stillPresents == 0 ? "yes" : "no");
    row("CPU in a level waiting for the child, in the seconds nothing moves", levelStillCpu,
        "<= 1.5 %", 1.5);
    if (levelCpu.value >= 0)
        std::printf(
            "| CPU in a level waiting for the child, its hints moving | %s (%s) | – | – |\n",
            levelCpu.text.c_str(), levelCpu.screen.c_str());
    if (menuCpu.value >= 0)
        std::printf("| CPU on the main menu, its family hopping in turn | %s | – | – |\n",
                    menuCpu.text.c_str());
    row("peak memory, warm", warmPeak, "<= 1.25x reference", 1.25);
    row("peak memory, cold", coldPeak, "<= 1.4x reference", 1.4);
    row("entering a level, cold, in process", enterCold, "<= 1.1x reference", 1.1);
    row("entering a level in the window, warm", enterWarm, "<= 16 ms", 16);
    return 0;
}

}  // namespace bench
