#pragma once
// SIGTERM and SIGINT (a service manager, `timeout`, Ctrl-C) end a run at the next frame: the
// handler only notes the signal, so a save in progress is always finished, and the run then ends
// the ordinary way, saving what it still holds. A second signal ends the program at once.
#include <string>

namespace tb {

// Installs the handlers (before SDL starts, so SDL leaves them alone).
void installStopSignals();
// The signal that asked the run to end, or 0.
int stopSignal();
// The exit status of a run ended by `signal`: 128 + its number, as shells report it.
int stoppedStatus(int signal);
// "SIGTERM", "SIGINT", or "signal N".
std::string signalName(int signal);
// For tests: forget a noted signal.
void clearStopSignal();

}  // namespace tb
