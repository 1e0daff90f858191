// The kitchen sink at the edges of its rules: the bottle that stops under the finger, plates
// rinsed before they are scrubbed or twice, a scrubbed plate put under another object, dirty
// plates that land once, and the completion that waits for the fifth rinse.
#include "levels/dishCleaning.h"
#include "screens/levels/DishSink.h"

using tbtest::DishLevel;
using tbtest::kWashOne;
using enum tbtest::SinkStage;

TEST_F(DishLevel, TheBottleStopsFollowingTheFingerAtItsContactAndIsNotReturned) {
    ASSERT_TRUE(playUntil(kLiquid));
    const tb::Vec2 rest = bottle().anchoredPosition();
    // The finger goes on to the middle of the liquid; the bottle stays where it touched it.
    ASSERT_TRUE(g.play("drag liquid to liquid hold"));
    ASSERT_GT(contact("liquid", "liquid"), 0);
    const tb::Vec2 poured = bottle().anchoredPosition();
    EXPECT_NE(poured, rest);
    EXPECT_GT(bottle().canvasCentre().x, find("liquid").canvasCentre().x + 100)
        << "the bottle followed the finger past its contact";
    ASSERT_TRUE(g.play("release\nwait 0.5"));
    EXPECT_EQ(bottle().anchoredPosition(), poured);
    EXPECT_FALSE(draggable("liquid#2"));
    EXPECT_EQ(count("contact", "liquid liquid"), 1);
}

TEST_F(DishLevel, APlateRinsedBeforeItWasScrubbedDoesNothingAndNeitherDoesASecondRinse) {
    ASSERT_TRUE(playUntil(kWash));
    tb::GameObject* plate = plateInPlay();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(g.play("drag sinkplate to tap\nwait 4"));
    EXPECT_EQ(count("contact", "sinkplate tap"), 1);
    EXPECT_FALSE(plate->child(3).activeSelf());
    EXPECT_EQ(count("cue", "PlayBottlePlacingSound"), 1) << "only the first plate's coming";
    EXPECT_TRUE(tbtest::samePlace(*plate, find("washingPlace")));

    ASSERT_TRUE(g.play("drag dishCleaner to sinkplate\ndrag sinkplate to tap"));
    const int64_t rinsed = contact("sinkplate", "tap");
    // Back at the washing place before it moves, and under the tap again.
    ASSERT_TRUE(g.play("drag sinkplate to tap"));
    EXPECT_EQ(count("contact", "sinkplate tap"), 3);
    stepTo(rinsed + 360);
    EXPECT_EQ(count("cue", "PlayBottlePlacingSound"), 2);
    EXPECT_FALSE(plate->activeSelf());
    tb::GameObject* next = plateInPlay();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(tbtest::samePlace(*next, find("washingPlace")));
    g.step(120);
    EXPECT_EQ(count("cue", "PlayBottlePlacingSound"), 2);
}

TEST_F(DishLevel, TheScrubbedPlateKeepsItsPlaceOnScreenWhenPutUnderTheSpongesObject) {
    ASSERT_TRUE(playUntil(kWash));
    tb::GameObject* plate = plateInPlay();
    ASSERT_NE(plate, nullptr);
    // As the scene has it: the sponge puts the plate back into the group it is in.
    const tb::Vec3 before = plate->worldPosition();
    ASSERT_TRUE(g.play("drag dishCleaner to sinkplate"));
    EXPECT_EQ(plate->parent(), &find("sinkPlates"));
    EXPECT_EQ(plate->worldPosition(), before);

    // The next plate put under an object elsewhere on the screen stays where it lies.
    ASSERT_TRUE(g.play("drag sinkplate to tap\nwait 4.2"));
    tb::GameObject* next = plateInPlay();
    ASSERT_NE(next, nullptr);
    tb::GameObject& holder = find("rackPlace");
    find("dishCleaner").getComponent<ApplicatorListener>().obj = tb::Ref<tb::GameObject>(&holder);
    const tb::Vec2 onScreen = next->canvasCentre();
    ASSERT_TRUE(g.play("drag dishCleaner to sinkplate"));
    EXPECT_EQ(next->parent(), &holder);
    EXPECT_NEAR(next->canvasCentre().x, onScreen.x, 0.01);
    EXPECT_NEAR(next->canvasCentre().y, onScreen.y, 0.01);
    EXPECT_TRUE(next->child(2).activeSelf());
}

TEST_F(DishLevel, EarlierRinsesDoNotCompleteTheLevel) {
    ASSERT_TRUE(playUntil(kWash + 4));
    ASSERT_TRUE(g.play("wait 3"));
    EXPECT_FALSE(shown("done"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 0);
    EXPECT_TRUE(water().isEmitting());
    EXPECT_TRUE(shown("dishCleaner"));
    int left = 0;
    for (tb::GameObject* p : sinkPlates()) left += p->activeSelf() ? 1 : 0;
    EXPECT_EQ(left, 1);
    ASSERT_TRUE(g.play(kWashOne + "wait 2\nexpect active done"));
}

TEST_F(DishLevel, ADroppedDirtyPlateLandsOnceAndStaysActiveAndDraggable) {
    ASSERT_TRUE(playUntil(kPlates));
    ASSERT_TRUE(g.play("drag dirtyplate#2 to sinkPlates"));
    tb::GameObject& plate = find("dirtyplate#2");
    EXPECT_EQ(cuesAt(contact("dirtyplate", "sinkPlates")),
              std::vector<std::string>{"PlayCollisionSound"});
    EXPECT_TRUE(plate.activeSelf());
    EXPECT_TRUE(draggable("dirtyplate#2"));
    EXPECT_FALSE(imageOn("dirtyplate#2"));
    EXPECT_FALSE(enabled("dirtyplate#2", "BoxCollider2D"));
    EXPECT_FALSE(plate.child(0).activeSelf());
    EXPECT_FALSE(plate.child(1).activeSelf());
    EXPECT_TRUE(sinkPlates()[1]->activeSelf());
    // Invisible now, it cannot be picked up from where it lay, and it touches nothing again.
    ASSERT_TRUE(g.play("drag dirtyplate#2 to sinkPlates\nwait 1"));
    EXPECT_EQ(count("contact", "dirtyplate sinkPlates"), 1);
    EXPECT_EQ(count("cue", "PlayCollisionSound"), 2);
}

TEST_F(DishLevel, WhicheverDropFillsTheSinkBringsTheSpongeAndOnlyThatPlateGoes) {
    ASSERT_TRUE(playUntil(kPlates));
    ASSERT_TRUE(
        g.play("drag dirtyplate#5 to sinkPlates\ndrag dirtyplate#3 to sinkPlates\n"
               "drag dirtyplate#1 to sinkPlates\ndrag dirtyplate#4 to sinkPlates\nwait 1.5"));
    EXPECT_FALSE(shown("dishCleaner"));
    ASSERT_TRUE(g.play("drag dirtyplate#2 to sinkPlates\nwait 1.5"));
    EXPECT_TRUE(shown("dishCleaner"));
    EXPECT_FALSE(find("dirtyplate#2").activeSelf());
    for (const char* other : {"dirtyplate#1", "dirtyplate#3", "dirtyplate#4", "dirtyplate#5"})
        EXPECT_TRUE(find(other).activeSelf()) << other;
    // The top of the pile comes first, whichever plate filled the sink.
    EXPECT_EQ(plateInPlay(), sinkPlates().back());
}
