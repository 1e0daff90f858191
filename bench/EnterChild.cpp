// Entering a level for the first time, in a process of its own so nothing is decoded yet: the
// game headless with an empty picture cache, drawn off-screen every frame in real time the way
// the window draws, from the main menu through the selection screen, where the level's button is
// tapped and the navigator shows it two seconds later. Measured: the frame the level appears in,
// its step and its drawing. Then the plain SDL2 reference makes the same frame in the same process
// (every picture rasterised, then drawn). Prints "enter: game MS ms, reference MS ms".
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "InProcess.h"
#include "Programs.h"
#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/script/ScriptRunner.h"
#include "platform/script/ScriptCommands.h"

namespace bench {

int enterLevelChild(const std::string& button, const std::filesystem::path& cache,
                    const std::filesystem::path& sceneFile) {
    const auto scene = reference::load(sceneFile.string());
    if (!scene) {
        std::fprintf(stderr, "cannot read %s\n", sceneFile.c_str());
        return 2;
    }
    double gameMs = -1;
    {
        InProcessGame game(assets(), cache);
        game.boot();
        std::string changedTo;
        const int listener = tb::Trace::global().listen([&](const tb::TraceEvent& e) {
            if (e.kind == "screen") changedTo = e.detail;
        });
        auto next = Clock::now();
        game.world().frameTimed = [&](Clock::duration took) {
            const auto t = Clock::now();
            game.painter->paint(game.world(), tb::Viewport::fit(1024, 768));
            SDL_RenderFlush(game.target.renderer);
            if (changedTo.rfind("LEVEL", 0) == 0)
                gameMs =
                    std::chrono::duration<double, std::milli>(took + (Clock::now() - t)).count();
            changedTo.clear();
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        };
        tb::ScriptRunner runner(game.session.world());
        tb::addPointerCommands(runner);
        std::istringstream script("tap John\nwait 2.1\nwait 1\ntap " + button + "\nwait 2.1\n");
        std::ostringstream failure;
        if (runner.run(script, failure) != 0) {
            std::fprintf(stderr, "%s", failure.str().c_str());
            return 1;
        }
        game.world().frameTimed = nullptr;
        tb::Trace::global().unlisten(listener);
    }
    const double referenceMs = referenceFirstFrameMs(*scene);
    std::fprintf(stderr, "enter: game %.3f ms, reference %.3f ms\n", gameMs, referenceMs);
    return gameMs < 0 ? 1 : 0;
}

}  // namespace bench
