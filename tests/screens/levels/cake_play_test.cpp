// The cake kitchen played through real drags and taps, from the opening to the completion panel,
// with the timeline its rules promise read frame by frame.
#include <vector>

#include "screens/levels/CakeStages.h"

using tbtest::CakeLevel;
using tbtest::cakeStages;
using enum tbtest::CakeStage;

TEST_F(CakeLevel, TheWholeLevelEndsWithThePanelTwoSecondsAfterTheDecoration) {
    ASSERT_TRUE(playUntil(kDecorate));
    ASSERT_TRUE(
        g.play("expect inactive done\nexpect cue PlayhelpSound\n" + cakeStages()[kDecorate]));
    const int64_t decorated = click("Button1");
    ASSERT_GT(decorated, 0);
    EXPECT_TRUE(
        g.play("expect cue PlaydoneSound\nexpect active cake1\nexpect inactive cake\nexpect "
               "inactive done"));
    stepTo(decorated + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(g.play("expect active done\nexpect screen LEVEL0"));

    // Every row fired, in the order the child did them.
    const std::vector<std::string> expected = {
        "flour bowl", "waterJug bowl",  "spoon chocolatepowder",
        "spoon bowl", "chocolate bowl", "sugar bowl",
        "egg bowl",   "whisk bowl",     "bowl cakeTray",
        "tray oven",  "bakingtray cake"};
    int64_t previous = 0;
    for (const std::string& c : expected) {
        const size_t space = c.find(' ');
        const int64_t first = firstContact(c.substr(0, space), c.substr(space + 1));
        EXPECT_GT(first, previous) << c;
        previous = first;
    }
}

TEST_F(CakeLevel, OpeningCuesHelpAtOneSecondAndRocksTheFirstTwoIngredientsAtFour) {
    stepTo(start + 59);
    EXPECT_EQ(g.lastFrame("cue", "PlayhelpSound"), -1);
    g.step();
    EXPECT_EQ(g.lastFrame("cue", "PlayhelpSound"), start + 60);
    stepTo(start + 239);
    EXPECT_FALSE(enabled("flour", "Animator"));
    EXPECT_FALSE(enabled("waterJug", "Animator"));
    g.step();
    EXPECT_TRUE(enabled("flour", "Animator"));
    EXPECT_TRUE(enabled("waterJug", "Animator"));
    // Only the flour can be picked up, and only it pulses.
    for (const char* t :
         {"waterJug", "spoon", "chocolate", "sugar", "whisk", "bowl", "bakingtray"}) {
        EXPECT_FALSE(draggable(t)) << t;
    }
    EXPECT_TRUE(draggable("flour"));
    EXPECT_GT(find("flour").getComponent<tb::TweenRunner>().running(), 0u);
    EXPECT_EQ(find("waterJug").findComponent<tb::TweenRunner>(), nullptr);
}

namespace {

// The ingredients that hand over through Wait, each with the stage that pours it.
struct Handover {
    int stage;
    const char* tool;
    const char* next;
    const char* inBowl;
};

const Handover kHandovers[] = {
    {kFlour, "flour", "waterJug", "flourIn"},  {kWater, "waterJug", "spoon", "waterIn"},
    {kSpoon, "spoon", "chocolate", "cocoaIn"}, {kChocolate, "chocolate", "sugar", "chocolateIn"},
    {kEgg, "egg", "whisk", "eggIn"},
};

class CakeHandover : public CakeLevel, public ::testing::WithParamInterface<Handover> {};

}  // namespace

TEST_P(CakeHandover, TheNextToolIsReadyOneSecondAfterThePour) {
    const Handover& h = GetParam();
    ASSERT_TRUE(playUntil(h.stage));
    const std::string pour = cakeStages()[static_cast<size_t>(h.stage)];
    ASSERT_TRUE(g.play(pour.substr(0, pour.rfind("wait"))));
    const int64_t poured = contact(h.tool, "bowl");
    ASSERT_GT(poured, 0);
    // Released, the tool is back where it was picked up, invisible, until Wait takes it away.
    EXPECT_TRUE(shown(h.inBowl));
    EXPECT_FALSE(imageOn(h.tool));
    EXPECT_TRUE(shown(h.tool));
    EXPECT_EQ(find(h.tool).anchoredPosition().x, tool(h.tool).startPosition.x);
    EXPECT_EQ(find(h.tool).anchoredPosition().y, tool(h.tool).startPosition.y);
    stepTo(poured + 59);
    EXPECT_FALSE(draggable(h.next));
    EXPECT_FALSE(enabled(h.next, "ActionManager"));
    EXPECT_TRUE(shown(h.tool));
    g.step();
    EXPECT_TRUE(draggable(h.next));
    EXPECT_TRUE(enabled(h.next, "ActionManager"));
    EXPECT_FALSE(shown(h.tool));
    // The idle action starts with the component, in the next frame's start phase.
    g.step();
    ASSERT_NE(find(h.next).findComponent<tb::TweenRunner>(), nullptr);
    EXPECT_GT(find(h.next).getComponent<tb::TweenRunner>().running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ingredients, CakeHandover, ::testing::ValuesIn(kHandovers),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(CakeLevel, TheSugarShowsTheEggAtOnce) {
    ASSERT_TRUE(playUntil(kSugar));
    EXPECT_FALSE(shown("egg"));
    ASSERT_TRUE(g.play(cakeStages()[kSugar]));
    const int64_t poured = contact("sugar", "bowl");
    EXPECT_TRUE(shown("egg"));
    EXPECT_TRUE(draggable("egg"));
    EXPECT_TRUE(shown("sugarIn"));
    EXPECT_FALSE(shown("sugar"));
    EXPECT_EQ(g.lastFrame("contact", "sugar bowl"), poured);
}

TEST_F(CakeLevel, WhiskingSwapsThePicturesAtTwoSecondsAndFreesTheBowlAtThree) {
    ASSERT_TRUE(playUntil(kWhisk));
    ASSERT_TRUE(g.play("drag whisk to bowl"));
    const int64_t whisked = contact("whisk", "bowl");
    EXPECT_TRUE(shown("whisking"));
    EXPECT_FALSE(imageOn("whisk"));
    stepTo(whisked + 119);
    EXPECT_TRUE(shown("whisking"));
    EXPECT_FALSE(shown("batter"));
    g.step();
    EXPECT_FALSE(shown("whisking"));
    EXPECT_TRUE(shown("batter"));
    stepTo(whisked + 179);
    EXPECT_FALSE(draggable("bowl"));
    g.step();
    EXPECT_TRUE(draggable("bowl"));
}

TEST_F(CakeLevel, TheBatterShowsTheFullTinAndWait2ItsHintsAtThreeAndFiveSeconds) {
    ASSERT_TRUE(playUntil(kBatter));
    ASSERT_TRUE(g.play(cakeStages()[kBatter]));
    const int64_t poured = contact("bowl", "cakeTray");
    EXPECT_FALSE(imageOn("bowl"));
    EXPECT_FALSE(shown("contents"));
    EXPECT_TRUE(draggable("tray"));
    stepTo(poured + 179);
    EXPECT_FALSE(shown("trayHint"));
    g.step();
    EXPECT_TRUE(shown("trayHint"));
    stepTo(poured + 299);
    EXPECT_FALSE(shown("ovenGlow"));
    g.step();
    EXPECT_TRUE(shown("ovenGlow"));
}

TEST_F(CakeLevel, TheOvenDoorAndButtonDoWhatTheirRowsSay) {
    ASSERT_TRUE(playUntil(kDoor));
    // The tin in: it leaves the counter, the door can be worked and the hand shows the button.
    EXPECT_FALSE(shown("tray"));
    EXPECT_TRUE(shown("closedoor"));
    EXPECT_TRUE(shown("pointer1"));
    EXPECT_TRUE(shown("mixture"));

    ASSERT_TRUE(g.play("tap closedoor"));
    EXPECT_FALSE(shown("closedoor"));
    EXPECT_TRUE(shown("opendoor"));
    EXPECT_FALSE(shown("mixture"));
    EXPECT_TRUE(shown("oventray"));
    EXPECT_FALSE(shown("pointer"));
    EXPECT_FALSE(find("powerButton").getComponent<tb::Button>().enabled());

    ASSERT_TRUE(g.play("tap opendoor"));
    EXPECT_TRUE(shown("closedoor"));
    EXPECT_FALSE(shown("opendoor"));
    EXPECT_FALSE(find("closedoor").getComponent<tb::Button>().enabled());
    EXPECT_TRUE(find("powerButton").getComponent<tb::Button>().enabled());

    ASSERT_TRUE(g.play("tap powerButton"));
    const int64_t on = click("powerButton");
    EXPECT_TRUE(enabled("powerButton", "Animator"));
    EXPECT_TRUE(enabled("bakingtray", "Animator"));
    EXPECT_FALSE(shown("pointer1"));
    EXPECT_TRUE(shown("ovenOn"));

    // wait's six steps, all 5 s after the button.
    stepTo(on + 299);
    EXPECT_FALSE(shown("pointer"));
    EXPECT_FALSE(find("closedoor").getComponent<tb::Button>().enabled());
    EXPECT_FALSE(draggable("bakingtray"));
    EXPECT_TRUE(enabled("bakingtray", "Animator"));
    EXPECT_FALSE(shown("decorScene"));
    g.step();
    EXPECT_TRUE(shown("pointer"));
    EXPECT_TRUE(find("closedoor").getComponent<tb::Button>().enabled());
    EXPECT_TRUE(draggable("bakingtray"));
    EXPECT_FALSE(enabled("bakingtray", "Animator"));
    EXPECT_TRUE(shown("decorScene"));
    // The bake left a baked cake and no raw tin.
    EXPECT_FALSE(shown("oventray"));
    EXPECT_EQ(find("bakedTin").getComponent<tb::Image>().color.a, 255);
}

TEST_F(CakeLevel, TheBakedCakeOnItsPlateBringsTheDecorationsAndTheTaDa) {
    ASSERT_TRUE(playUntil(kCake));
    ASSERT_TRUE(g.play("tap closedoor"));  // the door opens with a sound of its own
    const size_t plays = g.h.session().recordedAudio()->voices.size();
    ASSERT_TRUE(g.play("drag bakingtray to cake"));
    EXPECT_TRUE(imageOn("cake"));
    EXPECT_TRUE(enabled("cake", "Animator"));
    EXPECT_FALSE(shown("bakingtray"));
    EXPECT_TRUE(shown("decorButtons"));
    EXPECT_FALSE(shown("pointer"));
    EXPECT_TRUE(enabled("cakeSteam", "Animator"));
    EXPECT_TRUE(enabled("cakeSparkle", "Animator"));
    EXPECT_TRUE(enabled("cakeSparkle", "AudioSource"));
    const auto& voices = g.h.session().recordedAudio()->voices;
    ASSERT_EQ(voices.size(), plays + 1);
    EXPECT_EQ(voices.back().clip, "sound/baked.ogg");
}

namespace {

struct Decoration {
    const char* button;
    const char* cake;
};

const Decoration kDecorations[] = {
    {"Button1", "cake1"}, {"Button2", "cake2"}, {"Button3", "cake3"}};

class CakeDecoration : public CakeLevel, public ::testing::WithParamInterface<Decoration> {};

}  // namespace

TEST_P(CakeDecoration, ShowsItsCakeInPlaceOfThePlainOne) {
    const Decoration& d = GetParam();
    ASSERT_TRUE(playUntil(kDecorate));
    ASSERT_TRUE(g.play(std::string("tap ") + d.button));
    const int64_t tapped = click(d.button);
    for (const Decoration& other : kDecorations) {
        EXPECT_EQ(shown(other.cake), other.cake == d.cake) << other.cake;
    }
    EXPECT_FALSE(shown("cake"));
    EXPECT_FALSE(shown("cakeSteam"));
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), tapped);
    stepTo(tapped + 120);
    EXPECT_TRUE(shown("done"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, CakeDecoration, ::testing::ValuesIn(kDecorations),
                         [](const auto& info) { return std::string(info.param.button); });
