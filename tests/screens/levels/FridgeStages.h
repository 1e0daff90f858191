#pragma once
// The fridge level reached from the real start scene through real taps, and its course as script
// stages that use only the names and tags the rules use, so each test plays exactly as far as it
// needs and reads the trace by frame.
#include <ostream>
#include <string>
#include <vector>

#include "screens/levels/LevelPlay.h"

namespace tbtest {

inline constexpr int kFridgeSpots = 14;
inline constexpr int kFridgeGarbage = 8;

// The foods and their places, in the order of the rows.
struct FridgeFood {
    const char* food;
    const char* place;
};
inline constexpr FridgeFood kFridgeFoods[] = {
    {"apple", "f1"}, {"banana", "f2"}, {"bottle", "f3"}, {"bread", "f4"}, {"brinjal", "f5"},
    {"milk", "f6"},  {"soda", "f7"},   {"tomato", "f8"}, {"wine", "f9"},
};

inline void PrintTo(const FridgeFood& f, std::ostream* os) {
    *os << f.food;
}

// "tag:dirt#n" for spot n, 1 being the first.
inline std::string spot(int n) {
    return "tag:dirt#" + std::to_string(n);
}

// One drag of `tool` onto each spot from `first` to `last`, in order.
inline std::string eachSpot(const std::string& tool, int first = 1, int last = kFridgeSpots) {
    std::string s;
    for (int n = first; n <= last; ++n) s += "drag " + tool + " to " + spot(n) + "\n";
    return s;
}

inline std::string eachGarbage(int count = kFridgeGarbage) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "drag tag:garbage to dustbin\n";
    return s;
}

inline std::string eachFood(size_t count = std::size(kFridgeFoods)) {
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s += std::string("drag ") + kFridgeFoods[i].food + " to " + kFridgeFoods[i].place + "\n";
    return s;
}

// The level from the opening to the completion panel, one stage per thing the child does.
inline const std::vector<std::string>& fridgeStages() {
    static const std::vector<std::string> stages = {
        "wait 4\ntap closedoor\n",
        eachGarbage(),
        eachSpot("soup"),
        eachSpot("sponge") + "wait 2.1\n",
        eachFood(),
        "tap opendoor\nwait 1.1\n",
        "tap pbtn\ntap sbtn\n",
        "tap donebtn\nwait 2.1\n",
    };
    return stages;
}

// Stage indexes, for tests that stop part way.
enum FridgeStage {
    kOpen,
    kGarbage,
    kFoam,
    kWipe,
    kFood,
    kShut,
    kLetters,
    kDone,
};

class FridgeLevel : public LevelPlay {
  protected:
    void SetUp() override { open("fridgeCleaning", "LEVEL2"); }

    // Plays the stages before `stage`.
    ::testing::AssertionResult playUntil(int stage) { return playStages(fridgeStages(), stage); }
    // The n-th spot (1 is the first) and its foam.
    tb::GameObject& spotAt(int n) const { return find(spot(n)); }
    bool foamed(int n) const { return spotAt(n).child(0).activeSelf(); }
    int spotAlpha(int n) const { return spotAt(n).getComponent<tb::Image>().color.a; }
    // The frame of the latest contact of `tool` with spot n, or -1.
    int64_t spotContact(const std::string& tool, int n) const {
        return contact(tool, spotAt(n).name());
    }
    bool burstShown() const { return LevelPlay::burstShown("burst_star"); }
};

}  // namespace tbtest
