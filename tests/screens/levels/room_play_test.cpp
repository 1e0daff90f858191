// The playroom played headless through real drags from the opening to the completion panel, with
// the timeline its rules promise read frame by frame: the lock, the litter and the bag step on
// the last piece, the bag's routine after the bin, the towels, the dust fading stroke by stroke
// and the panel after it.
#include <array>

#include "levels/RoomCleaning.h"
#include "screens/levels/RoomStages.h"

using namespace kit;
using namespace levels;

using tbtest::RoomLevel;
using tbtest::roomStages;
using enum tbtest::RoomStage;

TEST_F(RoomLevel, TheRulesNamesAloneTidyTheRoomAndThePanelComesTwoSecondsAfterTheNinthStroke) {
    stepTo(start + 239);
    EXPECT_TRUE(shown("Lock"));
    g.step();
    EXPECT_FALSE(shown("Lock"));
    ASSERT_TRUE(g.play(tbtest::repeated("drag dirt to openbag\n", 8) +
                       "drag closebag to dustbin\n"
                       "wait 3\n"
                       "drag cleaningtowel to bucket\n"
                       "drag towel to cleaner\n" +
                       tbtest::repeated("drag cleanercloth to dust\n", 9) +
                       "expect inactive dust\nexpect cue PlaydoneSound\nexpect inactive done"));
    const int64_t ninth = contact("cleanercloth", "dust");
    ASSERT_GT(ninth, 0);
    EXPECT_EQ(count("contact", "cleanercloth dust"), 9);
    EXPECT_EQ(count("cue", "PlayTrashSound"), 8);
    stepTo(ninth + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(g.play("expect active done\nexpect screen LEVEL5"));
}

TEST_F(RoomLevel, EachPieceShowsItsOwnPictureInTheBagAndTheEighthClosesIt) {
    ASSERT_TRUE(playUntil(kLitter));
    const auto& pieces = find("openbag");
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("piece " + std::to_string(n));
        ApplicatorListener& next = litterLeft().front()->getComponent<ApplicatorListener>();
        const tb::GameObject* own = next.obj.get();
        ASSERT_NE(own, nullptr);
        EXPECT_FALSE(own->activeSelf());
        ASSERT_TRUE(g.play("drag dirt to openbag"));
        const int64_t in = contact("dirt", "openbag");
        EXPECT_EQ(cuesAt(in), std::vector<std::string>{"PlayTrashSound"});
        EXPECT_FALSE(next.gameObject().activeSelf());
        EXPECT_TRUE(own->activeSelf());
        // The bag closes on the eighth piece, not before.
        EXPECT_EQ(pieces.activeSelf(), n < 8);
        EXPECT_EQ(shown("closebag"), n == 8);
        EXPECT_EQ(shown("tidyRoom"), n == 8);
    }
}

TEST_F(RoomLevel, TheBagsRoutineShutsTheBinAtOneSecondWakesTheRoomAtTwoAndBringsTheTowelAtThree) {
    ASSERT_TRUE(playUntil(kBag));
    EXPECT_TRUE(shown("binLid"));
    // Held over the bin, so that its first step shows apart from the release's.
    ASSERT_TRUE(g.play("drag closebag to dustbin hold"));
    const int64_t in = contact("closebag", "dustbin");
    ASSERT_GT(in, 0);
    EXPECT_TRUE(shown("binBag"));
    EXPECT_TRUE(shown("binOpen"));
    EXPECT_FALSE(shown("binLid"));
    EXPECT_FALSE(imageOn("closebag"));
    EXPECT_TRUE(shown("closebag")) << "trash runs on the bag";

    stepTo(in + 59);
    EXPECT_TRUE(shown("binOpen"));
    g.step();
    EXPECT_FALSE(shown("binOpen"));
    EXPECT_TRUE(shown("binLid"));
    ASSERT_TRUE(g.play("release"));

    stepTo(in + 119);
    EXPECT_FALSE(enabled("tidyRoom", "Animator"));
    g.step();
    EXPECT_TRUE(enabled("tidyRoom", "Animator"));
    EXPECT_FALSE(shown("cleaningtowel"));
    stepTo(in + 179);
    EXPECT_FALSE(shown("cleaningtowel"));
    g.step();
    EXPECT_TRUE(shown("cleaningtowel"));
    EXPECT_TRUE(shown("towelHint"));
}

TEST_F(RoomLevel, TheTowelGetsWetInTheBucketAndPutsTheClothOnTheCleaner) {
    ASSERT_TRUE(playUntil(kBucket));
    ASSERT_TRUE(g.play(roomStages()[kBucket]));
    EXPECT_FALSE(shown("cleaningtowel"));
    EXPECT_FALSE(shown("towelHint"));
    EXPECT_TRUE(shown("towel"));
    EXPECT_TRUE(shown("cleanerHint"));
    EXPECT_FALSE(shown("cleanercloth"));

    ASSERT_TRUE(g.play("drag towel to cleaner"));
    EXPECT_FALSE(shown("towel"));
    EXPECT_FALSE(shown("cleanerHint"));
    EXPECT_FALSE(imageOn("cleaner"));
    EXPECT_TRUE(shown("cleaner")) << "the cloth it holds must stay in play";
    EXPECT_TRUE(shown("cleanercloth"));
    EXPECT_TRUE(enabled("dustHint", "Animator"));
}

namespace {

// The dust after each stroke of the cloth: every second stroke fades it, the ninth takes it.
struct Stroke {
    int n;
    int alpha;
    bool dustShown;
};

constexpr std::array<Stroke, 9> kStrokes = {{{1, 255, true},
                                             {2, 150, true},
                                             {3, 150, true},
                                             {4, 100, true},
                                             {5, 100, true},
                                             {6, 50, true},
                                             {7, 50, true},
                                             {8, 0, true},
                                             {9, 0, false}}};

}  // namespace

TEST_F(RoomLevel, EveryOtherStrokeFadesTheDustAndTheNinthTakesItAway) {
    ASSERT_TRUE(playUntil(kWipe));
    ASSERT_EQ(alpha("dust"), 255);
    for (const Stroke& s : kStrokes) {
        SCOPED_TRACE("stroke " + std::to_string(s.n));
        ASSERT_TRUE(g.play("drag cleanercloth to dust"));
        EXPECT_EQ(count("contact", "cleanercloth dust"), s.n);
        EXPECT_EQ(tool("cleanercloth").counter, s.n);
        EXPECT_EQ(alpha("dust"), s.alpha);
        EXPECT_EQ(shown("dust"), s.dustShown);
        EXPECT_EQ(enabled("cleanercloth", "Animator"), !s.dustShown);
        EXPECT_EQ(burstShown("burst_star"), !s.dustShown);
        EXPECT_EQ(count("cue", "PlaydoneSound"), s.dustShown ? 0 : 1);
        EXPECT_FALSE(shown("done"));
    }
    // The last stroke did all of it in its own frame.
    const int64_t ninth = contact("cleanercloth", "dust");
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), ninth);
}

TEST_F(RoomLevel, ThePanelComesTwoSecondsAfterTheDustGoesAndStays) {
    ASSERT_TRUE(playUntil(kRoomStages));
    const int64_t gone = contact("cleanercloth", "dust");
    stepTo(gone + 119);
    EXPECT_FALSE(shown("done"));
    g.step();
    EXPECT_TRUE(shown("done"));
    // A completion routine started in every frame since; none hides the panel again.
    stepTo(gone + 600);
    EXPECT_TRUE(shown("done"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 1);
}
