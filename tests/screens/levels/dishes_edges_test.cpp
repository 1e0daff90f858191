// The kitchen sink at the edges of its rules: the bottle that stops under the finger, plates
// rinsed before they are scrubbed or twice, a scrubbed plate put under another object, dirty
// plates that land once, and the completion that waits for the fifth rinse.
#include "engine/physics/Physics.h"
#include "levels/dishCleaning.h"
#include "screens/levels/DishSink.h"

using namespace kit;
using namespace levels;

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

namespace {

// Which way the bottle is brought to the sink: its nozzle (its collider) first touches the
// liquid's box on that side, or at that corner, and the bottle stays there.
struct PourFrom {
    const char* name;
    float dx, dy;  // from the middle of the liquid's box, in half its width and height
};

const PourFrom kPoursFrom[] = {
    {"theRight", 1.6f, 0},      {"theLeft", -1.6f, 0},       {"above", 0, -1.6f},
    {"below", 0, 1.6f},         {"upperLeft", -1.4f, -1.4f}, {"upperRight", 1.4f, -1.4f},
    {"lowerLeft", -1.4f, 1.4f}, {"lowerRight", 1.4f, 1.4f},
};

void PrintTo(const PourFrom& p, std::ostream* os) {
    *os << p.name;
}

class BottlePoured : public DishLevel, public ::testing::WithParamInterface<PourFrom> {
  protected:
    int squirts() const {
        int n = 0;
        for (const auto& p : g.h.session().recordedAudio()->plays)
            n += p.clip.ends_with("dishes_squirt.ogg");
        return n;
    }
};

}  // namespace

// However the bottle meets the sink, it pours once: nothing of its pour, its wait or the clip
// that puts it away brings its nozzle back into the liquid for a second pour and squirt.
TEST_P(BottlePoured, ItPoursOnceAndPutsItselfAwayWithoutTouchingTheLiquidAgain) {
    ASSERT_TRUE(playUntil(kLiquid));
    const tbtest::CanvasBox box = tbtest::boxOf(find("liquid"), true);
    const tb::Vec2 middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const tb::Vec2 half{(box.right - box.left) / 2, (box.bottom - box.top) / 2};
    // The finger holds the bottle by its middle; its nozzle is where its collider is.
    const auto& nozzle = bottle().getComponent<tb::CircleCollider2D>();
    const tb::Vec2 toNozzle{nozzle.offset.x, -nozzle.offset.y};
    const PourFrom& from = GetParam();
    const tb::Vec2 outside{middle.x + from.dx * half.x, middle.y + from.dy * half.y};
    // From the counter on the right, along a lane clear of the box (over its top when it comes
    // from the left at the box's height), to the side it comes from, then at its middle.
    const float right = box.right + 150, over = box.top - 150;
    std::vector<tb::Vec2> nozzleWay;
    if (outside.x < box.left && outside.y > box.top && outside.y < box.bottom)
        nozzleWay = {{right, over}, {outside.x, over}};
    else
        nozzleWay = {{right, outside.y}};
    nozzleWay.push_back(outside);
    // Slowly from there, so the nozzle stops right at the edge, where a wobble could take it out
    // and back in.
    for (int i = 1; i <= 6; ++i)
        nozzleWay.push_back({outside.x + (middle.x - outside.x) * static_cast<float>(i) / 6,
                             outside.y + (middle.y - outside.y) * static_cast<float>(i) / 6});
    std::vector<tb::Vec2> fingerWay;
    for (const tb::Vec2& p : nozzleWay) fingerWay.push_back({p.x - toNozzle.x, p.y - toNozzle.y});
    dragAlong("liquid#2", fingerWay);
    ASSERT_EQ(count("contact", "liquid liquid"), 1) << "the bottle never reached the liquid";
    const int64_t poured = contact("liquid", "liquid");
    // Its pour, the wait and the put-away clip, frame by frame, until it is gone.
    while (bottle().activeSelf() && g.frame() < poured + 6 * 60) {
        g.step();
        ASSERT_EQ(count("contact", "liquid liquid"), 1)
            << "the nozzle touched the liquid again " << (g.frame() - poured) / 60.0
            << " s after the pour";
    }
    EXPECT_FALSE(bottle().activeSelf()) << "the bottle was never put away";
    EXPECT_EQ(squirts(), 1);
}

INSTANTIATE_TEST_SUITE_P(From, BottlePoured, ::testing::ValuesIn(kPoursFrom),
                         [](const auto& info) { return std::string(info.param.name); });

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
