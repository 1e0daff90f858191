// The display server going away under the window (a logout, an X server that crashed or was
// killed). libX11 reports a lost connection to its fatal-error handler, and the default one calls
// exit(): the exit handlers then run SDL_Quit, whose window teardown waits on the dead
// connection for an event that never comes, for ever, at full speed. So the game installs its own
// handler: it finishes the save, says what happened and ends the process at once, running no exit
// handler at all. Nothing else is worth doing then: the window and the sound device are gone
// with the process.
#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/render/Render.h"

namespace tb {
namespace {

std::function<bool()> gFinish;

#ifndef __EMSCRIPTEN__
std::thread::id gMainThread;

// libX11's handler type, with its Display kept opaque: the game does not include X's headers.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

[[noreturn]] void endLostDisplay() {
    static bool ending = false;
    if (ending) std::_Exit(kDisplayLostStatus);  // the finishing work itself lost the display
    ending = true;
    // Only on the game's own thread: elsewhere the save could run beside a save in progress.
    // Every change is saved as it is made, so this is only a retry of one that failed.
    const bool saved = !gFinish || std::this_thread::get_id() != gMainThread || gFinish();
    std::fflush(stdout);
    std::fprintf(stderr, "tumblebrook: the display went away (its connection was closed); %s\n",
                 saved ? "the game ends, its progress saved"
                       : "the game ends, but its latest progress could not be saved");
    std::_Exit(kDisplayLostStatus);
}

int onLostConnection(void*) {
    endLostDisplay();
}

// libX11's XSetIOErrorHandler: SDL either links libX11 (then it is in the program's global
// symbols) or loads it itself (then it is already loaded, by that name).
SetIoErrorHandler findSetIoErrorHandler() {
    if (void* f = dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"))
        return reinterpret_cast<SetIoErrorHandler>(f);
    if (void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
        void* f = dlsym(lib, "XSetIOErrorHandler");
        dlclose(lib);  // only drops the reference taken just now; SDL keeps it loaded
        return reinterpret_cast<SetIoErrorHandler>(f);
    }
    return nullptr;
}
#endif

}  // namespace

bool watchForLostDisplay() {
#ifdef __EMSCRIPTEN__
    return false;  // the browser is the display
#else
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    const SetIoErrorHandler set = findSetIoErrorHandler();
    if (!set) return false;
    gMainThread = std::this_thread::get_id();
    set(onLostConnection);
    return true;
#endif
}

WhenDisplayLost::WhenDisplayLost(std::function<bool()> finish) {
    gFinish = std::move(finish);
}

WhenDisplayLost::~WhenDisplayLost() {
    gFinish = nullptr;
}

}  // namespace tb
