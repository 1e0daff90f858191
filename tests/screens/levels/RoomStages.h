#pragma once
// The playroom reached from the real start scene through real taps, and the level's course as
// script stages that use only the names the rules use, so each test plays exactly as far as it
// needs and reads the trace by frame.
#include <string>
#include <vector>

#include "screens/levels/LevelPlay.h"

namespace tbtest {

// One stage per thing the child does; each waits until the next tool has come and rests.
inline const std::vector<std::string>& roomStages() {
    static const std::vector<std::string> stages = {
        repeated("drag dirt to openbag\n", 8) + "wait 0.6\n",
        "drag closebag to dustbin\nwait 3.6\n",
        "drag cleaningtowel to bucket\nwait 0.6\n",
        "drag towel to cleaner\nwait 0.6\n",
        repeated("drag cleanercloth to dust\n", 9),
    };
    return stages;
}

enum RoomStage { kLitter, kBag, kBucket, kCleaner, kWipe, kRoomStages };

class RoomLevel : public LevelPlay {
  protected:
    void SetUp() override { open("roomCleaning", "LEVEL5"); }

    // From the opening to the moment the lock goes, then the stages before `stage`.
    ::testing::AssertionResult playUntil(int stage) {
        stepTo(start + 240);
        return playStages(roomStages(), stage);
    }

    // The pieces of litter still on the floor, in hierarchy order (the script's dirt#1 first).
    std::vector<tb::GameObject*> litterLeft() const {
        std::vector<tb::GameObject*> left;
        for (auto& o : find("level5").children())
            if (o->name() == "dirt" && o->activeSelf()) left.push_back(o.get());
        return left;
    }
};

}  // namespace tbtest
