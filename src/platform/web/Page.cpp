#include "platform/web/Page.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/Render.h"
#include "platform/session/Session.h"
#include "platform/web/Bridge.h"
#include "platform/web/BrowserProgress.h"
#include "platform/web/PagePacks.h"
#include "platform/web/PageServices.h"
#include "platform/window/WindowLoop.h"

namespace tb::web {
namespace {

// Where the page keeps the progress in the browser's storage.
constexpr const char* kProgressKey = "tumblebrook.progress";

// Everything the frame loop needs. It lives as long as the page: the browser calls the loop
// after runPage has returned to it.
struct PageRun {
    std::unique_ptr<Window> window;
    std::unique_ptr<Session> session;
    PrimaryPointer pointer;
    RealTimeStepper stepper{RealTimeStepper::Clock::now()};
    PagePacks packs;
    // Back gestures not yet handed to the game, one per frame.
    int backPresses = 0;
};

PageRun* gRun = nullptr;

// The trace goes to the browser's console, and the page learns from it what the player sees:
// `t=<s> <kind> <detail>`.
void traceLine(const std::string& line) {
    std::puts(line.c_str());
    const size_t kindAt = line.find(' ');
    if (kindAt == std::string::npos || !gRun) return;
    const size_t detailAt = line.find(' ', kindAt + 1);
    const std::string kind = line.substr(kindAt + 1, detailAt - kindAt - 1);
    const std::string detail = detailAt == std::string::npos ? "" : line.substr(detailAt + 1);
    if (kind == "screen") bridge::screenShown(detail);
}

// One animation frame: the browser's input, as many fixed steps as real time asks for (each
// write of progress is stored at once), and the canvas drawn when it looks different from what
// it shows. A callback that draws nothing leaves the canvas as it is, and the browser then has
// nothing to composite either.
void advance(PageRun& run) {
    World& world = run.session->world();
    if (PagePacks::takeArrivals()) {
        // Files that were on their way when their screens loaded are checked as they arrive, and
        // a voice that waited for its clip starts.
        run.session->templates().checkArrived();
        if (auto* mixer = dynamic_cast<MixerAudio*>(world.platform().audio)) mixer->clipsArrived();
    }
    // The page cannot close itself; a quit request (the page going away) needs no answer.
    (void)pumpWindowEvents(world, *run.window, run.pointer);
    const int steps = run.stepper.stepsDue(RealTimeStepper::Clock::now());
    for (int i = 0; i < steps; ++i) {
        if (run.backPresses > 0) {
            world.keys().pressBack();
            --run.backPresses;
        }
        world.step();
    }
    if (auto* screen = world.system<RenderSystem>()) screen->present(world);
}

void frame(void*) {
    try {
        advance(*gRun);
    } catch (const std::exception& e) {
        // What stops the desktop game with a message stops the page's loop with one.
        std::fprintf(stderr, "tumblebrook: %s\n", e.what());
        emscripten_cancel_main_loop();
        bridge::gameStopped(e.what());
    }
}

}  // namespace

int runPage(const std::filesystem::path& assets) {
    const auto started = std::chrono::steady_clock::now();
    auto run = std::make_unique<PageRun>();
    WindowOptions wo;
    wo.windowed = true;  // the page decides the canvas size
    std::string error;
    run->window = Window::open(wo, error);
    if (!run->window) {
        std::fprintf(stderr, "tumblebrook: %s\n", error.c_str());
        return 1;
    }

    SessionOptions so;
    so.assets = assets;
    so.prefsStorage = [] { return std::make_unique<BrowserProgress>(kProgressKey); };
    so.trace = true;
    so.record = false;
    so.seedFromSystem = true;
    run->session = std::make_unique<Session>(so);
    Session& session = *run->session;
    Trace::global().setSink(traceLine);

    session.world().system<RenderSystem>()->attach(run->window.get());
    session.useDisplay(std::make_unique<PageDisplay>());
    session.useUrls(std::make_unique<PageLinks>());
    session.templates().setDelivery(&run->packs);
    if (auto audio = openMixerForPlay(assets)) {
        audio->setDelivery(&run->packs);
        session.useAudio(std::move(audio));
    }
    log::verbose("renderer: " + run->window->rendererName());

    gRun = run.release();
    session.loadStartScene();
    // The first frame starts the navigator, which shows the launch screen.
    session.world().step();
    gRun->window->show();
    session.world().system<RenderSystem>()->present(session.world());
    if (auto* mixer = dynamic_cast<MixerAudio*>(session.world().platform().audio))
        mixer->releaseVoices();
    bridge::firstFrameDrawn();
    log::verbose("first frame drawn after " +
                 std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - started)
                                    .count()) +
                 " ms");
    gRun->stepper = RealTimeStepper(RealTimeStepper::Clock::now());
    // Frames from now on come from the browser (requestAnimationFrame); this call does not
    // return, and what main() holds on its stack stays as it is.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
    return 0;
}

}  // namespace tb::web

// Called by the page's script.
extern "C" {

// The browser's back button or gesture: the game's back key, once per call.
EMSCRIPTEN_KEEPALIVE void tb_press_back() {
    if (tb::web::gRun) ++tb::web::gRun->backPresses;
}

// Where the active object a name means (as in the headless scripts) is on the canvas, as
// "x y" in canvas pixels, or "" when no active object has that name. The browser test aims its
// touches with it; the touches themselves go through the page like a finger's.
EMSCRIPTEN_KEEPALIVE const char* tb_locate(const char* name) {
    static std::string answer;
    answer.clear();
    if (!tb::web::gRun) return "";
    const tb::ScriptRunner names(tb::web::gRun->session->world());
    if (const tb::GameObject* o = names.find(name, true)) {
        const tb::Vec2 c = o->canvasCentre();
        answer = tb::formatNumber(c.x) + " " + tb::formatNumber(c.y);
    }
    return answer.c_str();
}

// A value of the game's preference store (what the game itself reads).
EMSCRIPTEN_KEEPALIVE int tb_read_pref(const char* key) {
    return tb::web::gRun ? tb::web::gRun->session->prefs().getInt(key) : 0;
}

// This tab's turn to write progress (see BrowserProgress): `last` is the progress the last turn
// of any tab stored, or null. Returns the text this turn stored, or "" when it stored nothing.
EMSCRIPTEN_KEEPALIVE const char* tb_progress_turn(const char* last) {
    static std::string stored;
    stored.clear();
    if (!tb::web::gRun) return "";
    tb::PrefStore& prefs = tb::web::gRun->session->prefs();
    if (auto* progress = dynamic_cast<tb::web::BrowserProgress*>(prefs.storage()))
        stored = progress->takeTurn(prefs, last ? std::optional<std::string>(last) : std::nullopt)
                     .value_or("");
    return stored.c_str();
}

// Another tab stored progress, or this one came to the front: the game takes in what is stored.
EMSCRIPTEN_KEEPALIVE void tb_progress_reload() {
    if (tb::web::gRun) tb::web::gRun->session->prefs().reload();
}
}
