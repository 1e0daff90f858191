// The garden bed played headless from its opening to the completion panel through real drags:
// the sweep and the shovel it brings, the six strokes with their scale tweens, the seed and the
// can each brought 2 s after the step before, the four waterings growing the plant, the panel 4 s
// after the fourth, and the two sprays playing from each contact until that drag ends.
#include <cmath>

#include "engine/motion/Tween.h"
#include "screens/levels/PlantingGarden.h"

using tbtest::Garden;
using tbtest::kOneSecond;
using tbtest::kTwoSeconds;

namespace {

bool near(float a, float b) {
    return std::abs(a - b) < 1e-4f;
}

// Whether a scale tween of the object is under way.
bool scaling(const tb::GameObject& o) {
    const auto* runner = o.findComponent<tb::TweenRunner>();
    if (!runner) return false;
    for (const tb::Tween& t : runner->tweens())
        if (t.request.kind == tb::TweenKind::ScaleTo && !t.finished) return true;
    return false;
}

// Whether a scale tween of the object was asked for in that frame.
bool scaledIn(const tb::GameObject& o, int64_t frame) {
    const auto* runner = o.findComponent<tb::TweenRunner>();
    if (!runner) return false;
    for (const tb::Tween& t : runner->tweens())
        if (t.request.kind == tb::TweenKind::ScaleTo && t.createdFrame == frame) return true;
    return false;
}

}  // namespace

TEST_F(Garden, TheRulesNamesAloneGrowThePlantAndThePanelComesFourSecondsAfterTheLastWatering) {
    ASSERT_TRUE(
        g.play("wait 4\n"
               "drag broom to dirt\nwait 3\n"
               "drag shovell to hole\ndrag shovell to hole\ndrag shovell to hole\n"
               "drag shovell to hole\ndrag shovell to hole\ndrag shovell to hole\nwait 3\n"
               "drag plantSeed to hole\nwait 3\n"
               "drag shower to hole\ndrag shower to hole\ndrag shower to hole\n"
               "drag shower to hole\n"
               "expect cue PlayShoweringSound\nexpect inactive done\n"
               "wait 4\nexpect active done\nexpect inactive shower\nexpect screen LEVEL4"));
    EXPECT_EQ(count("contact", "broom dirt"), 1);
    EXPECT_EQ(count("contact", "shovell hole"), 6) << "every stroke is a contact of its own";
    EXPECT_EQ(count("contact", "plantSeed hole"), 1);
    EXPECT_EQ(count("contact", "shower hole"), 4);
    EXPECT_EQ(count("cue", "PlayShoweringSound"), 4);
    EXPECT_EQ(stages(), "0001");
    EXPECT_EQ(tool("shovell").shovelCount, 6);
    EXPECT_EQ(tool("shower").showerCount, 4);
}

TEST_F(Garden, TheFinishedLevelIsExactlyOnTheFrameFourSecondsAfterTheFourthWatering) {
    toCan();
    for (int i = 0; i < 3; ++i) water();
    const int64_t fourth = water();
    ASSERT_GE(fourth, 0);
    stepTo(fourth + 2 * kTwoSeconds - 1);
    EXPECT_FALSE(shown("done"));
    EXPECT_TRUE(shown("shower"));
    g.step();
    EXPECT_TRUE(shown("done"));
    EXPECT_FALSE(shown("shower"));
}

TEST_F(Garden, TheBroomSweepsTheLeavesAndTheShovelStartsComingTwoSecondsLater) {
    stepTo(start + 240);
    EXPECT_TRUE(enabled("broomshovel", "Animator")) << "the opening routine wakes the broom";
    const int64_t swept = sweep();
    ASSERT_GE(swept, 0);
    // The broom's obj shows, its obj1 and obj2 go: the swept bed, the leaves, the broom itself.
    EXPECT_TRUE(shown("sweptBed"));
    EXPECT_FALSE(shown("dirt"));
    EXPECT_FALSE(shown("broom"));
    stepTo(swept + kTwoSeconds - 1);
    EXPECT_FALSE(enabled("shovell", "Animator"));
    EXPECT_FALSE(onCanvas("shovell"));
    g.step();
    EXPECT_TRUE(enabled("shovell", "Animator"));
    EXPECT_EQ(pops(), 1);
}

