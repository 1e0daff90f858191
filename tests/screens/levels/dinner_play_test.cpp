// The dinner table played through real drags and taps, from the opening to the completion panel,
// with each stage checked as it opens, in the frame its rules promise.
#include <cmath>
#include <vector>

#include "engine/motion/Animator.h"
#include "screens/levels/DinnerStages.h"

using tbtest::DinnerLevel;
using tbtest::dinnerStages;
using enum tbtest::DinnerStage;

TEST_F(DinnerLevel, TheRulesNamesAloneLayTheTableAndThePanelComesTwoSecondsAfterTheGlasses) {
    ASSERT_TRUE(
        play("wait 4\n"
             "drag tag:chair to tag:table\ndrag tag:chair to tag:table\n"
             "drag tag:chair to tag:table\ndrag tag:chair to tag:table\n"
             "tap cover3\ntap coverdoneButton\nwait 1\n"
             "drag candle to candleMark\nwait 1\n"
             "drag champagne to champagneMark\nwait 1\n"
             "drag soup to soupMark\nwait 1\n"
             "drag salad to saladMark\n"
             "drag plate to plate\ndrag plate to plate\ndrag plate to plate\ndrag plate to plate\n"
             "tap platedoneButton\ntap spoon2\n"
             "drag spoon to spoon\ndrag spoon to spoon\ndrag spoon to spoon\ndrag spoon to spoon\n"
             "tap spoondoneButton\ntap glass4\n"
             "drag glass to glass\ndrag glass to glass\ndrag glass to glass\ndrag glass to glass\n"
             "tap glassdoneButton\n"
             "expect cue PlaydoneSound\nexpect inactive done\n"
             "wait 2\n"
             "expect active done\nexpect screen LEVEL3\n"));
    const int64_t finished = click("glassdoneButton");
    ASSERT_GT(finished, 0);
    EXPECT_EQ(g.frame(), finished + 120);

    // Every row fired once per thing laid, in the order the child laid them.
    int64_t previous = 0;
    for (int i = 1; i <= 4; ++i) {
        const std::string chair = "chair" + std::to_string(i);
        EXPECT_GT(chairSeated(chair), previous) << chair;
        EXPECT_EQ(chairContacts(chair), 1) << chair;
        previous = chairSeated(chair);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"candle candleMark", 1}, {"champagne champagneMark", 1},
        {"soup soupMark", 1},     {"salad saladMark", 1},
        {"plate plate", 4},       {"spoon spoon", 4},
        {"glass glass", 4}};
    for (const auto& [c, times] : expected) {
        const size_t space = c.find(' ');
        const int64_t first = firstContact(c.substr(0, space), c.substr(space + 1));
        EXPECT_GT(first, previous) << c;
        EXPECT_EQ(count("contact", c), times) << c;
        previous = first;
    }
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(alpha(place("plate", i)), 255);
        EXPECT_EQ(find(place("spoon", i)).getComponent<tb::Image>().sprite,
                  "art/dinner/spoon_gold.svg");
        EXPECT_EQ(find(place("glass", i)).getComponent<tb::Image>().sprite,
                  "art/dinner/glass_milk.svg");
    }
    EXPECT_TRUE(shown("cover3Cloth"));
}

TEST_F(DinnerLevel, TheLockLiftsWithTheOrderCueFourSecondsAfterTheStart) {
    stepTo(start + 239);
    EXPECT_TRUE(shown("Lock"));
    EXPECT_EQ(g.lastFrame("cue", "PlayOrderSound"), -1);
    g.step();
    EXPECT_FALSE(shown("Lock"));
    EXPECT_EQ(cuesAt(start + 240), std::vector<std::string>{"PlayOrderSound"});
    EXPECT_EQ(g.lastFrame("cue", "PlayhelpSound"), start + 60);
    // The chairs wait at the wall; every later stage waits hidden.
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(draggable("chair" + std::to_string(i)));
    for (const char* hidden :
         {"CoverGrid", "candleMark", "champagneStep", "PlatesGrid", "PlateMark", "SpoonGrid",
          "SpoonMark", "GlassGrid", "glassMark", "done"})
        EXPECT_FALSE(shown(hidden)) << hidden;
}

