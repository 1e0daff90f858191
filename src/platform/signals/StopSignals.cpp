#include "platform/signals/StopSignals.h"

#include <SDL_hints.h>

#include <csignal>

namespace tb {
namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void noteStopSignal(int signal) {
    gSignal = signal;
}

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: reads and writes carry on (a save is never cut short); SA_RESETHAND: a second
    // signal takes the default action and ends the program at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        // Whoever started the game asked for these to be ignored (`nohup`, a job started in the
        // background by a script): the game keeps to that.
        if (signal != SIGTERM && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    // Signals the starting process left blocked would never reach the handler; one that is
    // already waiting is delivered now, and ends the run at its first frame.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, signal);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    // SDL would turn these signals into a window close, which ends the run as if the player had
    // quit (status 0); the run must say it was stopped instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

int stopSignal() {
    return gSignal;
}

int stoppedStatus(int signal) {
    return 128 + signal;
}

std::string signalName(int signal) {
    if (signal == SIGTERM) return "SIGTERM";
    if (signal == SIGINT) return "SIGINT";
    if (signal == SIGHUP) return "SIGHUP";
    return "signal " + std::to_string(signal);
}

void clearStopSignal() {
    gSignal = 0;
}

}  // namespace tb
