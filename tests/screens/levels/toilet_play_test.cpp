// The bathroom played headless from its opening to the completion panel through real taps and
// drags: the floor button and the floor close-up, the chain cleaner → sponge → wiper → back to the
// room, the germ spray and the brush, and the flush with its steps at 1, 3, 7 and 8 s.
#include "levels/toiletCleaning.h"
#include "screens/levels/ToiletStages.h"

using namespace kit;
using namespace levels;

using tbtest::repeated;
using tbtest::ToiletLevel;
using enum tbtest::toilet::Stage;

TEST_F(ToiletLevel, TheRulesNamesAloneCleanTheBathroomAndDoneComesEightSecondsAfterTheFlush) {
    ASSERT_TRUE(
        g.play("wait 4\n"
               "tap floorButton\n"
               "drag cleaner to floordirt\n"
               "wait 2.1\n" +
               repeated("drag spongebob to foam", 12) + "wait 2.1\n" +
               repeated("drag wiper to floordirt", 12) + "wait 3.1\n" +
               repeated("drag handle to germs", 5) + "wait 2.1\n" +
               repeated("drag toiletCleaner to commodedirt", 12) + "wait 3.1\n" +
               "expect cue PlayRubbingSound\n"
               "expect inactive done\n"
               "tap handle\n"
               "wait 7.9\n"
               "expect inactive done\n"
               "wait 0.1\n"
               "expect active done\n"
               "expect cue PlaydoneSound\n"));
    const int64_t flushed = click("handle");
    ASSERT_GE(flushed, 0);
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), flushed + 420);
    EXPECT_EQ(count("cue", "PlayRubbingSound"), 36);
    EXPECT_EQ(count("cue", "PlayShowerSound"), 5);
    EXPECT_EQ(count("cue", "PlaydoneSound"), 1);
    // The bathroom is clean: no mud, no stains, no germs, fresh water.
    EXPECT_FALSE(shown("floorMess"));
    EXPECT_FALSE(shown("floorScene"));
    EXPECT_EQ(alpha("commodedirt"), 0);
    EXPECT_FALSE(shown("germs"));
    EXPECT_FALSE(shown("dirtyWater"));
    EXPECT_TRUE(shown("cleanWater"));
    ASSERT_TRUE(g.play("tap homeButton\nexpect screen SELECTION\nexpect pref toiletCleaning 1"));
}

TEST_F(ToiletLevel, TheCoverLiftsAtFourSecondsAndTheFloorButtonOpensTheFloorCloseUp) {
    stepTo(start + 239);
    EXPECT_TRUE(shown("Lock"));
    EXPECT_FALSE(shown("pointer"));
    g.step();
    EXPECT_FALSE(shown("Lock"));
    EXPECT_TRUE(shown("pointer"));
    EXPECT_FALSE(shown("floorScene"));

    ASSERT_TRUE(play("tap floorButton"));
    const int64_t tapped = click("floorButton");
    ASSERT_EQ(tapped, g.frame());
    EXPECT_TRUE(shown("floorScene"));
    EXPECT_FALSE(shown("floorMess"));
    EXPECT_FALSE(shown("pointer"));
    EXPECT_FALSE(shown("floorButton"));
    // Only the cleaner waits on the mat.
    EXPECT_TRUE(draggable("cleaner"));
    EXPECT_FALSE(shown("spongebob"));
    EXPECT_FALSE(shown("wiper"));
}

