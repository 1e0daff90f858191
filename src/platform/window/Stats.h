#pragma once
// `--stats`: how long frames took in this run, printed when the program ends, so anyone can
// measure the game on their own machine without a profiler.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tb {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    // Time from the program's start until the first frame was on the screen (or, headless,
    // stepped).
    void firstFrame(Clock::duration sinceStart);
    // One frame's work: its steps and its drawing (not the wait for the display).
    void frame(Clock::duration took);

    size_t frames() const { return frames_.size(); }
    // The frame time at a percentile (nearest rank), in milliseconds; 0 with no frames.
    double percentile(double p) const;
    // The report: first-frame time, frame-time percentiles (50, 95, 99, max), peak memory.
    std::string report() const;

  private:
    std::optional<double> firstFrameMs_;
    std::vector<double> frames_;  // milliseconds
};

}  // namespace tb
