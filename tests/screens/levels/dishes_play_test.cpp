// The kitchen sink played headless through real taps and drags from the opening to the completion
// panel, with the timeline its rules promise read frame by frame: the lid and its hint, the bottle
// after the lid, the tap handle after the pour, the liquid fading and the plates coming after the
// tap, each rinse's steps, and the panel and the water stopping after the fifth.
#include <array>

#include "levels/dishCleaning.h"
#include "screens/levels/DishSink.h"

using namespace kit;
using namespace levels;

using tbtest::DishLevel;
using tbtest::kWashOne;
using enum tbtest::SinkStage;

// Each wait is a little longer than the step it covers, at 60 frames a second: 2.2 s is 132
// frames, enough for the bottle, which comes 120 frames after the lid lands, and 12.2 s is 732
// frames for plates that come at 720. After the fifth dirty plate the same 2.2 s covers the sponge
// at 60 and the first sink plate's arrival by 121. The last wash is written out instead of using
// kWashOne, so that its rinse is followed by the full 6 s the panel takes.
TEST_F(DishLevel, TheRulesNamesAloneWashTheDishesAndTheFifthRinseBringsThePanel) {
    ASSERT_TRUE(
        g.play("wait 5\n"
               "drag sinkLid to sinkLid\nwait 2.2\n"
               "drag liquid to liquid\nwait 2.7\n"
               "tap taphandle\nwait 12.2\n"
               "drag dirtyplate#1 to sinkPlates\ndrag dirtyplate#2 to sinkPlates\n"
               "drag dirtyplate#3 to sinkPlates\ndrag dirtyplate#4 to sinkPlates\n"
               "drag dirtyplate#5 to sinkPlates\n"
               "expect active dirtyplate#1\n"
               "wait 2.2\n" +
               kWashOne + kWashOne + kWashOne + kWashOne +
               "drag dishCleaner to sinkplate\ndrag sinkplate to tap\n"
               "wait 6\n"
               "expect active done\nexpect cue PlaydoneSound\nexpect screen LEVEL8"));
    // Nothing on the way touched anything it should not: five scrubs, five rinses, no more.
    EXPECT_EQ(count("contact", "dishCleaner sinkplate"), 5);
    EXPECT_EQ(count("contact", "sinkplate tap"), 5);
    EXPECT_EQ(count("contact", "dirtyplate sinkPlates"), 5);
    // One for the lid landing and one for each of the five dirty plates.
    EXPECT_EQ(count("cue", "PlayCollisionSound"), 6);
    EXPECT_EQ(count("cue", "PlaydoneSound"), 1);
    EXPECT_FALSE(water().isEmitting());
    for (tb::GameObject* p : sinkPlates()) EXPECT_FALSE(p->activeSelf());
    // The sink plates have all just been found inactive, so what is seen on the rack at the end is
    // its own children and not the plates that were washed.
    for (const auto& p : find("rackPlace").children()) EXPECT_TRUE(p->activeSelf());
}

// Times are checked in pairs, one frame before and on the frame itself: 239 and 240 frames for the
// lid, 299 and 300 for its hint. A step that comes a single frame early or late fails.
TEST_F(DishLevel, TheLidComesAtFourItsHintAtFiveAndTheBottleTwoSecondsAfterTheLidLands) {
    stepTo(start + 239);
    EXPECT_FALSE(shown("Lid"));
    g.step();
    EXPECT_TRUE(shown("Lid"));
    EXPECT_TRUE(draggable("sinkLid#2"));
    stepTo(start + 299);
    EXPECT_FALSE(shown("pointer"));
    g.step();
    EXPECT_TRUE(shown("pointer"));

    // The finger is held down so that the state is read before the release can change anything.
    ASSERT_TRUE(g.play("drag sinkLid to sinkLid hold"));
    const int64_t landed = contact("sinkLid", "sinkLid");
    ASSERT_GT(landed, 0);
    EXPECT_EQ(cuesAt(landed), std::vector<std::string>{"PlayCollisionSound"});
    EXPECT_TRUE(imageOn("sinkLid"));
    // Landing hides the carried lid by its Image alone. Its object stays active for two more
    // seconds and goes on the frame the bottle comes.
    EXPECT_FALSE(lidTool().getComponent<tb::Image>().enabled());
    EXPECT_FALSE(shown("pointer"));
    ASSERT_TRUE(g.play("release"));
    stepTo(landed + 119);
    EXPECT_TRUE(lidTool().activeSelf());
    EXPECT_FALSE(bottle().activeSelf());
    g.step();
    EXPECT_FALSE(lidTool().activeSelf());
    EXPECT_TRUE(bottle().activeInHierarchy());
    EXPECT_TRUE(draggable("liquid#2"));
}

