#pragma once
// The dinner table reached from the real start scene through real taps, and the level's course as
// script stages, so each test plays exactly as far as it needs and reads the trace by frame.
#include <string>
#include <vector>

#include "levels/dinnerTime.h"
#include "screens/levels/LevelPlay.h"

using namespace kit;
using namespace levels;

namespace tbtest {

// The level from the opening to the glasses' done button, one stage per thing the child does,
// using only the names and tags the rules use. A dish slides in from the kitchen in 0.7 s once
// the step before it is done, so the stage that brings one waits for it.
inline const std::vector<std::string>& dinnerStages() {
    static const std::vector<std::string> stages = {
        "wait 4\n",
        "drag tag:chair to tag:table\ndrag tag:chair to tag:table\n"
        "drag tag:chair to tag:table\ndrag tag:chair to tag:table\n",
        "tap cover3\ntap coverdoneButton\nwait 1\n",
        "drag candle to candleMark\nwait 1\n",
        "drag champagne to champagneMark\nwait 1\n",
        "drag soup to soupMark\nwait 1\n",
        "drag salad to saladMark\n",
        "drag plate to plate\ndrag plate to plate\ndrag plate to plate\ndrag plate to plate\n"
        "tap platedoneButton\n",
        "tap spoon2\ndrag spoon to spoon\ndrag spoon to spoon\ndrag spoon to spoon\n"
        "drag spoon to spoon\ntap spoondoneButton\n",
        "tap glass4\ndrag glass to glass\ndrag glass to glass\ndrag glass to glass\n"
        "drag glass to glass\ntap glassdoneButton\n",
    };
    return stages;
}

// Stage indexes, for tests that stop part way.
enum DinnerStage {
    kOpening,
    kChairs,
    kCover,
    kCandle,
    kChampagne,
    kSoup,
    kSalad,
    kPlates,
    kSpoons,
    kGlasses,
};

class DinnerLevel : public LevelPlay {
  protected:
    void SetUp() override { open("dinnerTime", "LEVEL3"); }

    // Plays the stages before `stage`.
    ::testing::AssertionResult playUntil(int stage) { return playStages(dinnerStages(), stage); }

    dinnerTime& level() const { return find("level3").getComponent<dinnerTime>(); }
    // Script names that say exactly which object of a shared name is meant: place i (1..4) of a
    // kind ("plate", "spoon", "glass") is that child of its mark, and a tool is the child of its
    // stage's panel.
    static std::string place(const std::string& kind, int i) {
        std::string name = kind == "plate"   ? "PlateMark/"
                           : kind == "spoon" ? "SpoonMark/"
                                             : "glassMark/";
        name += std::to_string(i - 1);
        return name;
    }
    // The chairs' places at the table are tagged, not named, in the rules. Each reaches along the
    // whole row, so a chair touches them all at once and takes whichever the contact reports
    // first: tests ask which chair was seated, never at which place.
    std::vector<const tb::GameObject*> tablePlaces() const {
        std::vector<const tb::GameObject*> places;
        walk(find("level3"), [&](const tb::GameObject& o) {
            if (o.tag() == "table") places.push_back(&o);
        });
        return places;
    }
    int tablePlacesShown() const {
        int n = 0;
        for (const tb::GameObject* p : tablePlaces()) n += p->activeInHierarchy();
        return n;
    }
    // The chair's contacts with any of them, and the frame of its first one (-1 if none).
    int chairContacts(const std::string& chair) const {
        int n = 0;
        for (const tb::GameObject* p : tablePlaces())
            n += count("contact", chair + " " + p->name());
        return n;
    }
    int64_t chairSeated(const std::string& chair) const {
        int64_t first = -1;
        for (const tb::GameObject* p : tablePlaces())
            if (const int64_t f = firstContact(chair, p->name()); f > 0 && (first < 0 || f < first))
                first = f;
        return first;
    }
    // The tool of a kind; `variant` (1..4) picks one of the four spoons or glasses.
    std::string tool(const std::string& kind, int variant = 1) const {
        const std::string grid = kind == "plate"   ? "PlatesGrid"
                                 : kind == "spoon" ? "SpoonGrid"
                                                   : "GlassGrid";
        const tb::GameObject& panel = find(grid);
        int seen = 0;
        for (size_t i = 0; i < panel.childCount(); ++i)
            if (panel.child(i).name() == kind && ++seen == variant)
                return grid + "/" + std::to_string(i);
        ADD_FAILURE() << grid << " has no " << kind << " " << variant;
        return grid;
    }
};

}  // namespace tbtest
