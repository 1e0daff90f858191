#pragma once
// SIGTERM, SIGINT and SIGHUP (a service manager, `timeout`, Ctrl-C, a closed terminal) end a run at
// the next frame: the handler only notes the signal, so a save in progress is always finished, and
// the run then ends the ordinary way, saving what it still holds. A second signal ends the program
// at once. SIGPIPE is ignored: a reader that stops reading the trace (`--trace | head`) must not
// take the child's progress with it; the trace is then simply not printed.
#include <string>

namespace tb {

// Installs the handlers. The program does this before anything else, so that a signal in its
// first moments is heard like any other (and before SDL starts, so SDL leaves them alone).
void installStopSignals();
// The signal that asked the run to end, or 0.
int stopSignal();
// The exit status of a run ended by `signal`: 128 + its number, as shells report it.
int stoppedStatus(int signal);
// "SIGTERM", "SIGINT", "SIGHUP", or "signal N".
std::string signalName(int signal);
// For tests: forget a noted signal.
void clearStopSignal();

}  // namespace tb
