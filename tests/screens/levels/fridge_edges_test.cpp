// The fridge level's edge cases that can hide faults: the sponge's fade table and its one count
// over every wipe, the last wipe, the foods' rows (the brinjal's shows no obj), the open fridge
// that waits for the ninth food, the bin step, a soap contact on foam, and the letter buttons.
#include "levels/fridgeCleaning.h"
#include "screens/levels/FridgeStages.h"

using namespace kit;
using namespace levels;

using tbtest::eachSpot;
using tbtest::FridgeLevel;
using tbtest::kFridgeFoods;
using tbtest::kFridgeGarbage;
using tbtest::kFridgeSpots;
using tbtest::spot;
using enum tbtest::FridgeStage;

namespace {

// The spot a wipe lands on, and the alpha it then has.
struct Fade {
    int wipe;
    int alpha;
};

void PrintTo(const Fade& f, std::ostream* os) {
    *os << "wipe " << f.wipe;
}

class SpongeFade : public FridgeLevel, public ::testing::WithParamInterface<Fade> {};

}  // namespace

TEST_P(SpongeFade, TheNthWipeGivesItsSpotTheAlphaOfTheTable) {
    const Fade f = GetParam();
    ASSERT_TRUE(playUntil(kWipe));
    // Spot n gets the n-th wipe, so its alpha tells the count the row saw.
    ASSERT_TRUE(play(eachSpot("sponge", 1, f.wipe)));
    EXPECT_EQ(tool("sponge").counter, f.wipe);
    EXPECT_EQ(spotAlpha(f.wipe), f.alpha);
    EXPECT_FALSE(foamed(f.wipe));
    EXPECT_EQ(cuesAt(spotContact("sponge", f.wipe)), std::vector<std::string>{"PlayRubbingSound"});
    const tb::Color c = spotAt(f.wipe).getComponent<tb::Image>().color;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 255);
    for (int later = f.wipe + 1; later <= kFridgeSpots; ++later)
        EXPECT_EQ(spotAlpha(later), 255) << "spot " << later << " was never wiped";
}

// Every wipe of the fourteen spots, each its own case: the first leaves the colour as it was,
// the thirteenth writes 20 (not 40), the fourteenth and every later one 0.
constexpr Fade kFades[] = {
    {1, 255}, {2, 240}, {3, 240},  {4, 220}, {5, 200}, {6, 180}, {7, 160},
    {8, 140}, {9, 120}, {10, 100}, {11, 80}, {12, 60}, {13, 20}, {14, 0},
};
static_assert(std::size(kFades) == kFridgeSpots, "one case for every wipe of the spots");

INSTANTIATE_TEST_SUITE_P(Table, SpongeFade, ::testing::ValuesIn(kFades), [](const auto& info) {
    return "wipe_" + std::to_string(info.param.wipe);
});

TEST_F(FridgeLevel, TheCountRunsOverRepeatedWipesOfOneSpot) {
    ASSERT_TRUE(playUntil(kWipe));
    ASSERT_TRUE(play("drag sponge to " + spot(1) + "\ndrag sponge to " + spot(1)));
    EXPECT_EQ(spotAlpha(1), 240);
    // Off the spot and back onto it in one drag is one more wipe.
    const tb::Vec2 on = spotAt(1).canvasCentre();
    const tb::Vec2 rest = find("sponge").canvasCentre();
    dragAlong("sponge", {on, {(on.x + rest.x) / 2, (on.y + rest.y) / 2}, on});
    EXPECT_EQ(tool("sponge").counter, 4);
    EXPECT_EQ(spotAlpha(1), 220);
    ASSERT_TRUE(play("drag sponge to " + spot(2)));
    EXPECT_EQ(tool("sponge").counter, 5);
    EXPECT_EQ(spotAlpha(2), 200) << "the fade follows the count, not the spot";
    EXPECT_EQ(count("cue", "PlayRubbingSound"), 5);
    EXPECT_TRUE(shown("stains"));
}

