// The kitchen sink played as a small child plays it: quick flicks, drops in the wrong place, taps
// on everything, the tap handle pressed again and again, the home button at every stage, the level
// opened twice, and tools that must lie apart and off their targets at every stage.
#include <cmath>

#include "levels/dishCleaning.h"
#include "screens/levels/DishSink.h"

using namespace kit;
using namespace levels;

using tbtest::DishLevel;
using tbtest::kWashOne;
using tbtest::sinkStages;
using enum tbtest::SinkStage;

namespace {

constexpr int kStages = tbtest::kSinkStages;

const std::string& stageScript(int stage) {
    return sinkStages().at(static_cast<size_t>(stage));
}

}  // namespace

TEST_F(DishLevel, EveryStepWorksWithAQuickFlick) {
    stepTo(start + 300);
    flick("sinkLid#2", "sinkLid");
    ASSERT_GT(contact("sinkLid", "sinkLid"), 0);
    g.step(130);
    flick("liquid#2", "liquid");
    ASSERT_GT(contact("liquid", "liquid"), 0);
    g.step(160);
    ASSERT_TRUE(g.play("tap taphandle\nwait 12.2"));
    for (int n = 1; n <= 5; ++n) flick("dirtyplate#" + std::to_string(n), "sinkPlates");
    g.step(130);
    for (int n = 5; n >= 1; --n) {
        SCOPED_TRACE("plate " + std::to_string(n));
        const std::string plate = "sinkplate#" + std::to_string(n);
        ASSERT_EQ(plateInPlay(), &find(plate));
        flick("dishCleaner", plate);
        EXPECT_TRUE(find(plate).child(2).activeSelf());
        flick(plate, "tap");
        EXPECT_FALSE(find(plate).child(2).activeSelf());
        g.step(250);
    }
    g.step(120);
    EXPECT_TRUE(shown("done"));
}

namespace {

// Wrong drops whose straight way crosses nothing the tool does have a row for. The carried lid
// and the bottle share their names with their places, and the plate in play is the last one.
const tbtest::WrongDrop kWrongDrops[] = {
    {kLid, "sinkLid to tap", "sinkLid#2"},
    {kLid, "sinkLid by 0 200", "sinkLid#2"},
    {kLiquid, "liquid to tap", "liquid#2"},
    {kLiquid, "liquid by 0 -250", "liquid#2"},
    {kPlates, "dirtyplate#3 by 0 200"},
    {kPlates, "dirtyplate#5 to dirtyplate#4"},
    {kWash, "dishCleaner to tap"},
    {kWash, "dishCleaner by 0 -300"},
    {kWash, "sinkplate to sinkLid", "sinkplate#5"},
    {kWash, "sinkplate by 0 -150", "sinkplate#5"},
};

class SinkWrongDrop : public DishLevel, public ::testing::WithParamInterface<tbtest::WrongDrop> {};

}  // namespace

TEST_P(SinkWrongDrop, ChangesNothingAndTheToolIsBackInItsPlace) {
    ASSERT_TRUE(playUntil(GetParam().stage));
    expectNothingChangedBy(GetParam(), "level8");
}

INSTANTIATE_TEST_SUITE_P(Drops, SinkWrongDrop, ::testing::ValuesIn(kWrongDrops), tbtest::dropName);

TEST_F(DishLevel, TapsOnEverythingAtEveryStageChangeNothing) {
    ASSERT_TRUE(playUntil(0));
    for (int stage = kLid; stage < kStages; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::string before = tbtest::sceneState(find("level8"));
        // The tap handle is a button and the home button leaves: both do what they should.
        const std::string taps =
            tbtest::tapsOnEverything(find("level8"), [](const tb::GameObject& o) {
                return o.name() == "homeButton" || o.name() == "taphandle" ||
                       o.name() == "level8" || o.name() == "particle";
            });
        ASSERT_TRUE(g.play(taps + "wait 0.5"));
        EXPECT_EQ(tbtest::sceneState(find("level8")), before);
        ASSERT_TRUE(g.play(stageScript(stage)));
    }
    EXPECT_TRUE(g.play("wait 2\nexpect active done"));
}

TEST_F(DishLevel, TheTapHandlePressedAgainAndAgainKeepsTheWaterRunningAndTheLevelGoesOn) {
    ASSERT_TRUE(playUntil(kTap));
    ASSERT_TRUE(g.play("tap taphandle\nwait 3\ntap taphandle\nwait 5\ntap taphandle\nwait 12.2"));
    EXPECT_TRUE(water().isEmitting());
    EXPECT_FALSE(shown("liquid"));
    EXPECT_TRUE(shown("dirtyPlates"));
    EXPECT_EQ(count("click", "taphandle"), 3);
    ASSERT_TRUE(g.play(sinkStages()[kPlates]));
    ASSERT_TRUE(g.play("tap taphandle\nwait 1"));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(g.play(kWashOne));
    EXPECT_TRUE(g.play("wait 2\nexpect active done"));
}

class SinkHome : public DishLevel, public ::testing::WithParamInterface<int> {};

TEST_P(SinkHome, LeavesForTheSelectionMarkedAndNothingOfTheSinkGoesOn) {
    ASSERT_TRUE(playUntil(GetParam()));
    // Half a second into the next stage, so its routine may be waiting.
    if (GetParam() < kStages) {
        const std::string next = stageScript(GetParam());
        std::string begun = next.substr(0, next.rfind("wait"));
        begun += "wait 0.5";
        ASSERT_TRUE(g.play(begun));
    }
    ASSERT_TRUE(g.play("tap homeButton\nexpect screen SELECTION\nexpect pref dishesCleanup 1"));
    const int64_t left = g.frame();
    ASSERT_TRUE(g.play("wait 8"));
    for (const std::string& e : g.eventsFrom(left + 1)) EXPECT_NE(e.rfind("cue ", 0), 0u) << e;
    EXPECT_EQ(g.h.world().findByName("level8"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AtEveryStage, SinkHome, ::testing::Range(0, kStages + 1));

TEST_F(DishLevel, OpenedAgainTheSinkStartsEmptyAndItsLastRinseReachesTheNewScript) {
    ASSERT_TRUE(playUntil(kWash + 2));
    ASSERT_TRUE(g.play("back\nexpect screen SELECTION\ntap dishesCleanup\nwait 2.1"));
    ASSERT_TRUE(g.play("expect screen LEVEL8\nexpect pref dishesCleanup 0"));
    start = g.lastFrame("screen", "LEVEL8") + 1;
    EXPECT_FALSE(imageOn("sinkLid"));
    EXPECT_FALSE(shown("dirtyPlates"));
    for (tb::GameObject* p : sinkPlates()) EXPECT_FALSE(p->activeSelf());
    ASSERT_TRUE(playUntil(kStages));
    ASSERT_TRUE(g.play("wait 2\nexpect active done"));
    EXPECT_EQ(&dishCleaning::instance().gameObject(), &find("level8"));
    EXPECT_FALSE(water().isEmitting());
}

TEST_F(DishLevel, AtEveryStageTheToolsLieApartOnTheScreenAndOffTheirTargets) {
    ASSERT_TRUE(playUntil(0));
    for (int stage = kLid; stage < kStages; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // At the tap there is nothing to carry, only the handle to press.
        EXPECT_EQ(toolsAtHand("level8").empty(), stage == kTap);
        EXPECT_TRUE(toolsRestApart("level8"));
        ASSERT_TRUE(g.play(stageScript(stage)));
    }
}