TEST_F(Garden, EveryBroomContactAsksForTheShovelAgain) {
    stepTo(start + 240);
    const int64_t first = sweep();
    ASSERT_GE(first, 0);
    // This garden takes the broom and the leaves away at once. Brought back, as another bed could
    // leave them, the broom still lies on the leaves where it went, so it touches them again at
    // once, and that contact asks for the shovel a second time. (The shovel's player is switched
    // off first, so that the second call, switching it on, shows.)
    stepTo(first + kTwoSeconds + kOneSecond);
    find("shovell").getComponent<tb::Animator>().setEnabled(false);
    find("broomSpot").setActive(true);
    find("dirt").setActive(true);
    g.step();
    const int64_t second = contact("broom", "dirt");
    ASSERT_EQ(second, g.frame());
    EXPECT_FALSE(shown("broom"));
    stepTo(second + kTwoSeconds - 1);
    EXPECT_EQ(pops(), 1);
    g.step();
    EXPECT_EQ(pops(), 2) << "the second contact's delayed shovel did not come";
    g.step(kOneSecond);
    EXPECT_TRUE(onCanvas("shovell")) << "brought again, it still lands on its stone";
}

// Each tool, brought by the step before, is on the stepping stone, can be picked up and holds
// still within a second; and once there it rests clear of the hole.
class ToolArrives : public Garden, public ::testing::WithParamInterface<const char*> {};