TEST_F(ToiletLevel, TheFloorToolsHandOverAfterTwoTwoAndThreeSeconds) {
    ASSERT_TRUE(playUntil(kCleaner));
    const int64_t poured = stroke("cleaner", "floordirt");
    ASSERT_GE(poured, 0);
    EXPECT_TRUE(shown("cleanerSpill"));
    EXPECT_FALSE(imageOn("cleaner"));
    stepTo(poured + 119);
    EXPECT_FALSE(shown("spongebob"));
    EXPECT_TRUE(shown("cleaner"));
    g.step();
    EXPECT_TRUE(shown("spongebob"));
    EXPECT_FALSE(shown("cleaner"));

    ASSERT_TRUE(g.play(repeated("drag spongebob to foam", 12)));
    const int64_t foamed = contact("spongebob", "foam");
    stepTo(foamed + 119);
    EXPECT_FALSE(shown("wiper"));
    g.step();
    EXPECT_TRUE(shown("wiper"));
    EXPECT_FALSE(shown("spongebob"));

    ASSERT_TRUE(g.play(repeated("drag wiper to floordirt", 12)));
    const int64_t wiped = contact("wiper", "floordirt");
    EXPECT_TRUE(shown("floorShine"));
    stepTo(wiped + 179);
    EXPECT_TRUE(shown("floorScene"));
    EXPECT_FALSE(shown("toiletTools"));
    g.step();
    EXPECT_FALSE(shown("floorScene"));
    EXPECT_TRUE(shown("toiletTools"));
    EXPECT_TRUE(draggable("handle"));
    EXPECT_FALSE(shown("toiletCleaner"));
}

TEST_F(ToiletLevel, TheBrushComesTwoSecondsAfterTheFifthSprayAndThePopupThreeAfterTheBowl) {
    ASSERT_TRUE(playUntil(kGerms));
    ASSERT_TRUE(g.play(repeated("drag handle to germs", 5)));
    const int64_t sprayed = contact("handle", "germs");
    stepTo(sprayed + 119);
    EXPECT_FALSE(shown("toiletCleaner"));
    EXPECT_TRUE(shown("handle"));
    g.step();
    EXPECT_TRUE(shown("toiletCleaner"));
    EXPECT_FALSE(shown("handle"));
    EXPECT_TRUE(shown("germs")) << "the germs stay until the flush";

    ASSERT_TRUE(g.play(repeated("drag toiletCleaner to commodedirt", 12)));
    const int64_t brushed = contact("toiletCleaner", "commodedirt");
    EXPECT_TRUE(shown("bowlShine"));
    stepTo(brushed + 179);
    EXPECT_FALSE(shown("flushPopup"));
    g.step();
    EXPECT_TRUE(shown("flushPopup"));
    EXPECT_FALSE(shown("toiletCleaner"));
    EXPECT_TRUE(flushButton().activeInHierarchy());
}

TEST_F(ToiletLevel, TheFlushTakesTheWaterAndGermsAtOneSecondBringsCleanWaterAtThreeAndDoneAtEight) {
    ASSERT_TRUE(playUntil(kFlush));
    ASSERT_FALSE(enabled("handle#2", "Animator"));
    ASSERT_TRUE(play("tap handle"));
    const int64_t f = click("handle");
    ASSERT_EQ(f, g.frame());
    EXPECT_TRUE(enabled("handle#2", "Animator"));
    EXPECT_EQ(clipPlays("sound/toilet_flush.ogg"), 1);

    stepTo(f + 59);
    EXPECT_TRUE(shown("dirtyWater"));
    EXPECT_TRUE(shown("germs"));
    g.step();
    EXPECT_FALSE(shown("dirtyWater"));
    EXPECT_FALSE(shown("germs"));
    // The clip's pieces over the bowl: the swirl, and the germs going down.
    EXPECT_TRUE(shown("swirl"));
    EXPECT_TRUE(shown("germsAway"));

    stepTo(f + 179);
    EXPECT_TRUE(shown("flushPopup"));
    EXPECT_FALSE(shown("cleanWater"));
    g.step();
    EXPECT_FALSE(shown("flushPopup"));
    EXPECT_TRUE(shown("cleanWater"));
    EXPECT_FALSE(shown("swirl"));

    stepTo(f + 419);
    EXPECT_EQ(count("cue", "PlaydoneSound"), 0);
    g.step();
    EXPECT_EQ(cuesAt(f + 420), std::vector<std::string>{"PlaydoneSound"});
    stepTo(f + 479);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
}
