// The bathroom's counted rows, contact by contact: what the sponge, the wiper, the germ spray and
// the brush do on each touch, the steps on 6, 12 and 5, what later touches repeat, and the spray's
// drag-end row.
#include "screens/levels/ToiletStages.h"

using tbtest::repeated;
using tbtest::ToiletLevel;
using enum tbtest::toilet::Stage;

namespace {

// The alpha a counted row leaves on its picture after each contact, first contact first.
struct Fading {
    const char* tool;
    const char* target;
    int stage;  // the stage at which the tool is ready
    const char* cue;
    std::vector<int> alpha;
    const char* also;  // a second picture the row fades with the target, or nullptr
    const char* step;  // the picture the row's step shows or hides...
    int stepOn;        // ...from this contact on
    bool shows;        // shown from then (else hidden from then)
};

void PrintTo(const Fading& f, std::ostream* os) {
    *os << f.tool;
}

const Fading kFadings[] = {
    {"spongebob",
     "foam",
     kSponge,
     "PlayRubbingSound",
     {20, 40, 40, 70, 70, 90, 90, 150, 150, 200, 200, 255},
     nullptr,
     "cleanerLiquid",
     6,
     false},
    {"wiper",
     "floordirt",
     kWiper,
     "PlayRubbingSound",
     {255, 200, 200, 150, 150, 100, 100, 50, 50, 20, 20, 0},
     "foam",
     "floorShine",
     12,
     true},
    {"toiletCleaner",
     "commodedirt",
     kBrush,
     "PlayRubbingSound",
     {255, 200, 200, 150, 150, 100, 100, 50, 50, 20, 20, 0},
     nullptr,
     "bowlShine",
     12,
     true},
};

class ToiletCountedRow : public ToiletLevel, public ::testing::WithParamInterface<Fading> {};

}  // namespace