TEST_F(FridgeLevel, TheLastWipeFadesItsSpotAndThenAllSpotsGo) {
    ASSERT_TRUE(playUntil(kWipe));
    // Every spot but the last wiped, one twice, so the last one is the sixteenth wipe.
    ASSERT_TRUE(play(eachSpot("sponge", 1, kFridgeSpots - 1) + "drag sponge to " + spot(3)));
    EXPECT_TRUE(shown("stains"));
    EXPECT_FALSE(enabled("sponge/0", "Animator"));
    ASSERT_TRUE(play("drag sponge to " + spot(kFridgeSpots)));
    const int64_t last = spotContact("sponge", kFridgeSpots);
    EXPECT_EQ(tool("sponge").counter, kFridgeSpots + 1);
    EXPECT_EQ(spotAlpha(kFridgeSpots), 0);
    EXPECT_FALSE(shown("stains"));
    EXPECT_TRUE(enabled("sponge/0", "Animator"));
    EXPECT_TRUE(burstShown());
    stepTo(last + 119);
    EXPECT_FALSE(shown("fruitScene"));
    g.step();
    EXPECT_TRUE(shown("fruitScene"));
}

TEST_F(FridgeLevel, TheFadeComesBeforeTheWipeTestInTheSameContact) {
    ASSERT_TRUE(playUntil(kWipe));
    ASSERT_TRUE(play(eachSpot("sponge", 1, kFridgeSpots - 1)));
    // Without its burst the wipe test stops part way; the fade before it must have happened.
    find("level2").getComponent<fridgeCleaning>().particle = nullptr;
    ASSERT_TRUE(play("drag sponge to " + spot(kFridgeSpots)));
    EXPECT_EQ(spotAlpha(kFridgeSpots), 0);
    EXPECT_TRUE(enabled("sponge/0", "Animator"));
    EXPECT_TRUE(shown("stains")) << "the test went on past the missing burst";
    ASSERT_TRUE(play("wait 2.5"));
    EXPECT_FALSE(shown("fruitScene"));
}

TEST_F(FridgeLevel, ASoapContactOnFoamChangesNothingAndTestsTheFoamAgain) {
    ASSERT_TRUE(playUntil(kFoam));
    flick("soup", spotAt(1).name());
    flick("soup", spotAt(1).name());
    EXPECT_TRUE(foamed(1));
    EXPECT_FALSE(shown("sponge"));
    EXPECT_EQ(count("cue", "PlayShowerSound"), 2);
    for (int n = 2; n <= kFridgeSpots; ++n) flick("soup", spotAt(n).name());
    ASSERT_TRUE(shown("sponge"));
    // Every later soap contact brings the sponge and the bubbles again.
    find("sponge").setActive(false);
    find("soup/0").findComponent("Animator")->setEnabled(false);
    flick("soup", spotAt(5).name());
    EXPECT_TRUE(shown("sponge"));
    EXPECT_TRUE(enabled("soup/0", "Animator"));
}

namespace {

class FoodRow : public FridgeLevel, public ::testing::WithParamInterface<tbtest::FridgeFood> {};

// The cues each food lands with, as the food table gives them.
std::vector<std::string> landingCues(const std::string& food) {
    if (food == "bottle") return {"PlayBottlePlacingSound"};
    if (food == "wine") return {"PlayBottlePlacingSound", "PlayGoodJobSound"};
    if (food == "bread" || food == "brinjal" || food == "milk")
        return {"PlayCollisionSound", "PlayGoodJobSound"};
    return {"PlayCollisionSound"};
}

}  // namespace

TEST_P(FoodRow, TheFoodShowsInItsPlaceItsOutlineGoesAndOnlyTheBrinjalShowsNoObj) {
    const tbtest::FridgeFood f = GetParam();
    const std::string food = f.food;
    ASSERT_TRUE(playUntil(kFood));
    ApplicatorListener& t = tool(food);
    // The brinjal gets an obj of its own here, so a row that showed it would be seen to.
    if (!t.obj) t.obj = tb::Ref<tb::GameObject>(&find("appleShine"));
    tb::GameObject& obj = *t.obj;
    tb::GameObject& outline = *t.obj1;
    ASSERT_FALSE(obj.activeSelf());
    ASSERT_TRUE(outline.activeSelf());
    ASSERT_FALSE(imageOn(f.place));

    ASSERT_TRUE(play(std::string("drag ") + f.food + " to " + f.place));
    const int64_t landed = contact(food, f.place);
    ASSERT_GT(landed, 0);
    EXPECT_EQ(cuesAt(landed), landingCues(food));
    EXPECT_FALSE(shown(food));
    EXPECT_TRUE(imageOn(f.place));
    EXPECT_FALSE(outline.activeSelf());
    EXPECT_EQ(obj.activeSelf(), food != "brinjal");
    // One food is not all of them.
    EXPECT_TRUE(shown("tray"));
    EXPECT_FALSE(enabled("opendoor", "Button"));
}

