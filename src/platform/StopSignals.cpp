#include "platform/StopSignals.h"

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
    // SDL would turn these signals into a window close, which ends the run as if the player had
    // quit (status 0); the run must say it was stopped instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: reads and writes carry on (a save is never cut short); SA_RESETHAND: a second
    // signal takes the default action and ends the program at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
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
    return "signal " + std::to_string(signal);
}

void clearStopSignal() {
    gSignal = 0;
}

}  // namespace tb