TEST_P(ToiletCountedRow, EachContactCuesOnceAndEverySecondOneChangesTheAlpha) {
    const Fading& f = GetParam();
    ASSERT_TRUE(playUntil(f.stage));
    for (size_t i = 0; i < f.alpha.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        SCOPED_TRACE("contact " + std::to_string(n));
        const int64_t at = stroke(f.tool, f.target);
        ASSERT_GE(at, 0);
        EXPECT_EQ(cuesAt(at), std::vector<std::string>{f.cue});
        EXPECT_EQ(tool(f.tool).counter, n);
        EXPECT_EQ(alpha(f.target), f.alpha[i]);
        if (f.also) {
            EXPECT_EQ(alpha(f.also), f.alpha[i]);
        }
        EXPECT_EQ(shown(f.step), (n >= f.stepOn) == f.shows);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToiletCountedRow, ::testing::ValuesIn(kFadings),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(ToiletLevel, SpongeRubsAfterTheTwelfthOnlyPlayTheCue) {
    ASSERT_TRUE(playUntil(kSponge));
    ASSERT_TRUE(g.play(repeated("drag spongebob to foam", 12)));
    const int64_t twelfth = contact("spongebob", "foam");
    // Undone by hand, so a step that ran again would show.
    find("cleanerLiquid").setActive(true);
    const size_t running = routines();
    for (int n = 13; n <= 15; ++n) {
        SCOPED_TRACE("contact " + std::to_string(n));
        const int64_t at = stroke("spongebob", "foam");
        ASSERT_GE(at, 0);
        ASSERT_LT(at, twelfth + 120) << "the sponge should still be there";
        EXPECT_EQ(cuesAt(at), std::vector<std::string>{"PlayRubbingSound"});
        EXPECT_EQ(tool("spongebob").counter, n);
        EXPECT_EQ(alpha("foam"), 255);
        EXPECT_TRUE(shown("cleanerLiquid"));
        EXPECT_EQ(routines(), running) << "a later rub started another hand-over";
    }
    stepTo(twelfth + 120);
    EXPECT_TRUE(shown("wiper"));
    EXPECT_FALSE(shown("spongebob"));
}

namespace {

// A tool whose row repeats its last step from the twelfth contact on.
struct Repeating {
    const char* tool;
    const char* target;
    int stage;
    const char* sparkle;  // shown by the last step
    const char* leaves;   // hidden 3 s after the twelfth contact
};

void PrintTo(const Repeating& r, std::ostream* os) {
    *os << r.tool;
}

class ToiletRepeatedLastStep : public ToiletLevel,
                               public ::testing::WithParamInterface<Repeating> {};

}  // namespace

TEST_P(ToiletRepeatedLastStep, LaterContactsRepeatTheLastStepAndStartAnotherHandOver) {
    const Repeating& r = GetParam();
    ASSERT_TRUE(playUntil(r.stage));
    ASSERT_TRUE(g.play(repeated(std::string("drag ") + r.tool + " to " + r.target, 12)));
    const int64_t twelfth = contact(r.tool, r.target);
    for (int n = 13; n <= 15; ++n) {
        SCOPED_TRACE("contact " + std::to_string(n));
        // Undone by hand, so the repeat shows.
        find(r.sparkle).setActive(false);
        find(r.target).getComponent<tb::Image>().color.a = 99;
        const size_t running = routines();
        const int64_t at = stroke(r.tool, r.target);
        ASSERT_GE(at, 0);
        ASSERT_LT(at, twelfth + 180);
        EXPECT_EQ(cuesAt(at), std::vector<std::string>{"PlayRubbingSound"});
        EXPECT_EQ(alpha(r.target), 0);
        EXPECT_TRUE(shown(r.sparkle));
        EXPECT_EQ(routines(), running + 1);
    }
    // The first hand-over ends the others: the tool goes with it.
    stepTo(twelfth + 179);
    EXPECT_TRUE(shown(r.leaves));
    g.step();
    EXPECT_FALSE(shown(r.leaves));
}

INSTANTIATE_TEST_SUITE_P(WiperAndBrush, ToiletRepeatedLastStep,
                         ::testing::Values(Repeating{"wiper", "floordirt", kWiper, "floorShine",
                                                     "floorScene"},
                                           Repeating{"toiletCleaner", "commodedirt", kBrush,
                                                     "bowlShine", "toiletCleaner"}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(ToiletLevel, EverySprayActsTheSameAndOnlyTheFifthBringsTheBrush) {
    ASSERT_TRUE(playUntil(kGerms));
    ASSERT_FALSE(enabled("germs", "Animator"));
    int64_t fifth = -1;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("spray " + std::to_string(n));
        const size_t running = routines();
        ASSERT_TRUE(g.play("drag handle to germs hold"));
        const int64_t at = contact("handle", "germs");
        ASSERT_GE(at, 0);
        EXPECT_EQ(cuesAt(at), std::vector<std::string>{"PlayShowerSound"});
        EXPECT_TRUE(shown("spraying"));
        EXPECT_FALSE(imageOn("handle"));
        EXPECT_TRUE(enabled("germs", "Animator"));
        EXPECT_EQ(tool("handle").counter, n);
        EXPECT_EQ(routines(), running + (n == 5 ? 1 : 0));
        if (n == 5) fifth = at;
        ASSERT_TRUE(g.play("release"));
        // Between sprays the bottle is itself again.
        EXPECT_TRUE(imageOn("handle"));
        EXPECT_FALSE(shown("spraying"));
    }
    ASSERT_LT(g.frame(), fifth + 120);
    EXPECT_FALSE(shown("toiletCleaner"));
    stepTo(fifth + 120);
    EXPECT_TRUE(shown("toiletCleaner"));
    EXPECT_FALSE(shown("handle"));
}

TEST_F(ToiletLevel, ASprayDragThatTouchesNothingStillShowsTheBottleAgain) {
    ASSERT_TRUE(playUntil(kGerms));
    ASSERT_TRUE(g.play("drag handle by -60 120 hold"));
    // Mid-drag, as a spray would have left it.
    find("handle").getComponent<tb::Image>().setEnabled(false);
    find("spraying").setActive(true);
    ASSERT_TRUE(g.play("release"));
    EXPECT_EQ(contact("handle", "germs"), -1);
    EXPECT_TRUE(imageOn("handle"));
    EXPECT_FALSE(shown("spraying"));
    EXPECT_EQ(tool("handle").counter, 0);
}

TEST_F(ToiletLevel, TheFlushPressedTwicePlaysTheDoneCueTwice) {
    ASSERT_TRUE(playUntil(kFlush));
    ASSERT_TRUE(g.play("tap handle\nwait 1\ntap handle"));
    std::vector<int64_t> presses;
    for (const auto& e : tb::Trace::global().events())
        if (e.kind == "click" && e.detail == "handle") presses.push_back(e.frame);
    ASSERT_EQ(presses.size(), 2u);
    stepTo(presses[0] + 480);
    EXPECT_TRUE(shown("done"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 1);
    stepTo(presses[1] + 420);
    EXPECT_EQ(count("cue", "PlaydoneSound"), 2);
    EXPECT_EQ(g.lastFrame("cue", "PlaydoneSound"), presses[1] + 420);
    stepTo(presses[1] + 480);
    EXPECT_TRUE(shown("done"));
    // The button plays its clip once: pressed again while it plays, it does not start over.
    EXPECT_EQ(clipPlays("sound/toilet_flush.ogg"), 1);
}