TEST_F(DishLevel, TheBottlePoursShowsTheLiquidAtOneSecondAndWakesTheTapAtTwoAndAHalf) {
    ASSERT_TRUE(playUntil(kLiquid));
    EXPECT_FALSE(find("taphandle").getComponent<tb::Button>().enabled());
    ASSERT_TRUE(g.play("drag liquid to liquid hold"));
    // All the times below count from this contact, not from the release.
    const int64_t poured = contact("liquid", "liquid");
    ASSERT_GT(poured, 0);
    // The bottle's child 0 shows from the contact until the liquid appears, 60 frames later.
    EXPECT_TRUE(shown("liquid#2/0"));
    EXPECT_FALSE(bottle().getComponent<ApplicatorListener>().enabled());
    ASSERT_TRUE(g.play("release"));

    stepTo(poured + 59);
    EXPECT_FALSE(imageOn("liquid"));
    EXPECT_TRUE(shown("liquid#2/0"));
    g.step();
    EXPECT_TRUE(imageOn("liquid"));
    EXPECT_FALSE(shown("liquid#2/0"));

    stepTo(poured + 149);
    EXPECT_FALSE(find("taphandle").getComponent<tb::Button>().enabled());
    EXPECT_FALSE(shown("pointer1"));
    EXPECT_FALSE(enabled("liquid#2", "Animator"));
    g.step();
    EXPECT_TRUE(find("taphandle").getComponent<tb::Button>().enabled());
    EXPECT_TRUE(shown("pointer1"));
    EXPECT_TRUE(enabled("liquid#2", "Animator"));
    // Its clip puts the poured bottle away, clear of the sink.
    g.step(90);
    // Frame 240 after the contact: the 150 already stepped and 90 for the clip.
    EXPECT_FALSE(bottle().activeSelf());
}

namespace {

// The liquid's alpha after the tap is turned on, second by second.
struct Fade {
    // Frames are counted from the press of the tap handle.
    int64_t frame;  // frames after the press
    int alpha;
    bool shown;
};

// The first step goes from 255 to 200, and each later one takes 50 every 60 frames, reaching 0 at
// frame 360. The liquid then stays active, though invisible, for another second until 420. Rows
// have to stay in rising order of frame, because the test steps the game forward from one to the
// next.
constexpr std::array<Fade, 8> kFades = {{{119, 255, true},
                                         {120, 200, true},
                                         {180, 150, true},
                                         {240, 100, true},
                                         {300, 50, true},
                                         {360, 0, true},
                                         {419, 0, true},
                                         {420, 0, false}}};

}  // namespace

TEST_F(DishLevel, TheTapRunsTheWaterAndTheLiquidFadesFromTwoToSixSecondsAndThePlatesComeAtTwelve) {
    ASSERT_TRUE(playUntil(kTap));
    // Counted just before the press, so that the one new voice is the tap's own and can be read as
    // the last in the list.
    const size_t before = voices().size();
    ASSERT_TRUE(g.play("tap taphandle"));
    const int64_t on = click("taphandle");
    ASSERT_GT(on, 0);
    ASSERT_EQ(voices().size(), before + 1);
    EXPECT_EQ(voices().back().clip, "sound/waterFilling.ogg");
    EXPECT_TRUE(voices().back().playing);
    // The tap fills the sink once: the water sound ends by itself and never plays on over the
    // screens after the level.
    EXPECT_FALSE(voices().back().loop);
    EXPECT_TRUE(enabled("taphandle", "Animator"));
    EXPECT_TRUE(shown("sinkWater"));
    EXPECT_FALSE(shown("pointer1"));
    EXPECT_TRUE(water().isEmitting());

    for (const Fade& f : kFades) {
        SCOPED_TRACE("frame +" + std::to_string(f.frame));
        stepTo(on + f.frame);
        EXPECT_EQ(alpha("liquid"), f.alpha);
        EXPECT_EQ(shown("liquid"), f.shown);
    }
    stepTo(on + 719);
    EXPECT_FALSE(shown("dirtyPlates"));
    g.step();
    EXPECT_TRUE(shown("dirtyPlates"));
    EXPECT_TRUE(draggable("dirtyplate"));
}