INSTANTIATE_TEST_SUITE_P(Foods, FoodRow, ::testing::ValuesIn(kFridgeFoods),
                         [](const auto& info) { return std::string(info.param.food); });

TEST_F(FridgeLevel, TheOpenFridgeIgnoresTapsUntilTheNinthFoodIsIn) {
    ASSERT_TRUE(playUntil(kFood));
    ASSERT_TRUE(play("tap opendoor"));
    EXPECT_EQ(count("click", "opendoor"), 0);
    for (size_t i = 0; i + 1 < std::size(kFridgeFoods); ++i) {
        ASSERT_TRUE(play(std::string("drag ") + kFridgeFoods[i].food + " to " +
                         kFridgeFoods[i].place + "\ntap opendoor"));
        EXPECT_EQ(count("click", "opendoor"), 0) << "after " << kFridgeFoods[i].food;
        EXPECT_TRUE(shown("opendoor"));
        EXPECT_FALSE(shown("pointer1"));
    }
    ASSERT_TRUE(play("drag wine to f9\ntap opendoor"));
    EXPECT_EQ(count("click", "opendoor"), 1);
    EXPECT_FALSE(shown("opendoor"));
    EXPECT_TRUE(shown("closedoor"));
    // Shut for good: the closed fridge does not open again.
    ASSERT_TRUE(play("wait 1.1\ntap closedoor"));
    EXPECT_EQ(count("click", "closedoor"), 1);
    EXPECT_FALSE(shown("opendoor"));
}

TEST_F(FridgeLevel, TheBinShutsOnTheThrowThatCompletesTheEightAndOnEveryLaterOne) {
    ASSERT_TRUE(playUntil(kGarbage));
    ASSERT_TRUE(play(tbtest::eachGarbage(kFridgeGarbage - 1)));
    EXPECT_FALSE(enabled("dustbin", "Animator"));
    EXPECT_FALSE(shown("binStar"));
    for (size_t i = 0; i + 1 < kFridgeGarbage; ++i)
        EXPECT_TRUE(find("binFill").child(i).activeSelf()) << "marker " << i;

    ASSERT_TRUE(play("drag tag:garbage to dustbin"));
    EXPECT_TRUE(enabled("dustbin", "Animator"));
    EXPECT_TRUE(shown("binStar"));
    EXPECT_EQ(count("cue", "PlayTrashSound"), kFridgeGarbage);

    // A piece brought back (as by a later garbage tool) runs the bin step again.
    tb::GameObject& peel = find("peel");
    peel.setActive(true);
    find("dustbin").findComponent("Animator")->setEnabled(false);
    find("binStar").setActive(false);
    ASSERT_TRUE(play("drag peel to dustbin"));
    EXPECT_FALSE(peel.activeSelf());
    EXPECT_TRUE(enabled("dustbin", "Animator"));
    EXPECT_TRUE(shown("binStar"));
}

TEST_F(FridgeLevel, AnyGarbageCanBeTheEighth) {
    ASSERT_TRUE(playUntil(kGarbage));
    // From the last piece to the first: the one that completes the markers is the first.
    for (int left = kFridgeGarbage; left > 0; --left) {
        ASSERT_TRUE(play("drag tag:garbage#" + std::to_string(left) + " to dustbin"));
        EXPECT_EQ(shown("binStar"), left == 1) << left << " pieces were left";
    }
}

TEST_F(FridgeLevel, LetterButtonsWorkInAnyOrderAndAnyNumberOfTimes) {
    ASSERT_TRUE(playUntil(kLetters));
    ASSERT_TRUE(play("tap fbtn\ntap fbtn\ntap Bbtn\ntap rbtn\ntap pbtn"));
    for (const char* shownLetter : {"magnetF", "magnetB", "magnetR", "magnetP"})
        EXPECT_TRUE(shown(shownLetter)) << shownLetter;
    for (const char* hidden : {"magnetZ", "magnetT", "magnetC", "magnetS"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("donebtn"));
    EXPECT_FALSE(shown("done"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 0);
}
