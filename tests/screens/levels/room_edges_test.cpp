// The playroom played as a small child plays it: dust already gone at the start, the bag let go
// over the bin, tools that come while the child watches, wrong drops, quick flicks, taps on
// everything, strokes that rub to and fro, the home button at every stage, the level opened
// twice, and scene data that lacks the burst.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/InputSystem.h"
#include "levels/RoomCleaning.h"
#include "screens/levels/RoomStages.h"

using namespace kit;
using namespace levels;

using tbtest::RoomLevel;
using tbtest::roomStages;
using enum tbtest::RoomStage;
using tbtest::walk;

namespace {

// What a child can change in the room, in one line.
std::string state(const tb::GameObject& screen) {
    return tbtest::sceneState(screen);
}

}  // namespace

// From the selection screen, stopping in the frame the screen is made, before anything starts.
class RoomFromTheStart : public tbtest::LevelPlay {
  protected:
    int64_t made() {
        g.boot();
        EXPECT_TRUE(g.toSelection());
        EXPECT_TRUE(g.play("tap roomCleaning"));
        for (int i = 0; i < 300 && g.lastFrame("screen", "LEVEL5") < 0; ++i) g.step();
        return g.lastFrame("screen", "LEVEL5");
    }
};

TEST_F(RoomFromTheStart, DustAlreadyGoneCompletesTheLevelTwoSecondsAfterItOpens) {
    const int64_t frame = made();
    ASSERT_EQ(g.frame(), frame) << "the screen's components must not have started yet";
    // As if the scene data had it hidden: the test looks at the dust in the hierarchy.
    find("dust").setActive(false);
    const int64_t opens = frame + 1;
    stepTo(opens + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
    EXPECT_TRUE(shown("Lock")) << "the opening routine goes on as usual";
}

TEST_F(RoomFromTheStart, DustPutAwayInAHiddenHolderCountsAsGone) {
    made();
    // Its own flag still says shown; only the hierarchy says it is out of the room.
    tb::GameObject& dust = find("dust");
    dust.setParent(&find("wetTowel"));
    ASSERT_TRUE(dust.activeSelf());
    const int64_t opens = g.frame() + 1;
    stepTo(opens + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
}

TEST_F(RoomLevel, TheLockTakesEveryPressUntilItGoes) {
    stepTo(start + 200);
    ASSERT_TRUE(g.play("drag dirt to openbag"));
    EXPECT_EQ(contact("dirt", "openbag"), -1);
    EXPECT_EQ(tbtest::RoomLevel::litterLeft().size(), 8u);
    stepTo(start + 240);
    ASSERT_TRUE(g.play("drag dirt to openbag"));
    EXPECT_GT(contact("dirt", "openbag"), 0);
}

TEST_F(RoomLevel, TheBagLetGoOverTheBinEndsItsDragWithTheBinShutAndItsLidOn) {
    ASSERT_TRUE(playUntil(kBag));
    const tb::Vec2 rest = find("closebag").anchoredPosition();
    ASSERT_TRUE(g.play("drag closebag to dustbin"));
    const int64_t in = contact("closebag", "dustbin");
    ASSERT_GT(in, 0);
    ASSERT_LT(g.frame(), in + 60) << "the release must come before trash's first step";
    EXPECT_FALSE(shown("binOpen"));
    EXPECT_TRUE(shown("binLid"));
    EXPECT_TRUE(shown("binBag"));
    EXPECT_EQ(find("closebag").anchoredPosition(), rest);
    EXPECT_FALSE(draggable("closebag") && imageOn("closebag"));
    // trash repeats the shutting and runs on to its end.
    stepTo(in + 60);
    EXPECT_FALSE(shown("binOpen"));
    EXPECT_TRUE(shown("binLid"));
    stepTo(in + 180);
    EXPECT_TRUE(shown("cleaningtowel"));
    // Invisible now, the bag cannot be picked up again from where it lay.
    ASSERT_TRUE(g.play("drag closebag to dustbin"));
    EXPECT_EQ(count("contact", "closebag dustbin"), 1);
}

namespace {

// A tool that a step brings: the stage it comes in, the contact that brings it and how long
// after that contact it comes.
struct Reveal {
    int stage;
    const char* tool;
    const char* by;
    const char* onto;
    int64_t after;
};

const Reveal kReveals[] = {
    {kLitter, "closebag", "dirt", "openbag", 0},
    {kBag, "cleaningtowel", "closebag", "dustbin", 180},
    {kBucket, "towel", "cleaningtowel", "bucket", 0},
    {kCleaner, "cleanercloth", "towel", "cleaner", 0},
};

class RoomReveal : public RoomLevel, public ::testing::WithParamInterface<Reveal> {};

}  // namespace

TEST_P(RoomReveal, TheToolComesActiveAndAtRestWithinASecond) {
    const Reveal& r = GetParam();
    ASSERT_TRUE(playUntil(r.stage));
    const std::string stage = roomStages()[static_cast<size_t>(r.stage)];
    ASSERT_TRUE(g.play(stage.substr(0, stage.rfind("wait"))));
    const int64_t came = contact(r.by, r.onto) + r.after;
    ASSERT_GT(came, r.after);
    stepTo(came + 60);
    EXPECT_TRUE(shown(r.tool));
    EXPECT_TRUE(draggable(r.tool));
    EXPECT_TRUE(imageOn(r.tool));
    const tb::Vec3 scale = find(r.tool).transform().localScale;
    EXPECT_FLOAT_EQ(scale.x, 1);
    EXPECT_FLOAT_EQ(scale.y, 1);
    EXPECT_FALSE(moving(r.tool));
    const tb::Vec2 rest = find(r.tool).anchoredPosition();
    g.step(30);
    EXPECT_EQ(find(r.tool).anchoredPosition(), rest);
}

INSTANTIATE_TEST_SUITE_P(EachStep, RoomReveal, ::testing::ValuesIn(kReveals),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(RoomLevel, TheDustTakesNoTapsAndEveryToolIsDrawnAboveIt) {
    stepTo(start + 240);
    tb::GameObject& dust = find("dust");
    EXPECT_NE(tb::hitTest(g.h.world(), dust.canvasCentre()), &dust);
    // A piece lying on the dust is what a finger there picks up.
    for (tb::GameObject* piece : litterLeft()) {
        tb::GameObject* hit = tb::hitTest(g.h.world(), piece->canvasCentre());
        EXPECT_EQ(hit, piece) << piece->getComponent<tb::Image>().sprite;
    }
    bool dustSeen = false;
    walk(find("level5"), [&](const tb::GameObject& o) {
        if (&o == &dust) dustSeen = true;
        if (o.findComponent<ApplicatorListener>()) {
            EXPECT_TRUE(dustSeen) << o.name() << " is drawn under the dust";
        }
    });
}

TEST_F(RoomLevel, RubbingToAndFroOnTheDustIsOneStrokeAndLiftingOffAndBackIsTwo) {
    ASSERT_TRUE(playUntil(kWipe));
    const tb::Vec2 d = find("dust").canvasCentre();
    const tb::Vec2 rest = find("cleanercloth").canvasCentre();
    dragAlong("cleanercloth", {d, {d.x + 60, d.y}, {d.x - 60, d.y}, d});
    EXPECT_EQ(tool("cleanercloth").counter, 1);
    // Off the dust and onto it again within one drag: the rows count contacts, not drags.
    dragAlong("cleanercloth", {d, rest, d});
    EXPECT_EQ(tool("cleanercloth").counter, 3);
    EXPECT_EQ(alpha("dust"), 150);
}

TEST_F(RoomLevel, EveryStepWorksWithAQuickFlick) {
    stepTo(start + 240);
    for (int n = 1; n <= 8; ++n) flick("dirt#" + std::to_string(n), "openbag");
    ASSERT_TRUE(shown("closebag"));
    g.step(30);
    flick("closebag", "dustbin");
    ASSERT_GT(contact("closebag", "dustbin"), 0);
    EXPECT_TRUE(shown("binLid")) << "the flick's release shuts the bin";
    g.step(200);
    flick("cleaningtowel", "bucket");
    g.step(30);
    flick("towel", "cleaner");
    g.step(30);
    for (int n = 0; n < 9; ++n) flick("cleanercloth", "dust");
    EXPECT_FALSE(shown("dust"));
    EXPECT_EQ(tool("cleanercloth").counter, 9);
    g.step(120);
    EXPECT_TRUE(shown("done"));
}

namespace {

// Wrong drops whose straight way crosses nothing the tool does have a row for (the tall mop brushes
// the dust on most ways down, the litter by the bin brushes the bag: those count, as they should).
const tbtest::WrongDrop kWrongDrops[] = {
    {kLitter, "dirt to bucket"},          {kLitter, "dirt to cleaner"},
    {kLitter, "dirt#7 to dustbin"},       {kBag, "closebag to bucket"},
    {kBag, "closebag to cleaner"},        {kBucket, "cleaningtowel to cleaner"},
    {kBucket, "cleaningtowel by 0 -200"}, {kCleaner, "towel to bucket"},
    {kCleaner, "towel by -150 150"},      {kWipe, "cleanercloth by -250 -100"},
};

class RoomWrongDrop : public RoomLevel, public ::testing::WithParamInterface<tbtest::WrongDrop> {};

}  // namespace

TEST_P(RoomWrongDrop, ChangesNothingAndTheToolIsBackInItsPlace) {
    ASSERT_TRUE(playUntil(GetParam().stage));
    expectNothingChangedBy(GetParam(), "level5");
}

INSTANTIATE_TEST_SUITE_P(Drops, RoomWrongDrop, ::testing::ValuesIn(kWrongDrops), tbtest::dropName);

TEST_F(RoomLevel, TapsOnEverythingAtEveryStageChangeNothing) {
    ASSERT_TRUE(playUntil(0));
    for (int stage = kLitter; stage < kRoomStages; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::string before = state(find("level5"));
        const std::string taps =
            tbtest::tapsOnEverything(find("level5"), [](const tb::GameObject& o) {
                return o.name() == "homeButton" || o.name() == "level5";
            });
        ASSERT_TRUE(g.play(taps + "wait 0.5"));
        EXPECT_EQ(state(find("level5")), before);
        ASSERT_TRUE(g.play(roomStages()[static_cast<size_t>(stage)]));
    }
    EXPECT_FALSE(shown("dust"));
}

class RoomHome : public RoomLevel, public ::testing::WithParamInterface<int> {};

TEST_P(RoomHome, LeavesForTheSelectionMarkedAndNothingOfTheRoomGoesOn) {
    ASSERT_TRUE(playUntil(GetParam()));
    // Half a second into the next stage, so the bag's routine may be waiting.
    if (GetParam() == kBag) {
        ASSERT_TRUE(g.play("drag closebag to dustbin\nwait 0.5"));
    }
    ASSERT_TRUE(g.play("tap homeButton\nexpect screen SELECTION\nexpect pref roomCleaning 1"));
    const int64_t left = g.frame();
    ASSERT_TRUE(g.play("wait 4"));
    for (const std::string& e : g.eventsFrom(left + 1)) EXPECT_NE(e.rfind("cue ", 0), 0u) << e;
    EXPECT_EQ(g.h.world().findByName("level5"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AtEveryStage, RoomHome, ::testing::Range(0, kRoomStages + 1));

TEST_F(RoomLevel, OpenedAgainTheRoomStartsMessyAndItsLastStrokeReachesTheNewScript) {
    ASSERT_TRUE(playUntil(kWipe));
    ASSERT_TRUE(g.play("drag cleanercloth to dust\ndrag cleanercloth to dust"));
    ASSERT_TRUE(g.play("back\nexpect screen SELECTION\ntap roomCleaning\nwait 2.1"));
    ASSERT_TRUE(g.play("expect screen LEVEL5\nexpect pref roomCleaning 0"));
    start = g.lastFrame("screen", "LEVEL5") + 1;
    EXPECT_EQ(litterLeft().size(), 8u);
    EXPECT_EQ(alpha("dust"), 255);
    ASSERT_TRUE(playUntil(kRoomStages));
    EXPECT_EQ(tool("cleanercloth").counter, 9);
    EXPECT_TRUE(burstShown("burst_star"));
    EXPECT_EQ(&RoomCleaning::instance().gameObject(), &find("level5"));
    g.step(120);
    EXPECT_TRUE(shown("done"));
}

TEST_F(RoomLevel, WithoutItsBurstTheLastStrokeStillTakesTheDustAndTheLevelStillEnds) {
    ASSERT_TRUE(playUntil(kWipe));
    find("level5").getComponent<RoomCleaning>().particle = nullptr;
    ASSERT_TRUE(g.play(roomStages()[kWipe]));
    // The steps before the burst happened; the done cue after it did not.
    EXPECT_FALSE(shown("dust"));
    EXPECT_TRUE(enabled("cleanercloth", "Animator"));
    EXPECT_FALSE(burstShown("burst_star"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 0);
    g.step(120);
    EXPECT_TRUE(shown("done"));
}

TEST_F(RoomLevel, AtEveryStageTheToolsLieApartOnTheScreenAndOffTheirTargets) {
    ASSERT_TRUE(playUntil(0));
    for (int stage = kLitter; stage < kRoomStages; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_FALSE(toolsAtHand("level5").empty());
        EXPECT_TRUE(toolsRestApart("level5"));
        ASSERT_TRUE(g.play(roomStages()[static_cast<size_t>(stage)]));
    }
}