TEST_P(ToolArrives, ItIsActiveAndAtRestWithinOneSecondClearOfTheHole) {
    const std::string name = GetParam();
    const int64_t brought = bring(name);
    ASSERT_EQ(g.frame(), brought + kOneSecond);
    EXPECT_TRUE(shown(name));
    EXPECT_TRUE(draggable(name));
    EXPECT_TRUE(onCanvas(name));
    const tb::Vec3 rest = at(name);
    const tb::Vec3 size = scale(name);
    EXPECT_TRUE(near(size.x, 1) && near(size.y, 1)) << size.x << " " << size.y;
    g.step(30);
    EXPECT_EQ(at(name), rest) << "still moving a second after it was brought";
    EXPECT_EQ(scale(name).x, size.x);

    // Clear of the hole (and of the grown hole and heap), so the next drag is a new contact: what
    // the tool touches with, its collider, lies beside them all.
    const tbtest::CanvasBox reach = tbtest::boxOf(find(name), true);
    const tb::Vec2 c = {(reach.left + reach.right) / 2, (reach.top + reach.bottom) / 2};
    const tb::Vec2 half = {(reach.right - reach.left) / 2, (reach.bottom - reach.top) / 2};
    for (const char* other : {"hole", "pit", "heap"}) {
        const tb::GameObject& o = find(other);
        const tb::Vec2 oc = o.canvasCentre();
        const tb::Vec3 os = o.worldScale();
        const float ow = o.transform().size.x * std::max(std::abs(os.x), 1.0f) / 2;
        EXPECT_GT(std::abs(c.x - oc.x), half.x + ow) << name << " rests over " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(EachTool, ToolArrives,
                         ::testing::Values("shovell", "plantSeed", "shower"));

namespace {

// What each stroke does to the hole (the shovel's obj) and its heap (obj1), once its tweens are
// over; stroke 5 starts no tween at all.
struct Stroke {
    int number;
    float hole;
    float heap;
    bool scales;
};

const Stroke kStrokes[] = {
    {1, 0.3f, 1.2f, true}, {2, 0.5f, 1.5f, true},  {3, 0.7f, 2.0f, true},
    {4, 0.9f, 2.5f, true}, {5, 0.9f, 2.5f, false}, {6, 1.0f, 3.0f, true},
};

}  // namespace

TEST_F(Garden, EachStrokeGrowsTheHoleAndTheHeapAndTheFifthScalesNothing) {
    toShovel();
    EXPECT_FALSE(imageOn("hole"));
    EXPECT_FALSE(shown("heap"));
    EXPECT_EQ(scale("pit").x, 0);
    for (const Stroke& s : kStrokes) {
        SCOPED_TRACE("stroke " + std::to_string(s.number));
        const int64_t hit = stroke();
        ASSERT_GE(hit, 0);
        EXPECT_EQ(tool("shovell").shovelCount, s.number);
        EXPECT_TRUE(imageOn("hole"));
        EXPECT_TRUE(shown("heap"));
        EXPECT_EQ(scaledIn(find("pit"), hit), s.scales);
        EXPECT_EQ(scaledIn(find("heap"), hit), s.scales);
        // Speed 1: the biggest step, the heap's 1 -> 1.2 with z going to 0, takes over a second.
        g.step(70);
        EXPECT_FALSE(scaling(find("pit")));
        EXPECT_FALSE(scaling(find("heap")));
        EXPECT_TRUE(near(scale("pit").x, s.hole) && near(scale("pit").y, s.hole)) << scale("pit").x;
        EXPECT_TRUE(near(scale("heap").x, s.heap) && near(scale("heap").y, s.heap))
            << scale("heap").x;
    }
}

TEST_F(Garden, TheScaleStepsAreTweensAtSpeedOneNotJumps) {
    toShovel();
    const int64_t hit = stroke();
    ASSERT_GE(hit, 0);
    // From (0, 0, 0) to (0.3, 0.3, 0): 0.42 s; from (1, 1, 1) to (1.2, 1.2, 0): 1.04 s.
    stepTo(hit + 25);
    EXPECT_GT(scale("pit").x, 0);
    EXPECT_LT(scale("pit").x, 0.3f);
    g.step();
    EXPECT_EQ(scale("pit").x, 0.3f);
    stepTo(hit + 62);
    EXPECT_LT(scale("heap").x, 1.2f);
    g.step();
    EXPECT_EQ(scale("heap").x, 1.2f);
    EXPECT_EQ(scale("heap").z, 0);
}

TEST_F(Garden, TheSeedComesTwoSecondsAfterTheSixthStrokeAndNeverTwice) {
    toShovel();
    int64_t sixth = -1;
    for (int i = 0; i < 6; ++i) sixth = stroke();
    ASSERT_GE(sixth, 0);
    // A seventh stroke before the shovel goes: it digs, but scales nothing and brings no seed.
    const int64_t seventh = stroke();
    ASSERT_GE(seventh, 0);
    ASSERT_LT(seventh, sixth + kTwoSeconds);
    EXPECT_EQ(tool("shovell").shovelCount, 7);
    EXPECT_FALSE(scaledIn(find("pit"), seventh));
    EXPECT_FALSE(scaledIn(find("heap"), seventh));

    stepTo(sixth + kTwoSeconds - 1);
    EXPECT_FALSE(enabled("plantSeed", "Animator"));
    EXPECT_TRUE(shown("shovell"));
    g.step();
    EXPECT_TRUE(enabled("plantSeed", "Animator"));
    EXPECT_FALSE(shown("shovell"));
    EXPECT_EQ(pops(), 2);
    stepTo(seventh + kTwoSeconds + kOneSecond);
    EXPECT_EQ(pops(), 2) << "the seed was brought a second time";
    EXPECT_NEAR(animator("plantSeed").clipTime(), 0.6, 1e-6) << "the seed's arrival started again";
    EXPECT_TRUE(near(scale("pit").x, 1) && near(scale("heap").x, 3));
}

TEST_F(Garden, TheCanComesTwoSecondsAfterTheSeedAlthoughTheSeedIsHidden) {
    toSeed();
    const int64_t dropped = plant();
    ASSERT_GE(dropped, 0);
    EXPECT_FALSE(shown("plantSeed"));
    EXPECT_TRUE(shown("seedInHole"));
    stepTo(dropped + kTwoSeconds - 1);
    EXPECT_FALSE(enabled("shower", "Animator"));
    g.step();
    EXPECT_TRUE(enabled("shower", "Animator"));
    EXPECT_EQ(pops(), 3);
}

TEST_F(Garden, EachWateringGrowsThePlantOnePictureAndTheFourthStartsTheEnd) {
    toCan();
    const char* after[] = {"1000", "0100", "0010", "0001", "0001", "0001"};
    EXPECT_EQ(stages(), "0000");
    int64_t fourth = -1;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("watering " + std::to_string(i + 1));
        const int64_t hit = water();
        ASSERT_GE(hit, 0);
        if (i == 3) fourth = hit;
        EXPECT_EQ(tool("shower").showerCount, i + 1);
        EXPECT_EQ(cuesAt(hit), std::vector<std::string>{"PlayShoweringSound"});
        EXPECT_EQ(stages(), after[i]);
    }
    // The visitors show 2 s after the fourth, the panel 2 s after that, and the can goes, which
    // ends the routines the fifth and sixth waterings started.
    stepTo(fourth + kTwoSeconds - 1);
    EXPECT_FALSE(imageOn("butterfly"));
    EXPECT_FALSE(imageOn("bee"));
    g.step();
    EXPECT_TRUE(imageOn("butterfly"));
    EXPECT_TRUE(imageOn("bee"));
    stepTo(fourth + 2 * kTwoSeconds - 1);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
    EXPECT_FALSE(shown("shower"));
    // Put away, the panel is not brought a second time by the later waterings' routines.
    find("done").setActive(false);
    g.step(3 * kTwoSeconds);
    EXPECT_FALSE(shown("done"));
}

// Both sprays, each at the stage where its tool is in play.
struct Spray {
    const char* tool;
    const char* particles;
};

void PrintTo(const Spray& s, std::ostream* os) {
    *os << s.tool;
}

class Sprays : public Garden, public ::testing::WithParamInterface<Spray> {};

TEST_P(Sprays, PlayFromEachContactUntilThatDragEnds) {
    const Spray s = GetParam();
    bring(s.tool);
    tb::ParticleSystem& spray = particles(s.particles);
    EXPECT_FALSE(spray.isEmitting());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("contact " + std::to_string(round + 1));
        ASSERT_TRUE(g.play(std::string("drag ") + s.tool + " to hole hold"));
        const int64_t hit = contact(s.tool, "hole");
        ASSERT_GT(hit, start);
        EXPECT_TRUE(spray.isEmitting());
        g.step(30);
        EXPECT_TRUE(spray.isEmitting()) << "stopped while the tool was still held";
        EXPECT_GT(spray.aliveCount(), 0u);
        ASSERT_TRUE(g.play("release"));
        EXPECT_FALSE(spray.isEmitting());
        g.step(60);
        EXPECT_EQ(spray.aliveCount(), 0u) << "the last drops and clods fall and are gone";
    }
    // A drag that touches nothing starts nothing.
    ASSERT_TRUE(g.play(std::string("drag ") + s.tool + " by -60 -40 hold"));
    EXPECT_FALSE(spray.isEmitting());
    ASSERT_TRUE(g.play("release"));
}

INSTANTIATE_TEST_SUITE_P(BothTools, Sprays,
                         ::testing::Values(Spray{"shovell", "spray"}, Spray{"shower", "water"}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(Garden, TheGrowingPlantSoundsAStepHigherEachTime) {
    toCan();
    for (int i = 0; i < 4; ++i) water();
    const auto& audio = dynamic_cast<const tb::RecordingAudio&>(g.h.world().audio());
    std::vector<float> pitches;
    for (const auto& p : audio.plays)
        if (p.clip.ends_with("planting_grow.ogg")) pitches.push_back(p.pitch);
    ASSERT_EQ(pitches.size(), 4u);
    EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end()));
    EXPECT_LT(pitches.front(), pitches.back());
}