TEST_F(DinnerLevel, TheFourthChairAtTheTableOpensTheCoverStage) {
    ASSERT_TRUE(playUntil(kChairs));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(play("drag tag:chair to tag:table"));
        const std::string n = std::to_string(i);
        EXPECT_FALSE(shown("chair" + n));
        EXPECT_EQ(tablePlacesShown(), 4 - i);
        EXPECT_TRUE(shown("seat" + n));
        EXPECT_FALSE(shown("CoverGrid")) << "after chair " << n;
    }
    ASSERT_TRUE(play("drag tag:chair to tag:table hold"));
    const int64_t fourth = chairSeated("chair4");
    ASSERT_GT(fourth, 0);
    EXPECT_TRUE(shown("CoverGrid"));
    EXPECT_TRUE(shown("seat4"));
    // No chair row plays a cue: the seat's own scrape is its answer.
    EXPECT_TRUE(cuesAt(fourth).empty());
    ASSERT_TRUE(play("release"));
}

TEST_F(DinnerLevel, CoverDoneBringsTheCandleWithinASecondAndShowsItsMark) {
    ASSERT_TRUE(playUntil(kCover));
    ASSERT_TRUE(play("tap cover1\ntap coverdoneButton"));
    const int64_t done = click("coverdoneButton");
    ASSERT_GT(done, 0);
    EXPECT_FALSE(shown("CoverGrid"));
    EXPECT_TRUE(shown("candleMark"));
    EXPECT_TRUE(enabled("candle", "Animator"));
    EXPECT_TRUE(shown("cover1Cloth"));
    // The candle's picture slides in from beyond the right edge and stays once it is there.
    tb::GameObject& picture = find("candle/0");
    EXPECT_GT(picture.canvasCentre().x, tb::kCanvasWidth);
    stepTo(done + 30);
    EXPECT_GT(std::abs(picture.transform().localPosition.x), 1);
    stepTo(done + 42);
    EXPECT_NEAR(picture.transform().localPosition.x, 0, 1e-3);
    g.step(60);
    EXPECT_NEAR(picture.transform().localPosition.x, 0, 1e-3);
    EXPECT_TRUE(draggable("candle"));
}

namespace {

// A dish set on its mark, with the stage that brings it and what it leaves on the table.
struct Dish {
    int stage;
    const char* tool;
    const char* mark;
    const char* cue;
    const char* onTable;
    const char* companion;
    bool animated;  // the companion's animation starts (else it is only shown)
    const char* next;
};

void PrintTo(const Dish& d, std::ostream* os) {
    *os << d.tool;
}

const Dish kDishes[] = {
    {kCandle, "candle", "candleMark", "PlayCollisionSound", "candleOnTable", "candleFlame", true,
     "champagneStep"},
    {kChampagne, "champagne", "champagneMark", "PlayBottlePlacingSound", "champagneOnTable",
     "champagneFizz", true, "soupStep"},
    {kSoup, "soup", "soupMark", "PlayCollisionSound", "soupOnTable", "soupSteam", true,
     "saladStep"},
    {kSalad, "salad", "saladMark", "PlayCollisionSound", "saladOnTable", "PlateMark", false,
     "PlatesGrid"},
};

class DinnerDish : public DinnerLevel, public ::testing::WithParamInterface<Dish> {};

}  // namespace

TEST_P(DinnerDish, OnItsMarkItStandsOnTheTableAndTheNextStepComes) {
    const Dish& d = GetParam();
    ASSERT_TRUE(playUntil(d.stage));
    EXPECT_TRUE(shown(d.mark));
    EXPECT_FALSE(shown(d.onTable));
    EXPECT_FALSE(shown(d.next));
    if (d.animated) {
        EXPECT_FALSE(enabled(d.companion, "Animator"));
    } else {
        EXPECT_FALSE(shown(d.companion));
    }
    ASSERT_TRUE(play(std::string("drag ") + d.tool + " to " + d.mark + " hold"));
    const int64_t set = contact(d.tool, d.mark);
    ASSERT_GT(set, 0);
    EXPECT_EQ(cuesAt(set), std::vector<std::string>{d.cue});
    EXPECT_FALSE(shown(d.tool));
    EXPECT_FALSE(shown(d.mark));
    EXPECT_TRUE(shown(d.onTable));
    EXPECT_TRUE(shown(d.companion));
    if (d.animated) {
        EXPECT_TRUE(enabled(d.companion, "Animator"));
    }
    EXPECT_TRUE(shown(d.next));
    // The tool hid itself under the finger; letting go is the end of it.
    ASSERT_TRUE(play("release"));
    EXPECT_FALSE(shown(d.tool));
}

