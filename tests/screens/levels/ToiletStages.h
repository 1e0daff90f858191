#pragma once
// The bathroom reached from the real start scene through real taps, and the level's course as
// script stages, so each test plays exactly as far as it needs and reads the trace by frame.
#include <string>
#include <vector>

#include "screens/levels/LevelPlay.h"

namespace tbtest {
// Named apart from the other levels' stage helpers, which live in tbtest too.
namespace toilet {

// The level from the opening to the flush, one stage per job, using only the names the rules use.
// Each stage waits for its own hand-over to be over.
inline const std::vector<std::string>& stages() {
    static const std::vector<std::string> stages = {
        "wait 4\n",
        "tap floorButton\n",
        "drag cleaner to floordirt\nwait 2.1\n",
        repeated("drag spongebob to foam", 12) + "wait 2.1\n",
        repeated("drag wiper to floordirt", 12) + "wait 3.1\n",
        repeated("drag handle to germs", 5) + "wait 2.1\n",
        repeated("drag toiletCleaner to commodedirt", 12) + "wait 3.1\n",
        "tap handle\nwait 8.1\n",
    };
    return stages;
}

// Stage indexes, for tests that stop part way: the stage that comes next.
enum Stage {
    kOpening,
    kFloorButton,
    kCleaner,
    kSponge,
    kWiper,
    kGerms,
    kBrush,
    kFlush,
    kFinished,
};

}  // namespace toilet

class ToiletLevel : public LevelPlay {
  protected:
    void SetUp() override { open("toiletCleaning", "LEVEL7"); }

    // Plays the stages before `stage`.
    ::testing::AssertionResult playUntil(int stage) {
        std::string script;
        for (int i = 0; i < stage; ++i) script += toilet::stages()[static_cast<size_t>(i)];
        return g.play(script);
    }
    // One drag of `tool` onto `target`; returns the frame of the contact it made, or -1.
    int64_t stroke(const std::string& tool, const std::string& target) {
        const int64_t before = contact(tool, target);
        EXPECT_TRUE(g.play("drag " + tool + " to " + target));
        const int64_t now = contact(tool, target);
        return now > before ? now : -1;
    }
    // The flush button: the second object named "handle" (the germ spray comes first).
    tb::GameObject& flushButton() const { return find("handle#2"); }
    // How many times the game started a clip of its own (not a cue), such as the flush.
    int clipPlays(const std::string& clip) const {
        int n = 0;
        for (const auto& p : g.h.session().recordedAudio()->plays) n += p.clip == clip;
        return n;
    }
    size_t routines() const { return g.h.world().runningRoutines(); }
};

}  // namespace tbtest
