#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/Render.h"
#include "platform/signals/StopSignals.h"
#include "platform/window/Stats.h"
#include "platform/window/WindowLoop.h"

namespace tb {

bool pumpWindowEvents(World& world, Window& window, PrimaryPointer& pointer) {
    bool open = true;
    auto queue = [&](const std::vector<PointerEvent>& events) {
        for (const PointerEvent& e : events) world.pointer().queue(e);
    };
    auto fingerAt = [&](const SDL_TouchFingerEvent& f) {
        int w = 1, h = 1;
        SDL_GetWindowSize(window.sdlWindow(), &w, &h);
        return window.windowToCanvas(f.x * static_cast<float>(w), f.y * static_cast<float>(h));
    };
    auto redraw = [&] {
        if (auto* screen = world.system<RenderSystem>()) screen->redraw();
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    // SDL may have given the window a new surface, whether or not its size
                    // changed (going full screen sends SIZE_CHANGED with the same size), and
                    // what the window shows may be gone or stale: the frame is drawn again, even
                    // when nothing in the game moved.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        window.surfaceMayHaveChanged();
                        redraw();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_DISPLAYEVENT:
                window.surfaceMayHaveChanged();
                redraw();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                window.surfaceMayHaveChanged();
                if (auto* screen = world.system<RenderSystem>()) screen->dropWindowTextures();
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    world.keys().pressBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as finger events of their own; SDL's mouse copies of them are
                // dropped so a finger never counts twice.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    queue(pointer.mouseDown(window.windowToCanvas(static_cast<float>(e.button.x),
                                                                  static_cast<float>(e.button.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    queue(pointer.mouseUp(window.windowToCanvas(static_cast<float>(e.button.x),
                                                                static_cast<float>(e.button.y))));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    queue(pointer.mouseMove(window.windowToCanvas(static_cast<float>(e.motion.x),
                                                                  static_cast<float>(e.motion.y))));
                break;
            case SDL_FINGERDOWN:
                queue(pointer.fingerDown(static_cast<int64_t>(e.tfinger.fingerId),
                                         fingerAt(e.tfinger)));
                break;
            case SDL_FINGERMOTION:
                queue(pointer.fingerMove(static_cast<int64_t>(e.tfinger.fingerId),
                                         fingerAt(e.tfinger)));
                break;
            case SDL_FINGERUP:
                queue(pointer.fingerUp(static_cast<int64_t>(e.tfinger.fingerId),
                                       fingerAt(e.tfinger)));
                break;
            default:
                break;
        }
    }
    return open;
}

int RealTimeStepper::stepsDue(Clock::time_point now) {
    const std::chrono::duration<double> step(kFrameSeconds);
    behind_ += now - last_;
    last_ = now;
    int steps = 0;
    while (behind_ >= step && steps < 4) {
        behind_ -= step;
        ++steps;
    }
    if (steps == 4 && behind_ > step) behind_ = step;
    return steps;
}

int runWindowLoop(World& world, Window& window, std::chrono::steady_clock::time_point started,
                  std::optional<double> quitAfter, FrameStats* stats) {
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    auto* screen = world.system<RenderSystem>();
    if (!screen) return 1;
    PrimaryPointer pointer;
    // The first frame starts the navigator, which shows the launch screen; the window appears
    // with it already drawn.
    const auto firstStart = Clock::now();
    world.step();
    window.show();
    screen->present(world);
    if (stats) {
        stats->frame(Clock::now() - firstStart);
        stats->firstFrame(Clock::now() - started);
    }
    log::verbose(
        "first frame drawn after " +
        std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count()) +
        " ms");
    if (auto* mixer = dynamic_cast<MixerAudio*>(world.platform().audio)) mixer->releaseVoices();
    window.applyPendingMode();

    const Seconds step(kFrameSeconds);
    RealTimeStepper stepper(Clock::now());
    // The events are read when the wait saw some: a wait that ran out had just read the window's
    // queue and found it empty, and reading it again every step costs a still screen its calm.
    for (bool events = true;;) {
        if (events && !pumpWindowEvents(world, window, pointer)) break;
        if (const int signal = stopSignal()) return stoppedStatus(signal);
        const auto frameStart = Clock::now();
        if (quitAfter && Seconds(frameStart - started).count() > *quitAfter) break;
        const int steps = stepper.stepsDue(frameStart);
        for (int i = 0; i < steps; ++i) world.step();
        // Drawn only when it looks different from what the window shows (or the window lost it).
        if (screen->present(world) && stats) stats->frame(Clock::now() - frameStart);
        // Asleep until the next step is due or the player does something: a still screen costs
        // a wake-up per step, not a frame. Rounded up, so the loop never wakes just before the
        // step and spins until it is due.
        const Seconds untilStep =
            step - Seconds(stepper.behind()) - Seconds(Clock::now() - frameStart);
        const double ms = std::ceil(untilStep.count() * 1000);
        events = ms <= 0 || SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 1000.0)));
    }
    return 0;
}

}  // namespace tb