INSTANTIATE_TEST_SUITE_P(Dishes, DinnerDish, ::testing::ValuesIn(kDishes),
                         [](const auto& info) { return std::string(info.param.tool); });

namespace {

// A done button with the stage that shows it, what it closes and what it opens.
struct Done {
    int stage;
    const char* before;  // what the child does in the stage before pressing
    const char* button;
    const char* closes;
    std::vector<const char*> opens;
    const char* kind;  // what the stage lays; the outlines of its places are "<kind>Hint1".."4"
};

void PrintTo(const Done& d, std::ostream* os) {
    *os << d.button;
}

const Done kDones[] = {
    {kPlates,
     "drag plate to plate\n",
     "platedoneButton",
     "PlatesGrid",
     {"SpoonGrid", "SpoonMark"},
     "plate"},
    {kSpoons,
     "drag spoon to spoon\n",
     "spoondoneButton",
     "SpoonGrid",
     {"GlassGrid", "glassMark"},
     "spoon"},
    {kGlasses, "drag glass to glass\n", "glassdoneButton", "GlassGrid", {}, "glass"},
};

class DinnerDone : public DinnerLevel, public ::testing::WithParamInterface<Done> {};

}  // namespace

TEST_P(DinnerDone, ClosesItsStageAndOpensTheNext) {
    const Done& d = GetParam();
    ASSERT_TRUE(playUntil(d.stage));
    ASSERT_TRUE(play(d.before));
    const std::string hint = std::string(d.kind) + "Hint";
    EXPECT_TRUE(shown(hint + "2")) << "a free place shows its outline";
    ASSERT_TRUE(play(std::string("tap ") + d.button));
    const int64_t pressed = click(d.button);
    ASSERT_GT(pressed, 0);
    EXPECT_FALSE(shown(d.closes));
    for (const char* o : d.opens) EXPECT_TRUE(shown(o)) << o;
    const bool last = std::string(d.button) == "glassdoneButton";
    EXPECT_EQ(cuesAt(pressed),
              last ? std::vector<std::string>{"PlaydoneSound"} : std::vector<std::string>{});
    stepTo(pressed + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_EQ(shown("done"), last);
    // What was laid stays laid; the outlines of the places left free go with the stage.
    EXPECT_EQ(alpha(place(d.kind, 1)), 255);
    EXPECT_EQ(alpha(place(d.kind, 2)), 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(shown(hint + std::to_string(i))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, DinnerDone, ::testing::ValuesIn(kDones),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(DinnerLevel, TheRoomsOwnSoundsComeWithTheirMoments) {
    ASSERT_TRUE(playUntil(kSalad));
    ASSERT_TRUE(play("drag salad to saladMark"));
    std::vector<std::string> played;
    for (const auto& v : g.h.session().recordedAudio()->voices)
        if (v.clip.find("dinner_") != std::string::npos) played.push_back(v.clip);
    // A scrape for each chair pushed in; each dish swishes in from the kitchen; the candle
    // catches and the cork pops as they are set down.
    const std::string s = "sound/dinner_";
    EXPECT_EQ(played, (std::vector<std::string>{s + "chair.ogg", s + "chair.ogg", s + "chair.ogg",
                                                s + "chair.ogg", s + "whoosh.ogg", s + "flame.ogg",
                                                s + "whoosh.ogg", s + "pop.ogg", s + "whoosh.ogg",
                                                s + "whoosh.ogg"}));
}
