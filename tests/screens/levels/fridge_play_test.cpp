// The fridge level played headless from its opening to the completion panel through real drags
// and taps: the door, the garbage, the foam and the sponge, the food, the letters, and the
// moments its rules promise, read frame by frame.
#include "levels/fridgeCleaning.h"
#include "screens/levels/FridgeStages.h"

using namespace kit;
using namespace levels;

using tbtest::eachFood;
using tbtest::eachGarbage;
using tbtest::eachSpot;
using tbtest::FridgeLevel;
using tbtest::kFridgeFoods;
using tbtest::kFridgeGarbage;
using tbtest::kFridgeSpots;
using enum tbtest::FridgeStage;

TEST_F(FridgeLevel, TheRulesNamesAloneCleanTheFridgeAndThePanelComesTwoSecondsAfterDonebtn) {
    ASSERT_TRUE(g.play("wait 4\ntap closedoor\n" + eachGarbage() + eachSpot("soup") +
                       eachSpot("sponge") + "wait 2\n" + eachFood() +
                       "tap opendoor\nwait 1\ntap pbtn\ntap zbtn\ntap donebtn\nwait 2\n"
                       "expect active done\nexpect cue PlaydoneSound\nexpect screen LEVEL2"));
    const int64_t pressed = click("donebtn");
    ASSERT_GT(pressed, 0);
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), pressed);
    EXPECT_EQ(g.frame(), pressed + 120);
    EXPECT_TRUE(shown("magnetP"));
    EXPECT_TRUE(shown("magnetZ"));
    EXPECT_FALSE(shown("magnetT"));
    EXPECT_FALSE(shown("letterPanel"));
}

TEST_F(FridgeLevel, EachStageComesAtTheMomentItsRulesPromise) {
    // The closed fridge wakes at 4 s; a tap before that does nothing.
    ASSERT_TRUE(play("wait 3\ntap closedoor"));
    EXPECT_EQ(count("click", "closedoor"), 0);
    EXPECT_FALSE(shown("opendoor"));
    stepTo(start + 239);
    EXPECT_FALSE(enabled("closedoor", "Button"));
    EXPECT_FALSE(shown("pointer"));
    g.step();
    EXPECT_TRUE(enabled("closedoor", "Button"));
    EXPECT_TRUE(shown("pointer"));

    ASSERT_TRUE(play("tap closedoor"));
    for (const char* now : {"opendoor", "dustbin", "stains"}) EXPECT_TRUE(shown(now)) << now;
    for (const char* gone : {"closedoor", "pointer", "sponge", "fruitScene"})
        EXPECT_FALSE(shown(gone)) << gone;

    ASSERT_TRUE(play(eachGarbage()));
    EXPECT_EQ(count("cue", "PlayTrashSound"), kFridgeGarbage);

    // The soap's straight way to a spot may brush past others and foam them too, so each spot
    // is foamed by a flick, which lands on it alone.
    for (int n = 1; n < kFridgeSpots; ++n) flick("soup", spotAt(n).name());
    EXPECT_FALSE(shown("sponge"));
    EXPECT_FALSE(enabled("soup/0", "Animator"));
    flick("soup", spotAt(kFridgeSpots).name());
    const int64_t foamed = spotContact("soup", kFridgeSpots);
    ASSERT_GT(foamed, 0);
    EXPECT_EQ(count("cue", "PlayShowerSound"), kFridgeSpots);
    EXPECT_TRUE(shown("sponge"));
    EXPECT_TRUE(enabled("soup/0", "Animator"));
    EXPECT_EQ(g.frame(), foamed) << "the sponge came in the frame of the fourteenth foam";

    ASSERT_TRUE(play(eachSpot("sponge", 1, kFridgeSpots - 1)));
    EXPECT_TRUE(shown("stains"));
    EXPECT_FALSE(burstShown());
    ASSERT_TRUE(play("drag sponge to " + tbtest::spot(kFridgeSpots) + " hold"));
    const int64_t wiped = spotContact("sponge", kFridgeSpots);
    ASSERT_GT(wiped, 0);
    EXPECT_EQ(count("cue", "PlayRubbingSound"), kFridgeSpots);
    EXPECT_EQ(tool("sponge").counter, kFridgeSpots);
    EXPECT_FALSE(shown("stains"));
    EXPECT_TRUE(burstShown());
    EXPECT_TRUE(enabled("sponge/0", "Animator"));
    ASSERT_TRUE(play("release"));
    stepTo(wiped + 119);
    EXPECT_FALSE(shown("fruitScene"));
    g.step();
    EXPECT_TRUE(shown("fruitScene"));

    ASSERT_TRUE(play(eachFood(std::size(kFridgeFoods) - 1)));
    EXPECT_TRUE(shown("tray"));
    EXPECT_FALSE(enabled("opendoor", "Button"));
    ASSERT_TRUE(play("drag wine to f9"));
    const int64_t filled = contact("wine", "f9");
    EXPECT_FALSE(shown("tray"));
    EXPECT_TRUE(shown("pointer1"));
    EXPECT_TRUE(enabled("opendoor", "Button"));
    EXPECT_EQ(count("cue", "PlayGoodJobSound"), 4);

    ASSERT_TRUE(play("tap opendoor"));
    const int64_t shut = click("opendoor");
    ASSERT_GT(shut, filled);
    EXPECT_TRUE(shown("closedoor"));
    EXPECT_FALSE(enabled("closedoor", "Button"));
    EXPECT_FALSE(shown("opendoor"));
    EXPECT_FALSE(shown("pointer1"));
    stepTo(shut + 59);
    EXPECT_FALSE(shown("AlphabetScene"));
    g.step();
    EXPECT_TRUE(shown("AlphabetScene"));
    EXPECT_FALSE(shown("donebtn"));

    ASSERT_TRUE(play("tap cbtn"));
    EXPECT_TRUE(shown("magnetC"));
    EXPECT_TRUE(shown("donebtn"));
    ASSERT_TRUE(play("tap donebtn"));
    const int64_t pressed = click("donebtn");
    EXPECT_EQ(cuesAt(pressed), std::vector<std::string>{"PlaydoneSound"});
    EXPECT_FALSE(shown("letterPanel"));
    EXPECT_TRUE(shown("magnetC")) << "the letters stay on the door";
    stepTo(pressed + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
}

TEST_F(FridgeLevel, EveryRowFiresOnceInTheOrderTheChildWorks) {
    ASSERT_TRUE(playUntil(kDone + 1));
    EXPECT_TRUE(shown("done"));
    for (const auto& f : kFridgeFoods) {
        EXPECT_EQ(count("contact", std::string(f.food) + " " + f.place), 1) << f.food;
        EXPECT_TRUE(imageOn(f.place)) << f.place;
    }
    EXPECT_EQ(count("contact", "sponge " + spotAt(1).name()), 1);
    EXPECT_GT(firstContact("apple", "f1"), firstContact("sponge", spotAt(kFridgeSpots).name()));
    EXPECT_GT(firstContact("sponge", spotAt(1).name()), firstContact("soup", spotAt(1).name()));
}
