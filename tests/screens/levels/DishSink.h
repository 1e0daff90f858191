#pragma once
// The kitchen sink reached from the real start scene through real taps, and the level's course as
// script stages that use only the names the rules use, so each test plays exactly as far as it
// needs and reads the trace by frame.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/motion/Particles.h"
#include "engine/scene/Audio.h"
#include "screens/levels/LevelPlay.h"

namespace tbtest {

// One plate washed: the next one is in place 4 s after the rinse.
inline const std::string kWashOne =
    "drag dishCleaner to sinkplate\ndrag sinkplate to tap\nwait 4.2\n";

// One stage per thing the child does; each waits until what it brings has come and rests. The
// last five wash the plates one by one.
inline const std::vector<std::string>& sinkStages() {
    static const std::vector<std::string> stages = {
        // the bottle comes 2 s after the lid lands
        "drag sinkLid to sinkLid\nwait 2.2\n",
        // the tap handle works 2.5 s after the pour, the bottle has put itself away 1.2 s later
        "drag liquid to liquid\nwait 4\n",
        // the dirty plates come 12 s after the tap is turned on, and have popped into place
        "tap taphandle\nwait 12.7\n",
        // the sponge comes 1 s after the fifth plate, the first plate is in place 1 s later
        "drag dirtyplate#1 to sinkPlates\ndrag dirtyplate#2 to sinkPlates\n"
        "drag dirtyplate#3 to sinkPlates\ndrag dirtyplate#4 to sinkPlates\n"
        "drag dirtyplate#5 to sinkPlates\nwait 2.2\n",
        kWashOne,
        kWashOne,
        kWashOne,
        kWashOne,
        kWashOne,
    };
    return stages;
}

// kWash + n: n plates washed.
enum SinkStage { kLid, kLiquid, kTap, kPlates, kWash, kSinkStages = kWash + 5 };

class DishLevel : public LevelPlay {
  protected:
    void SetUp() override { open("dishesCleanup", "LEVEL8"); }

    // From the opening until the lid's hint has come (5 s), then the stages before `stage`.
    ::testing::AssertionResult playUntil(int stage) {
        stepTo(start + 300);
        return playStages(sinkStages(), stage);
    }

    // The carried lid and the bottle share their names with the places they go to, which come
    // first in the screen.
    tb::GameObject& lidTool() const { return find("sinkLid#2"); }
    tb::GameObject& bottle() const { return find("liquid#2"); }
    // The sink plates in the group's order (the top of the pile, washed first, is the last).
    std::vector<tb::GameObject*> sinkPlates() const {
        std::vector<tb::GameObject*> out;
        for (auto& c : find("sinkPlates").children()) out.push_back(c.get());
        return out;
    }
    // The sink plate that can be picked up and touched now: the one at the washing place (a
    // rinsed one on its way to the rack is one too, for 6 s).
    tb::GameObject* plateInPlay() const {
        for (tb::GameObject* p : sinkPlates())
            if (p->activeInHierarchy() && p->getComponent<ApplicatorListener>().enabled() &&
                p->findComponent<tb::Collider2D>()->enabled())
                return p;
        return nullptr;
    }
    const tb::ParticleSystem& water() const {
        return find("water").getComponent<tb::ParticleSystem>();
    }
    const std::vector<tb::RecordingAudio::Voice>& voices() const {
        return g.h.session().recordedAudio()->voices;
    }
};

// Whether two objects stand at the same point of the screen, to a tenth of a pixel.
inline ::testing::AssertionResult samePlace(const tb::GameObject& a, const tb::GameObject& b) {
    const tb::Vec2 p = a.canvasCentre(), q = b.canvasCentre();
    if (std::abs(p.x - q.x) < 0.1f && std::abs(p.y - q.y) < 0.1f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.name() << " is at " << p.x << "," << p.y << ", "
                                         << b.name() << " at " << q.x << "," << q.y;
}

}  // namespace tbtest
