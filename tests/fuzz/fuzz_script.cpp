// Fuzzes the headless script language: any text as a script, run against the real game (one
// session for the whole run, as a long scripted playthrough would be). Each input may run one
// second of simulated time: frames are nearly all the cost of an input, and since the game and
// its routines carry on from one input to the next, a short budget still reaches every screen.
// A script line may fail, never crash the game. Run it with
// -detect_leaks=0: the game it keeps between inputs is not a leak (tools/fuzz.sh does this).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Game.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/script/ScriptRunner.h"
#include "platform/script/ScriptCommands.h"
#include "platform/session/Session.h"

namespace {

// Frames one input may run: a few taps and drags.
constexpr int64_t kFrameBudget = 60;

struct Game {
    Game() {
        registerGameComponents();
        tb::SessionOptions o;
        o.assets = TB_FUZZ_ASSETS_DIR;
        o.record = false;
        session = std::make_unique<tb::Session>(o);
        runner = std::make_unique<tb::ScriptRunner>(session->world());
        tb::addPointerCommands(*runner);
        // A fuzzed file name could land anywhere on the disk.
        runner->addCommand("screenshot", [](tb::ScriptRunner&, const std::vector<std::string>&) {
            throw tb::ScriptFailure("no screenshots while fuzzing");
        });
        runner->setFrameGuard([this] {
            if (++framesThisInput > kFrameBudget) throw tb::ScriptStopped("frame budget spent", 0);
        });
        session->loadStartScene();
        session->world().step();
    }
    std::unique_ptr<tb::Session> session;
    std::unique_ptr<tb::ScriptRunner> runner;
    int64_t framesThisInput = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    game.framesThisInput = 0;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream failures;
    game.runner->run(script, failures);
    // The next input starts with the pointer up, whatever this one left held.
    tb::World& w = game.session->world();
    if (w.pointer().down()) {
        w.pointer().queue({tb::PointerEvent::Kind::Release, w.pointer().position()});
        w.step();
    }
    return 0;
}
