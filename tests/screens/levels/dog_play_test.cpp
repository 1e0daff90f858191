// The dog level played headless from its opening to the completion panel through real taps and
// drags: the interstitial and the cover at the start, the germ screen giving way to the kitchen,
// and the water and food routines step by step.
#include <cmath>
#include <functional>

#include "screens/levels/DogStages.h"

using tbtest::DogLevel;

namespace {

constexpr int64_t kSecond = 60;

TEST_F(DogLevel, TheRulesNamesAloneCareForTheDogAndThePanelComesFourteenSecondsAfterThePack) {
    ASSERT_TRUE(play("wait 4\n" + tbtest::drags("tissue", "nosy", 2) +
                     "expect cue PlayWipingNoseSound\n" + tbtest::drags("tissue", "nosy", 7) +
                     "expect cue PlayGoodJobSound\n" + tbtest::drags("sponge", "dirt", 12) +
                     "expect inactive dirt\n" +
                     "drag collar to tornCollar\nexpect inactive tornCollar\n"
                     "drag comb to dirtydog\n"
                     "tap germ3\ntap germ1\ntap germ5\ntap germ2\ntap germ4\n"
                     "wait 2.1\nexpect active feedingScene\nexpect inactive germScene\n"
                     "expect inactive toolGrid\n"
                     "drag bottle to water\ndrag pack to feedbowl\nexpect inactive done\n"));
    const int64_t pack = firstContact("pack", "feedbowl");
    ASSERT_GE(pack, 0);
    stepTo(pack + 14 * kSecond - 1);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
    EXPECT_EQ(cuesAt(pack + 14 * kSecond), std::vector<std::string>{"PlaydoneSound"});
    // The groomed dog is the one that was fed.
    EXPECT_TRUE(tool("comb").obj->activeSelf());
    EXPECT_TRUE(tool("collar").obj->activeSelf());
    ASSERT_TRUE(play("tap homeButton\nexpect screen SELECTION\nexpect pref dogFeeding 1"));
}

TEST_F(DogLevel, OpensWithTheFixedNetworksAdAndTheCoverGoesAtFourSeconds) {
    EXPECT_EQ(g.events("ad", start), std::vector<std::string>{"fixed"});
    EXPECT_EQ(count("ad", "chain"), 0);
    stepTo(start + 4 * kSecond - 1);
    EXPECT_TRUE(shown("Lock"));
    // The cover takes a tap meant for a germ.
    const int64_t before = g.frame();
    ASSERT_TRUE(play("tap germ1"));
    EXPECT_LT(click("germ1"), before);
    EXPECT_TRUE(shown("germ1"));
    stepTo(start + 4 * kSecond + 2);
    EXPECT_FALSE(shown("Lock"));
    EXPECT_EQ(g.lastFrame("cue", "PlayhelpSound"), start + kSecond);
}

// The five germs tapped in some order: each goes with a burst at the centre of the screen, and
// the kitchen comes 2 s after the fifth, whatever the order.
class GermOrder : public DogLevel, public ::testing::WithParamInterface<const char*> {};

TEST_P(GermOrder, TheKitchenComesTwoSecondsAfterTheFifthGermAndWaitStartsOnce) {
    unlock();
    const std::string order = GetParam();
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const std::string germ = std::string("germ") + order[i];
        ASSERT_TRUE(play("tap " + germ + "\nwait 0.5"));
        EXPECT_FALSE(shown(germ));
        EXPECT_TRUE(shown("germScene"));
    }
    ASSERT_TRUE(play("wait 3"));
    EXPECT_FALSE(shown("feedingScene")) << "four germs brought the kitchen";

    const size_t before = routines();
    const std::string last = std::string("germ") + order.back();
    ASSERT_TRUE(play("tap " + last));
    const int64_t fifth = click(last);
    ASSERT_GE(fifth, 0);
    EXPECT_TRUE(burstShown("burst_star"));
    EXPECT_EQ(routines(), before + 1);
    // Taps where the germs were reach no germ, so nothing starts again.
    for (char c : order) {
        const std::string germ = std::string("germ") + c;
        g.h.world().pointer().queue({tb::PointerEvent::Kind::Press, find(germ).canvasCentre()});
        g.step();
        g.h.world().pointer().queue({tb::PointerEvent::Kind::Release, find(germ).canvasCentre()});
        g.step();
    }
    EXPECT_EQ(routines(), before + 1);
    EXPECT_EQ(count("click", last), 1);

    stepTo(fifth + 2 * kSecond - 1);
    EXPECT_TRUE(shown("germScene"));
    EXPECT_TRUE(shown("toolGrid"));
    EXPECT_FALSE(shown("feedingScene"));
    g.step();
    EXPECT_FALSE(shown("germScene"));
    EXPECT_FALSE(shown("toolGrid"));
    EXPECT_TRUE(shown("feedingScene"));
    EXPECT_EQ(routines(), before);
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, GermOrder, ::testing::Values("12345", "54321", "31524", "24153"),
                         [](const auto& info) { return std::string("germs_") + info.param; });

