// The fridge level played as a small child plays it: quick flicks, wrong drops, taps on
// everything, tools dragged across other tools, the home button at any moment and the level
// opened a second time. Nothing may stall, and nothing may happen that the rules do not say.
#include <cmath>
#include <functional>
#include <sstream>

#include "levels/fridgeCleaning.h"
#include "screens/levels/FridgeStages.h"
#include "toolkit/Hint.h"

using namespace kit;
using namespace levels;

using tbtest::FridgeLevel;
using tbtest::fridgeStages;
using tbtest::kFridgeFoods;
using tbtest::kFridgeSpots;
using tbtest::spot;
using enum tbtest::FridgeStage;

namespace {

// What the rules can change on the screen: which objects show, which components are on, the
// pictures' colours and the tools' counters. Positions are left out: clips move things.
std::string stateOf(const tb::GameObject& o) {
    // A hint hand comes and goes with the child's pauses; it is a look, not what the child did.
    if (o.findComponent<Hint>()) return "";
    std::ostringstream s;
    s << o.path() << (o.activeSelf() ? " on" : " off");
    for (auto& c : o.components()) {
        s << " " << c->classInfo().name << (c->enabled() ? "+" : "-");
        if (const auto* image = dynamic_cast<const tb::Image*>(c.get()))
            s << int(image->color.a) << image->sprite;
        if (const auto* tool = dynamic_cast<const ApplicatorListener*>(c.get())) s << tool->counter;
    }
    s << "\n";
    for (auto& child : o.children()) s << stateOf(*child);
    return s.str();
}

// The level's buttons: tapping them is how the child moves the level on.
bool isLevelButton(const tb::GameObject& o) {
    for (const char* b : {"closedoor", "opendoor", "pbtn", "zbtn", "tbtn", "cbtn", "rbtn", "Bbtn",
                          "sbtn", "fbtn", "donebtn", "homeButton"})
        if (o.name() == b) return true;
    return false;
}

bool contains(const tb::GameObject& o, tb::Vec2 p) {
    const tb::Vec2 c = o.canvasCentre();
    const tb::Vec3 s = o.worldScale();
    const tb::Vec2 size = o.transform().size;
    return std::abs(p.x - c.x) * 2 < size.x * std::abs(s.x) &&
           std::abs(p.y - c.y) * 2 < size.y * std::abs(s.y);
}

// The topmost shown picture that takes taps at a canvas point, as the screen is drawn.
const tb::GameObject* topmostAt(const tb::GameObject& screen, tb::Vec2 p) {
    const tb::GameObject* top = nullptr;
    std::function<void(const tb::GameObject&)> walk = [&](const tb::GameObject& o) {
        if (!o.activeSelf()) return;
        const auto* image = o.findComponent<tb::Image>();
        if (image && image->enabled() && image->raycastTarget && contains(o, p)) top = &o;
        for (auto& c : o.children()) walk(*c);
    };
    walk(screen);
    return top;
}

// Whether a tap on `o` reaches one of the level's buttons that works now.
bool reachesLiveButton(const tb::GameObject* o) {
    for (; o; o = o->parent())
        if (const auto* b = o->findComponent<tb::Button>(); b && b->enabled() && isLevelButton(*o))
            return true;
    return false;
}

class TapsEverywhere : public FridgeLevel, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(TapsEverywhere, ChangeNothingAndTheLevelStillEnds) {
    const int stage = GetParam();
    ASSERT_TRUE(playUntil(stage));
    // Past the opening routine, and past the clips the last step started.
    ASSERT_TRUE(play("wait 4"));
    tb::GameObject& screen = find("level2");
    const std::string before = stateOf(screen);
    // Everywhere but on a button that would move the level on.
    const std::string taps = tbtest::tapsOnEverything(screen, [&](const tb::GameObject& o) {
        return reachesLiveButton(topmostAt(screen, o.canvasCentre()));
    });
    ASSERT_FALSE(taps.empty());
    ASSERT_TRUE(play(taps));
    EXPECT_EQ(stateOf(screen), before);
    std::string rest;
    for (size_t i = static_cast<size_t>(stage); i < fridgeStages().size(); ++i)
        rest += fridgeStages()[i];
    ASSERT_TRUE(play(rest + "expect active done"));
}

INSTANTIATE_TEST_SUITE_P(AtEachStage, TapsEverywhere,
                         ::testing::Values(kOpen, kGarbage, kFoam, kWipe, kFood, kLetters),
                         [](const auto& info) { return "stage_" + std::to_string(info.param); });

TEST_F(FridgeLevel, FlicksLandAsDragsDo) {
    ASSERT_TRUE(playUntil(kGarbage));
    flick("peel", "dustbin");
    EXPECT_FALSE(shown("peel"));
    EXPECT_TRUE(find("in_peel").activeSelf());
    EXPECT_EQ(count("cue", "PlayTrashSound"), 1);
    for (int n = 1; n <= kFridgeSpots; ++n) flick("soup", spotAt(n).name());
    ASSERT_TRUE(shown("sponge"));
    flick("sponge", spotAt(2).name());
    EXPECT_FALSE(foamed(2));
    EXPECT_EQ(tool("sponge").counter, 1);
    // Back where it rests, not left on the spot.
    EXPECT_EQ(find("sponge").anchoredPosition().x, tool("sponge").anchorPos.x);
    EXPECT_EQ(find("sponge").anchoredPosition().y, tool("sponge").anchorPos.y);
    for (int n = 1; n <= kFridgeSpots; ++n)
        if (n != 2) flick("sponge", spotAt(n).name());
    ASSERT_TRUE(play("wait 2.1"));
    ASSERT_TRUE(shown("fruitScene"));
    flick("milk", "f6");
    EXPECT_FALSE(shown("milk"));
    EXPECT_TRUE(imageOn("f6"));
}

// Whether `tool`, carried in a straight line from where it rests to the centre of `to`, passes
// over `over` on the way.
bool passesOver(const tb::GameObject& tool, const tb::GameObject& to, const tb::GameObject& over) {
    const tb::Vec2 a = tool.canvasCentre(), b = to.canvasCentre();
    for (int i = 0; i <= 64; ++i) {
        const float k = static_cast<float>(i) / 64;
        const tb::Vec2 p{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
        const tb::Vec2 c = over.canvasCentre();
        const tb::Vec2 reach{(tool.transform().size.x + over.transform().size.x) / 2,
                             (tool.transform().size.y + over.transform().size.y) / 2};
        if (std::abs(p.x - c.x) < reach.x && std::abs(p.y - c.y) < reach.y) return true;
    }
    return false;
}

TEST_F(FridgeLevel, WrongDropsChangeNothing) {
    ASSERT_TRUE(playUntil(kGarbage));
    tb::GameObject& screen = find("level2");
    ASSERT_TRUE(play("wait 1"));
    std::string before = stateOf(screen);
    // Garbage on the soap, on a spot and nowhere; the soap in the bin. The sponge is not out yet.
    ASSERT_TRUE(play("drag peel to soup\ndrag can to " + spot(5) +
                     "\ndrag soup to dustbin\ndrag cheese by 0 300\nwait 0.2"));
    EXPECT_FALSE(play("drag sponge to " + spot(1)));
    EXPECT_EQ(stateOf(screen), before);
    EXPECT_EQ(count("cue", "PlayTrashSound"), 0);

    ASSERT_TRUE(play(tbtest::eachGarbage() + tbtest::eachSpot("soup") + "wait 2"));
    before = stateOf(screen);
    // The sponge put down on the shelf beside the spots, not on one. (Carried over a spot it
    // wipes it, as the rules say, so these drops keep to the middle of the fridge.)
    ASSERT_TRUE(play("drag sponge by 0 60\ndrag sponge by 50 0\ndrag sponge by -40 -90\nwait 0.2"));
    EXPECT_EQ(stateOf(screen), before);
    EXPECT_TRUE(draggable("sponge")) << "the sponge must stay usable after its drops";

    ASSERT_TRUE(play(tbtest::eachSpot("sponge") + "wait 3.1"));
    before = stateOf(screen);
    // Every food on every other place whose way there does not cross its own place.
    std::string wrong;
    int drops = 0;
    for (const auto& f : kFridgeFoods)
        for (const auto& other : kFridgeFoods)
            if (&f != &other && !passesOver(find(f.food), find(other.place), find(f.place))) {
                wrong += std::string("drag ") + f.food + " to " + other.place + "\n";
                ++drops;
            }
    EXPECT_GT(drops, 30);
    ASSERT_TRUE(play(wrong + "drag apple to sponge\ndrag bread to soup\nwait 1.2"));
    EXPECT_EQ(stateOf(screen), before);
    ASSERT_TRUE(play(tbtest::eachFood() + "expect active pointer1"));
}

TEST_F(FridgeLevel, ToolsDraggedAcrossOtherToolsOnlyDoTheirOwnRows) {
    ASSERT_TRUE(playUntil(kGarbage));
    ASSERT_TRUE(play(tbtest::eachSpot("soup") + "wait 2"));
    // The last piece of garbage over the soap, the sponge and another piece, then into the bin.
    const auto centre = [&](const char* n) { return find(n).canvasCentre(); };
    dragAlong("eggshell", {centre("sponge"), centre("paper"), centre("soup"), centre("dustbin")});
    EXPECT_FALSE(shown("eggshell"));
    EXPECT_TRUE(shown("paper"));
    EXPECT_TRUE(shown("sponge"));
    EXPECT_EQ(tool("sponge").counter, 0);
    EXPECT_EQ(count("cue", "PlayTrashSound"), 1);
    // The sponge over the garbage beside it wipes nothing; only a spot counts.
    const tb::Vec2 rest = centre("sponge");
    dragAlong("sponge", {centre("core"), centre("paper"), rest});
    EXPECT_EQ(tool("sponge").counter, 0);
    EXPECT_EQ(count("cue", "PlayRubbingSound"), 0);
    for (int n = 1; n <= kFridgeSpots; ++n) EXPECT_TRUE(foamed(n)) << n;
}

namespace {

// The home button after the stages before `stage`; the last case presses it between the done
// button and the panel.
class HomeAtAnyStage : public FridgeLevel, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(HomeAtAnyStage, MarksTheLevelAndLeavesNothingRunning) {
    const int stage = GetParam();
    ASSERT_TRUE(playUntil(stage));
    if (stage == kDone) {
        ASSERT_TRUE(play("tap donebtn"));
    }
    ASSERT_TRUE(play("tap homeButton\nexpect screen SELECTION\nexpect pref fridgeCleaning 1"));
    const int64_t left = g.frame();
    ASSERT_TRUE(play("wait 4\nexpect screen SELECTION"));
    for (const std::string& e : g.eventsFrom(left + 1)) EXPECT_NE(e.rfind("cue ", 0), 0u) << e;
    EXPECT_EQ(g.h.world().findByName("level2"), nullptr);
    EXPECT_EQ(count("ad", "chain"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, HomeAtAnyStage,
                         ::testing::Values(kOpen, kGarbage, kFoam, kWipe, kFood, kShut, kLetters,
                                           kDone),
                         [](const auto& info) { return "stage_" + std::to_string(info.param); });

TEST_F(FridgeLevel, OpenedASecondTimeItStartsAfreshAndPlaysToTheEnd) {
    ASSERT_TRUE(playUntil(kWipe));
    ASSERT_TRUE(play(tbtest::eachSpot("sponge", 1, 5)));
    ASSERT_TRUE(shown("sponge"));
    ASSERT_TRUE(
        play("tap homeButton\nwait 2.1\ntap fridgeCleaning\nwait 2.1\nexpect screen LEVEL2"));
    g.step();
    EXPECT_FALSE(shown("opendoor"));
    EXPECT_FALSE(shown("sponge"));
    EXPECT_FALSE(enabled("closedoor", "Button"));
    EXPECT_EQ(tool("sponge").counter, 0);
    for (int n = 1; n <= kFridgeSpots; ++n) EXPECT_EQ(spotAlpha(n), 255) << n;
    EXPECT_EQ(&fridgeCleaning::instance(), &find("level2").getComponent<fridgeCleaning>());
    ASSERT_TRUE(playUntil(kDone + 1));
    EXPECT_TRUE(shown("done"));
}
