#pragma once
// The cake kitchen reached from the real start scene through real taps, and the level's course
// as script stages, so each test plays exactly as far as it needs and reads the trace by frame.
#include <string>
#include <vector>

#include "screens/levels/LevelPlay.h"

namespace tbtest {

// The level from the opening to the decorated cake, one stage per thing the child does, using
// only the names the rules use. Each stage waits for its own handover to be over.
inline const std::vector<std::string>& cakeStages() {
    static const std::vector<std::string> stages = {
        "drag flour to bowl\nwait 1.1\n",
        "drag waterJug to bowl\nwait 1.1\n",
        "drag spoon to chocolatepowder\ndrag spoon to bowl\nwait 1.1\n",
        "drag chocolate to bowl\nwait 1.1\n",
        "drag sugar to bowl\n",
        "drag egg to bowl\nwait 1.1\n",
        "drag whisk to bowl\nwait 3.1\n",
        "drag bowl to cakeTray\n",
        "drag tray to oven\n",
        "tap closedoor\ntap opendoor\n",
        "tap powerButton\nwait 5.1\n",
        // The baked cake waits behind the closed door: the door opens first.
        "tap closedoor\ndrag bakingtray to cake\n",
        "tap Button1\n",
    };
    return stages;
}

// Stage indexes, for tests that stop part way.
enum CakeStage {
    kFlour,
    kWater,
    kSpoon,
    kChocolate,
    kSugar,
    kEgg,
    kWhisk,
    kBatter,
    kTin,
    kDoor,
    kBake,
    kCake,
    kDecorate,
};

class CakeLevel : public LevelPlay {
  protected:
    void SetUp() override { open("cookingfun", "LEVEL0"); }

    // Plays the stages before `stage`.
    ::testing::AssertionResult playUntil(int stage) { return playStages(cakeStages(), stage); }
};

}  // namespace tbtest
