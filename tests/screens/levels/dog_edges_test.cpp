// The dog level's edge cases that can hide faults: what each wipe of the nose and of the mud
// does, the hand-over along the grooming chain only when a task is finished, the shovel's load
// and its trip to the bin, and a bottle that touches the water twice.
#include "screens/levels/DogStages.h"

using tbtest::DogLevel;

namespace {

constexpr int64_t kSecond = 60;

// What the rubbing tool's contact number `n` leaves: the target's alpha, the cues of that
// contact, whether the tool still touches, and whether its task is marked finished.
struct Wipe {
    int n;
    int alpha;
    std::vector<std::string> cues;
    bool colliderOn;
    bool finished;
};

const Wipe kTissue[] = {
    {1, 255, {}, true, false},
    {2, 200, {"PlayWipingNoseSound"}, true, false},
    {3, 200, {}, true, false},
    {4, 150, {}, true, false},
    {5, 150, {}, true, false},
    {6, 100, {}, true, false},
    {7, 50, {}, true, false},
    {8, 50, {}, true, false},
    {9, 0, {"PlayGoodJobSound"}, false, true},
};

TEST_F(DogLevel, EachWipeOfTheNoseDoesWhatItsCountSays) {
    unlock();
    for (const Wipe& w : kTissue) {
        SCOPED_TRACE("contact " + std::to_string(w.n));
        ASSERT_TRUE(play("drag tissue to nosy"));
        const int64_t at = contact("tissue", "nosy");
        EXPECT_EQ(count("contact", "tissue nosy"), w.n);
        EXPECT_EQ(tool("tissue").counter, w.n);
        EXPECT_EQ(alpha("nosy"), w.alpha);
        EXPECT_EQ(cuesAt(at), w.cues);
        EXPECT_EQ(enabled("tissue", "BoxCollider2D"), w.colliderOn);
        EXPECT_EQ(find("tissue/0").activeSelf(), w.finished);
        EXPECT_TRUE(shown("nosy"));
    }
}

TEST_F(DogLevel, TheNinthWipeStopsTheTissueCountingEvenIfItRubsOn) {
    unlock();
    ASSERT_TRUE(play(tbtest::drags("tissue", "nosy", 8)));
    const tb::Vec2 nose = find("nosy").canvasCentre();
    const tb::Vec2 off{nose.x + 160, nose.y - 200};
    // On, off and on again twice, all in the ninth drag.
    dragAlong("tissue", {nose, off, nose, off, nose});
    EXPECT_EQ(count("contact", "tissue nosy"), 9);
    EXPECT_EQ(tool("tissue").counter, 9);
    EXPECT_EQ(count("cue", "PlayGoodJobSound"), 1);
}

const Wipe kSponge[] = {
    {1, 255, {}, true, false}, {2, 200, {}, true, false}, {3, 200, {}, true, false},
    {4, 150, {}, true, false}, {5, 150, {}, true, false}, {6, 100, {}, true, false},
    {7, 50, {}, true, false},  {8, 50, {}, true, false},  {9, 0, {}, true, false},
    {10, 0, {}, true, false},  {11, 0, {}, true, false},  {12, 0, {}, true, true},
};

TEST_F(DogLevel, EachScrubOfTheMudDoesWhatItsCountSaysSilently) {
    unlock();
    ASSERT_TRUE(play(tbtest::drags("tissue", "nosy", 9)));
    const int cuesBefore = static_cast<int>(g.events("cue").size());
    for (const Wipe& w : kSponge) {
        SCOPED_TRACE("contact " + std::to_string(w.n));
        ASSERT_TRUE(play("drag sponge to dirt"));
        EXPECT_EQ(count("contact", "sponge dirt"), w.n);
        EXPECT_EQ(alpha("dirt"), w.alpha);
        // The mud goes only on the twelfth scrub; until then its last drops still show.
        EXPECT_EQ(shown("dirt"), !w.finished);
        EXPECT_EQ(shown("mudSpecks"), !w.finished);
        EXPECT_EQ(find("sponge/0").activeSelf(), w.finished);
        EXPECT_TRUE(enabled("sponge", "BoxCollider2D"));
    }
    EXPECT_EQ(static_cast<int>(g.events("cue").size()), cuesBefore);
}

// A grooming tool that is not finished keeps the drag; finished, it hands it on when the drag
// that finished it ends, not before.
struct Handover {
    const char* tool;
    const char* next;    // nullptr: the comb ends the chain
    std::string before;  // what gets the tool to the drag that finishes it
    std::string last;    // that drag, held
};

void PrintTo(const Handover& h, std::ostream* os) {
    *os << h.tool;
}

class Chain : public DogLevel, public ::testing::WithParamInterface<Handover> {};

TEST_P(Chain, AnUnfinishedDragHandsNothingOverAndTheFinishingOneHandsOverOnRelease) {
    const Handover& h = GetParam();
    auto nextDraggable = [&] { return h.next && draggable(h.next); };
    unlock();
    ASSERT_TRUE(play(h.before));
    ASSERT_TRUE(draggable(h.tool));
    EXPECT_FALSE(nextDraggable());
    // Lifted out of its slot and let go, touching nothing: still its turn.
    ASSERT_TRUE(play(std::string("drag ") + h.tool + " by 0 -100"));
    EXPECT_TRUE(draggable(h.tool));
    EXPECT_FALSE(find(std::string(h.tool) + "/0").activeSelf());
    EXPECT_FALSE(nextDraggable());

    ASSERT_TRUE(play(h.last));
    EXPECT_TRUE(find(std::string(h.tool) + "/0").activeSelf());
    EXPECT_FALSE(nextDraggable()) << "handed over before the drag ended";
    ASSERT_TRUE(play("release"));
    EXPECT_FALSE(draggable(h.tool));
    EXPECT_EQ(nextDraggable(), h.next != nullptr);
    // Back in its slot, with its tick.
    EXPECT_TRUE(shown(std::string(h.tool) + "/0"));
}

INSTANTIATE_TEST_SUITE_P(
    Grooming, Chain,
    ::testing::Values(
        Handover{"tissue", "sponge", tbtest::drags("tissue", "nosy", 8),
                 "drag tissue to nosy hold"},
        Handover{"sponge", "collar",
                 tbtest::drags("tissue", "nosy", 9) + tbtest::drags("sponge", "dirt", 11),
                 "drag sponge to dirt hold"},
        Handover{"collar", "comb",
                 tbtest::drags("tissue", "nosy", 9) + tbtest::drags("sponge", "dirt", 12),
                 "drag collar to tornCollar hold"},
        Handover{"comb", nullptr,
                 tbtest::drags("tissue", "nosy", 9) + tbtest::drags("sponge", "dirt", 12) +
                     "drag collar to tornCollar\n",
                 "drag comb to dirtydog hold"}),
    [](const auto& info) { return std::string(info.param.tool); });

TEST_F(DogLevel, TheNewCollarReplacesTheTornOneAndTheCombBringsTheCleanDog) {
    unlock();
    ASSERT_TRUE(play(tbtest::drags("tissue", "nosy", 9) + tbtest::drags("sponge", "dirt", 12)));
    ApplicatorListener& collar = tool("collar");
    ASSERT_FALSE(collar.obj->activeSelf());
    ASSERT_TRUE(play("drag collar to tornCollar"));
    EXPECT_FALSE(shown("tornCollar"));
    EXPECT_TRUE(collar.obj->activeInHierarchy());
    ApplicatorListener& comb = tool("comb");
    ASSERT_FALSE(comb.obj->activeSelf());
    ASSERT_TRUE(play("drag comb to dirtydog"));
    EXPECT_TRUE(comb.obj->activeInHierarchy());
    EXPECT_TRUE(shown("dirtydog")) << "the comb's target stays; the clean dog covers it";
}

TEST_F(DogLevel, TheShovelCarriesTwoLoadsAndEmptiesIntoTheBinASecondAfterTheSecond) {
    unlock();
    tb::GameObject& bin = find("bin");
    ASSERT_TRUE(play("drag shovel to pou"));
    EXPECT_EQ(tool("shovel").shovelCount, 1);
    EXPECT_TRUE(find("shovel/0").activeSelf());
    EXPECT_FALSE(find("shovel/1").activeSelf());
    EXPECT_EQ(count("contact", "shovel pou"), 1);

    ASSERT_TRUE(play("drag shovel to pou"));
    const int64_t second = contact("shovel", "pou");
    EXPECT_EQ(count("contact", "shovel pou"), 2);
    EXPECT_TRUE(find("shovel/0").activeSelf());
    EXPECT_TRUE(find("shovel/1").activeSelf());
    EXPECT_FALSE(find("pou").activeSelf() || find("pou#2").activeSelf());

    stepTo(second + kSecond - 1);
    EXPECT_FALSE(enabled("shovel", "Animator"));
    EXPECT_FALSE(bin.findComponent("Animator")->enabled());
    EXPECT_FALSE(bin.getComponent<tb::AudioSource>().enabled());
    g.step();
    EXPECT_TRUE(enabled("shovel", "Animator"));
    EXPECT_TRUE(bin.findComponent("Animator")->enabled());
    EXPECT_TRUE(bin.getComponent<tb::AudioSource>().enabled());
    EXPECT_TRUE(bin.getComponent<tb::AudioSource>().isPlaying());
    // The load has gone into the bin once the clip is over.
    ASSERT_TRUE(play("wait 1"));
    EXPECT_FALSE(find("shovel/0").activeSelf());
    EXPECT_FALSE(find("shovel/1").activeSelf());
}

TEST_F(DogLevel, AThirdLoadIsOnlyPickedUp) {
    unlock();
    ASSERT_TRUE(play("drag shovel to pou\ndrag shovel to pou\nwait 2"));
    const size_t before = routines();
    // One more on the floor, as if the dog had been again.
    find("pou").setActive(true);
    ASSERT_TRUE(play("drag shovel to pou"));
    EXPECT_EQ(tool("shovel").shovelCount, 3);
    EXPECT_FALSE(find("pou").activeSelf());
    EXPECT_FALSE(find("shovel/0").activeSelf());
    EXPECT_FALSE(find("shovel/1").activeSelf());
    EXPECT_EQ(routines(), before) << "a third load started the trip to the bin again";
}

TEST_F(DogLevel, ASecondTouchOfTheWaterStartsASecondWaterRoutine) {
    toKitchen();
    const tb::Vec2 bowl = find("water").canvasCentre();
    const tb::Vec2 off{bowl.x - 40, bowl.y - 200};
    // The bottle's picture goes at the first touch, but the child still holds it.
    dragAlong("bottle", {bowl, off, bowl});
    ASSERT_EQ(count("contact", "bottle water"), 2);
    const int64_t first = firstContact("bottle", "water");
    const int64_t second = contact("bottle", "water");
    ASSERT_LT(first, second);
    EXPECT_TRUE(enabled("bottle", "BoxCollider2D"));
    EXPECT_FALSE(imageOn("bottle"));

    stepTo(first + 15 * kSecond);
    EXPECT_TRUE(shown("Hand"));
    // Had only one routine run, nothing would show the hint again.
    find("Hand").setActive(false);
    stepTo(second + 15 * kSecond - 1);
    EXPECT_FALSE(shown("Hand"));
    g.step();
    EXPECT_TRUE(shown("Hand"));
}

// The pack dropped straight after the bottle: the completion card comes 14 s after the pack,
// and the water's hint (15 s after the bottle) would then point at a bowl already full beside the
// fed dog, or over the card. Whatever hint hands show from the card on, none lies over the card
// and each points at something a tap there would press.
TEST_F(DogLevel, NoHintPointsAtTheFullBowlOrLiesOverTheCompletionCard) {
    toKitchen();
    ASSERT_TRUE(play("drag bottle to water\ndrag pack to feedbowl"));
    const int64_t bottle = firstContact("bottle", "water"), pack = firstContact("pack", "feedbowl");
    ASSERT_GE(bottle, 0);
    ASSERT_LT(pack - bottle, kSecond);
    stepTo(pack + 14 * kSecond);
    ASSERT_TRUE(shown("done"));
    const tb::GameObject& done = find("done");
    const tb::GameObject& card = done.findComponent<tb::Image>() ? done : find("card");
    for (int64_t f = g.frame(); f <= bottle + 22 * kSecond; ++f) {
        stepTo(f);
        if (f == bottle + 15 * kSecond) {
            EXPECT_TRUE(shown("Hand"))
                << "the water's hint is the rules' own and comes all the same";
        }
        for (const tb::GameObject* hand : hintsShown()) {
            SCOPED_TRACE(hand->path() + " " + std::to_string(f - bottle) +
                         " frames after the bottle");
            EXPECT_FALSE(tbtest::boxOf(*hand).overlaps(tbtest::boxOf(card)));
            ASSERT_NE(pointedAt(*hand), nullptr) << "the hand points at nothing to touch";
        }
    }
}

// The grooming tools show the chain's order: at each step the one that can be picked up is in
// full colour and the others rest dimmed, finished ones with their tick; the shovel is always
// ready. It is the tools' enabled state that says so, as the rows leave it.
TEST_F(DogLevel, TheToolWhoseTurnItIsLooksReadyAndTheOthersRest) {
    unlock();
    const std::vector<std::string> chain = {"tissue", "sponge", "collar", "comb"};
    const std::vector<std::string> steps = {
        tbtest::drags("tissue", "nosy", 9), tbtest::drags("sponge", "dirt", 12),
        "drag collar to tornCollar\n", "drag comb to dirtydog\n"};
    for (size_t turn = 0; turn <= chain.size(); ++turn) {
        SCOPED_TRACE(turn < chain.size() ? chain[turn] + "'s turn" : "all groomed");
        g.step();
        for (const std::string& t : chain) {
            const bool ready = enabled(t, "ApplicatorListener");
            EXPECT_EQ(ready, turn < chain.size() && t == chain[turn]) << t;
            EXPECT_EQ(alpha(t) == 255, ready) << t << " looks " << (ready ? "resting" : "ready");
        }
        EXPECT_EQ(alpha("shovel"), 255);
        if (turn < chain.size()) {
            ASSERT_TRUE(play(steps[turn]));
        }
    }
}

}  // namespace
