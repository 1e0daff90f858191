#include "platform/window/Stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/render/PictureCache.h"

namespace tb {
namespace {

double milliseconds(FrameStats::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The process's own resident high-water mark. (getrusage's maximum would do elsewhere, but on
// Linux it survives exec: a program started by a large one would report the starter's.)
double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<double>(usage.ru_maxrss) / 1024.0
                                               : 0.0;
}

}  // namespace

void FrameStats::firstFrame(Clock::duration sinceStart) {
    firstFrameMs_ = milliseconds(sinceStart);
}

void FrameStats::frame(Clock::duration took) {
    frames_.push_back(milliseconds(took));
}

double FrameStats::percentile(double p) const {
    if (frames_.empty()) return 0;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    const double rank =
        std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameStats::report() const {
    char line[256];
    std::string out;
    if (firstFrameMs_) {
        std::snprintf(line, sizeof line, "stats: first frame %.1f ms after start\n",
                      *firstFrameMs_);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "stats: %zu frames: p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                  frames_.size(), percentile(50), percentile(95), percentile(99), percentile(100));
    out += line;
    std::snprintf(line, sizeof line, "stats: peak memory %.1f MiB\n", peakMemoryMiB());
    out += line;
    if (pictureCache::enabled()) {
        const auto c = pictureCache::counters();
        std::snprintf(line, sizeof line,
                      "stats: picture cache: %d read, %d written, %d missing, %d rebuilt\n", c.hits,
                      c.written, c.misses, c.rejected);
        out += line;
    }
    return out;
}

}  // namespace tb
