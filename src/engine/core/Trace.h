#pragma once
// The engine's observable events: one line per event, `t=<seconds> <kind> <detail>`, printed with
// --trace and kept in memory for headless scripts, which check screens and cues against it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

struct TraceEvent {
    int64_t frame;
    std::string kind;
    std::string detail;
};

class Trace {
public:
    static Trace& global();

    using Listener = std::function<void(const TraceEvent&)>;

    // Records an event (when recording), prints it (when printing) and hands it to every listener.
    void event(std::string_view kind, std::string_view detail);
    // Hears every event from now on, recorded or not; returns an id for unlisten.
    int listen(Listener listener);
    void unlisten(int id);
    void setPrinting(bool on) { printing_ = on; }
    void setRecording(bool on) { recording_ = on; }
    // Where printed lines go; stdout by default.
    void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
    void setClock(std::function<int64_t()> frameClock) { clock_ = std::move(frameClock); }
    const std::vector<TraceEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    bool printing_ = false;
    bool recording_ = false;
    std::function<void(const std::string&)> sink_;
    std::function<int64_t()> clock_;
    std::vector<TraceEvent> events_;
    std::vector<std::pair<int, Listener>> listeners_;
    int lastListener_ = 0;
};

// Formats a float the way the trace shows values: 0.2, 1, 0.75.
std::string formatNumber(double v);

// The engine log. `info` is part of the game's observable behaviour (it goes to the trace);
// `verbose` is help for whoever writes scene data and prints only with --verbose.
namespace log {
void info(std::string_view text);
void verbose(std::string_view text);
void setVerbose(bool on);
bool isVerbose();
void warning(std::string_view text);  // always printed, to stderr
// A warning printed the first time only: for faults met every frame (a picture that cannot be
// drawn), which must be reported but not flood the terminal.
void warningOnce(std::string_view text);
}  // namespace log

}  // namespace tb