TEST_F(DogLevel, EachGermTapBurstsAtTheCentreOfTheScreen) {
    unlock();
    for (int i = 1; i <= 5; ++i) {
        const size_t roots = g.h.world().roots().size();
        ASSERT_TRUE(play("tap germ" + std::to_string(i)));
        ASSERT_EQ(g.h.world().roots().size(), roots + 1) << "germ" << i;
        const tb::GameObject& burst = *g.h.world().roots().back();
        EXPECT_EQ(burst.name(), "burst_star");
        EXPECT_EQ(burst.worldPosition(), (tb::Vec3{0, 0, 0}));
    }
}

// Each step of a routine: the frames after the contact, and whether it has happened.
using Steps = std::vector<std::pair<int64_t, std::function<bool()>>>;

TEST_F(DogLevel, TheWaterRoutinePoursTheDogDrinksAndTheHintComesAtFifteenSeconds) {
    toKitchen();
    ASSERT_TRUE(play("drag bottle to water hold"));
    const int64_t b = firstContact("bottle", "water");
    ASSERT_GE(b, 0);
    EXPECT_TRUE(shown("bottlePouring"));
    EXPECT_FALSE(imageOn("bottle"));
    ASSERT_TRUE(play("release"));

    tb::GameObject& waterIn = find("water/0");
    auto animatorOn = [](const tb::GameObject& o) {
        return o.findComponent("Animator")->enabled();
    };
    const Steps steps = {
        {2 * kSecond, [&] { return waterIn.getComponent<tb::Image>().enabled(); }},
        {3 * kSecond, [&] { return !shown("bottlePouring"); }},
        {4 * kSecond, [&] { return shown("dogDrinking") && !shown("dogSitting"); }},
        {5 * kSecond, [&] { return animatorOn(waterIn); }},
        {13 * kSecond, [&] { return !shown("dogDrinking") && shown("dogSitting"); }},
        {14 * kSecond, [&] { return animatorOn(find("water")); }},
        {15 * kSecond, [&] { return shown("Hand"); }},
    };
    for (const auto& [at, happened] : steps) {
        SCOPED_TRACE("step at " + std::to_string(at / kSecond) + " s");
        stepTo(b + at - 1);
        EXPECT_FALSE(happened());
        g.step();
        EXPECT_TRUE(happened());
    }
    EXPECT_FALSE(shown("done")) << "the water alone finished the level";
    // The hint takes the pack to the food bowl: its fingertip starts on the pack, and it goes on
    // showing the way for as long as the pack is still to be poured.
    const tb::GameObject& hand = find("Hand");
    g.step();  // shown by the routine, it places itself in its first update
    EXPECT_TRUE(imageOn("Hand"));
    EXPECT_EQ(pointedAt(hand), &find("pack"));
    stepTo(b + 30 * kSecond);
    EXPECT_TRUE(imageOn("Hand"));
    // Once the pack is poured it has nothing left to show: the rules keep it shown, the hand is
    // no longer drawn.
    ASSERT_TRUE(play("drag pack to feedbowl"));
    EXPECT_TRUE(shown("Hand"));
    EXPECT_FALSE(imageOn("Hand"));
}

TEST_F(DogLevel, TheFoodRoutineFeedsTheDogAndShowsThePanelAtFourteenSeconds) {
    toKitchen();
    ASSERT_TRUE(play("drag pack to feedbowl"));
    const int64_t p = firstContact("pack", "feedbowl");
    ASSERT_GE(p, 0);
    EXPECT_TRUE(shown("packPouring"));
    EXPECT_FALSE(imageOn("pack"));

    const Steps steps = {
        {2 * kSecond, [&] { return shown("kibble"); }},
        {3 * kSecond, [&] { return shown("dogEating") && !shown("dogSitting"); }},
        {4 * kSecond, [&] { return enabled("kibble", "Animator"); }},
        {12 * kSecond, [&] { return !shown("dogEating") && shown("dogSitting"); }},
        {14 * kSecond, [&] { return shown("done"); }},
    };
    for (const auto& [at, happened] : steps) {
        SCOPED_TRACE("step at " + std::to_string(at / kSecond) + " s");
        stepTo(p + at - 1);
        EXPECT_FALSE(happened());
        g.step();
        EXPECT_TRUE(happened());
    }
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), p + 14 * kSecond);
    EXPECT_EQ(count("cue", "PlaydoneSound"), 1);
    // Unlike the bottle, the pack's pouring picture stays and no hint comes.
    EXPECT_TRUE(shown("packPouring"));
    EXPECT_FALSE(shown("Hand"));
}

TEST_F(DogLevel, ThePanelNeedsOnlyTheGermsAndThePack) {
    toKitchen();
    ASSERT_TRUE(play("drag pack to feedbowl\nwait 14\nexpect active done"));
    EXPECT_EQ(tool("tissue").counter, 0);
    EXPECT_EQ(count("contact", "bottle water"), 0);
}

}  // namespace
