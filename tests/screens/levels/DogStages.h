#pragma once
// The dog level reached from the real start scene through real taps, with its course as script
// lines that use only the names the rules use, so each test plays exactly as far as it needs.
#include <string>

#include "levels/dogCleaning.h"
#include "screens/levels/LevelPlay.h"

using namespace kit;
using namespace levels;

namespace tbtest {

// `times` drags of a tool onto a target, one contact each.
inline std::string drags(const std::string& tool, const std::string& target, int times) {
    return repeated("drag " + tool + " to " + target, times);
}

// The whole grooming chain, each tool as often as its task takes.
inline std::string grooming() {
    return drags("tissue", "nosy", 9) + drags("sponge", "dirt", 12) +
           "drag collar to tornCollar\ndrag comb to dirtydog\n";
}

// Taps the germs in the order given as digits ("31524").
inline std::string germTaps(const std::string& order) {
    std::string script;
    for (char c : order) script += std::string("tap germ") + c + "\n";
    return script;
}

class DogLevel : public LevelPlay {
  protected:
    void SetUp() override { open("dogFeeding", "LEVEL6"); }

    dogCleaning& level() const { return find("level6").getComponent<dogCleaning>(); }
    // To the end of the opening routine: the cover is gone and everything can be touched.
    void unlock() { stepTo(start + 240); }
    // Unlocked, the germs tapped away and the kitchen up.
    void toKitchen() {
        unlock();
        ASSERT_TRUE(play(germTaps("12345") + "wait 2.1\nexpect active feedingScene"));
    }
    // The routines running in the whole game.
    size_t routines() const { return g.h.world().runningRoutines(); }
};

}  // namespace tbtest