TEST_F(DishLevel, TheLastDirtyPlateBringsTheSpongeAtOneSecondAndTheFirstPlateToTheWashingPlace) {
    ASSERT_TRUE(playUntil(kPlates));
    ASSERT_TRUE(
        g.play("drag dirtyplate#1 to sinkPlates\ndrag dirtyplate#2 to sinkPlates\n"
               "drag dirtyplate#3 to sinkPlates\ndrag dirtyplate#4 to sinkPlates"));
    // The last sink plate is left out: it belongs to dirtyplate#5, which has not been dropped yet.
    for (tb::GameObject* p : sinkPlates()) {
        if (p == sinkPlates().back()) break;
        EXPECT_TRUE(p->activeSelf());
    }
    // Twice the second that the sponge takes after the fifth plate, so a sponge brought too early
    // would be seen here.
    ASSERT_TRUE(g.play("wait 2"));
    EXPECT_FALSE(shown("dishCleaner")) << "four plates in the sink bring nothing";
    ASSERT_TRUE(g.play("drag dirtyplate#5 to sinkPlates"));
    // All five dirty plates share this name, so the frame meant is that of the latest contact, the
    // fifth.
    const int64_t full = contact("dirtyplate", "sinkPlates");
    tb::GameObject& top = *sinkPlates().back();
    EXPECT_TRUE(top.activeSelf());
    stepTo(full + 59);
    EXPECT_FALSE(shown("dishCleaner"));
    g.step();
    EXPECT_TRUE(shown("dishCleaner"));
    // The sponge comes one frame before the plate can be scrubbed: at 60 the plate's listener is
    // still off, at 61 it is on.
    EXPECT_FALSE(top.getComponent<ApplicatorListener>().enabled());
    g.step();
    // The next frame: the top plate is on its way, ready to be scrubbed; the dirty plate goes.
    EXPECT_EQ(cuesAt(full + 61), std::vector<std::string>{"PlayBottlePlacingSound"});
    EXPECT_TRUE(top.getComponent<ApplicatorListener>().enabled());
    EXPECT_TRUE(top.findComponent<tb::Collider2D>()->enabled());
    EXPECT_FALSE(find("dirtyplate#5").activeSelf());
    EXPECT_TRUE(find("dirtyplate#4").activeSelf());
    g.step(60);
    // Frame 121, one second after the plate set off.
    EXPECT_TRUE(tbtest::samePlace(top, find("washingPlace")));
    EXPECT_EQ(plateInPlay(), &top);
}

TEST_F(DishLevel, EachRinseShinesMovesThePlateToTheRackBringsTheNextAndPutsTheRinsedOneAway) {
    ASSERT_TRUE(playUntil(kWash));
    // Each turn ends 360 frames after its rinse, when the next plate already lies at the washing
    // place, so the following turn can start without a wait.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("plate " + std::to_string(n));
        tb::GameObject* plate = plateInPlay();
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(tbtest::samePlace(*plate, find("washingPlace")));
        ASSERT_TRUE(g.play("drag dishCleaner to sinkplate"));
        EXPECT_EQ(cuesAt(contact("dishCleaner", "sinkplate")),
                  std::vector<std::string>{"PlayRubbingSound"});
        // Scrubbing swaps the plate's looks: child 2 comes on and children 0 and 1 go off. The
        // rinse then takes child 2 away, and child 3 follows a second later.
        EXPECT_TRUE(plate->child(2).activeSelf());
        EXPECT_FALSE(plate->child(0).activeSelf());
        EXPECT_FALSE(plate->child(1).activeSelf());
        ASSERT_TRUE(g.play("drag sinkplate to tap"));
        const int64_t rinsed = contact("sinkplate", "tap");
        EXPECT_FALSE(plate->child(2).activeSelf());
        // n plates washed: the next one is the one under it, the fifth brings nothing more.
        tb::GameObject* next = n < 5 ? sinkPlates()[static_cast<size_t>(5 - n - 1)] : nullptr;

        stepTo(rinsed + 59);
        EXPECT_FALSE(plate->child(3).activeSelf());
        g.step();
        EXPECT_TRUE(plate->child(3).activeSelf());
        stepTo(rinsed + 120);
        // Plates are washed from the last to the first, so the number falls as n grows: n = 1 is
        // sinkplate#5 and n = 5 is sinkplate#1.
        EXPECT_TRUE(moving(plate->name() + "#" + std::to_string(6 - n)));
        stepTo(rinsed + 180);
        // Each plate has a rack point of its own, held by its listener.
        EXPECT_TRUE(tbtest::samePlace(
            *plate, *plate->getComponent<ApplicatorListener>().washdishExactPoint.get()));
        // This cue is expected after the fifth rinse too, although no plate follows it.
        EXPECT_EQ(cuesAt(rinsed + 180), std::vector<std::string>{"PlayBottlePlacingSound"});
        // The list counts from 0, so for n = 1 the next plate is at index 3, which is sinkplate#4.
        if (next) {
            EXPECT_TRUE(next->getComponent<ApplicatorListener>().enabled());
            EXPECT_TRUE(next->findComponent<tb::Collider2D>()->enabled());
        }
        stepTo(rinsed + 359);
        EXPECT_TRUE(plate->activeSelf());
        EXPECT_FALSE(shown("done"));
        g.step();
        EXPECT_FALSE(plate->activeSelf());
        if (next) {
            EXPECT_TRUE(tbtest::samePlace(*next, find("washingPlace")));
            EXPECT_FALSE(shown("done")) << "an earlier rinse completes nothing";
            EXPECT_TRUE(water().isEmitting());
            EXPECT_EQ(count("cue", "PlaydoneSound"), 0);
        } else {
            // The panel and its sound come on the very frame that puts the fifth plate away.
            EXPECT_EQ(cuesAt(rinsed + 360), std::vector<std::string>{"PlaydoneSound"});
            EXPECT_TRUE(shown("done"));
            EXPECT_FALSE(water().isEmitting());
            EXPECT_FALSE(shown("dishCleaner"));
        }
    }
    EXPECT_EQ(&dishCleaning::instance().gameObject(), &find("level8"));
}
