// The --stats figures: frame-time percentiles by nearest rank, the first frame, and the report.
#include "platform/window/Stats.h"

#include <gtest/gtest.h>

TEST(FrameStats, PercentilesAreNearestRanks) {
    tb::FrameStats s;
    EXPECT_EQ(s.percentile(50), 0);
    for (int ms : {5, 1, 4, 2, 3, 6, 7, 8, 9, 100}) s.frame(std::chrono::milliseconds(ms));
    EXPECT_DOUBLE_EQ(s.percentile(50), 5);
    EXPECT_DOUBLE_EQ(s.percentile(95), 100);
    EXPECT_DOUBLE_EQ(s.percentile(90), 9);
    EXPECT_DOUBLE_EQ(s.percentile(100), 100);
    EXPECT_DOUBLE_EQ(s.percentile(0), 1);
}

TEST(FrameStats, TheReportNamesEveryFigure) {
    tb::FrameStats s;
    s.firstFrame(std::chrono::microseconds(81250));
    s.frame(std::chrono::milliseconds(2));
    const std::string r = s.report();
    EXPECT_NE(r.find("stats: first frame 81.2 ms after start"), std::string::npos) << r;
    EXPECT_NE(r.find("stats: 1 frames: p50 2.000 ms, p95 2.000 ms, p99 2.000 ms, max 2.000 ms"),
              std::string::npos)
        << r;
}
