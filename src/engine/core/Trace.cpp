/*
 * Hands each event to the listeners, the in-memory record and the printed output, whichever are in
 * use, stamped with the current frame. The log functions sit on top: info is an ordinary event of
 * the global trace, while verbose and warning text goes straight to stderr and is neither recorded
 * nor heard.
 */
#include "engine/core/Trace.h"

#include <cstdio>
#include <set>

#include "engine/core/Math.h"

namespace tb {

Trace& Trace::global() {
    static Trace t;
    return t;
}

void Trace::event(std::string_view kind, std::string_view detail) {
    // Without a clock, events are stamped with frame 0.
    const int64_t frame = clock_ ? clock_() : 0;
    if (recording_ || !listeners_.empty()) {
        TraceEvent e{frame, std::string(kind), std::string(detail)};
        // A listener may stop listening while it hears: walk a copy.
        const auto listeners = listeners_;
        for (const auto& [id, listener] : listeners) listener(e);
        // Moved only after the listeners have read it. An event that a listener raises meanwhile
        // is recorded before this one.
        if (recording_) events_.push_back(std::move(e));
    }
    if (!printing_) return;
    char time[32];
    std::snprintf(time, sizeof time, "t=%.3f ", static_cast<double>(frame) * kFrameSeconds);
    std::string line = std::string(time) + std::string(kind) + " " + std::string(detail);
    if (sink_) {
        sink_(line);
    } else {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

int Trace::listen(Listener listener) {
    // Ids start at 1, so 0 is free to mean no listener.
    listeners_.emplace_back(++lastListener_, std::move(listener));
    return lastListener_;
}

void Trace::unlisten(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

std::string formatNumber(double v) {
    char buf[32];
    // %g keeps six significant digits: 1234567 becomes 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

namespace log {
namespace {
bool gVerbose = false;
}

void info(std::string_view text) { Trace::global().event("log", text); }

void verbose(std::string_view text) {
    if (!gVerbose) return;
    std::fprintf(stderr, "[verbose] %.*s\n", static_cast<int>(text.size()), text.data());
}

void setVerbose(bool on) { gVerbose = on; }
bool isVerbose() { return gVerbose; }

void warning(std::string_view text) {
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
}

void warningOnce(std::string_view text) {
    static std::set<std::string, std::less<>> said;
    if (said.count(text)) return;
    said.emplace(text);
    warning(text);
}
}  // namespace log

}  // namespace tb
