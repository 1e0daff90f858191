// The dog level played the way a small child plays it: quick flicks, tools that are not yet
// their turn, tools dragged over each other and off the edge, taps on everything, the home
// button at any moment, the level opened twice, and both bowls filled at once.
#include "screens/levels/DogStages.h"

using tbtest::DogLevel;

namespace {

// Frames in one second, for turning the level's delays into frame numbers: 14 * kSecond is 840.
constexpr int64_t kSecond = 60;

TEST_F(DogLevel, QuickFlicksLandLikeDrags) {
    unlock();
    for (int i = 0; i < 9; ++i) flick("tissue", "nosy");
    EXPECT_EQ(tool("tissue").counter, 9);
    EXPECT_EQ(alpha("nosy"), 0);
    // The ninth wipe finishes the tissue, but the sponge's turn comes only when that drag ends, so
    // this proves that a flick ends its drag properly.
    EXPECT_TRUE(draggable("sponge")) << "a flick's release did not hand the drag on";
    flick("sponge", "dirt");
    EXPECT_EQ(tool("sponge").counter, 1);

    // The bowls are reached only once all five germs are gone, and the wait covers the two seconds
    // or so before they appear.
    ASSERT_TRUE(play(tbtest::germTaps("12345") + "wait 2.1"));
    flick("pack", "feedbowl");
    // The panel is timed from the first touch of the bowl, in case the flick brushes it more than
    // once.
    const int64_t p = firstContact("pack", "feedbowl");
    ASSERT_GE(p, 0);
    stepTo(p + 14 * kSecond);
    EXPECT_TRUE(shown("done"));
}

TEST_F(DogLevel, AToolWhoseTurnHasNotComeStaysInItsSlot) {
    unlock();
    for (const char* name : {"sponge", "collar", "comb"}) {
        SCOPED_TRACE(name);
        const tb::Vec2 home = find(name).anchoredPosition();
        // Read while the finger is still down. After the release a tool goes back to its slot
        // anyway, so a check made then could not tell a locked tool from one that had moved.
        ASSERT_TRUE(play(std::string("drag ") + name + " to dirtydog hold"));
        EXPECT_EQ(find(name).anchoredPosition(), home);
        ASSERT_TRUE(play("release"));
        EXPECT_EQ(count("contact", std::string(name) + " dirtydog"), 0);
    }
    EXPECT_FALSE(shown("cleanDog"));
    EXPECT_TRUE(shown("tornCollar"));
}

TEST_F(DogLevel, ToolsDraggedOverEachOtherAndOffTheEdgeChangeNothingAndComeBack) {
    unlock();
    // The tissue round every slot of the board, then the shovel off the right edge.
    std::vector<tb::Vec2> path;
    for (const char* name : {"sponge", "comb", "collar", "shovel", "tissue"})
        path.push_back(find(name).canvasCentre());
    const tb::Vec2 tissueHome = find("tissue").anchoredPosition();
    // The path crosses the slots of the other tools and ends on the tissue's own, so it passes
    // over everything on the board without reaching a target.
    dragAlong("tissue", path);
    EXPECT_EQ(find("tissue").anchoredPosition(), tissueHome);
    const tb::Vec2 shovelHome = find("shovel").anchoredPosition();
    ASSERT_TRUE(play("drag shovel by 400 -300"));
    EXPECT_EQ(find("shovel").anchoredPosition(), shovelHome);

    for (const char* name : {"tissue", "sponge", "collar", "comb", "shovel"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tool(name).counter, 0);
        EXPECT_EQ(tool(name).shovelCount, 0);
        EXPECT_FALSE(find(std::string(name) + "/0").activeSelf());
    }
    EXPECT_TRUE(draggable("tissue"));
    EXPECT_FALSE(draggable("sponge"));
    EXPECT_TRUE(g.events("cue", g.frame()).empty());
}

TEST_F(DogLevel, TapsOnEverythingButTheGermsDoNothing) {
    unlock();
    for (const char* name : {"background", "dirtydog", "nosy", "dirt", "tornCollar", "pou", "bin",
                             "toolGrid", "tissue", "sponge", "collar", "comb", "shovel"})
        ASSERT_TRUE(play(std::string("tap ") + name)) << name;
    // rfind with position 0 returns 0 only when the text begins with "click ", so this demands
    // that no event since the start is a click.
    for (const std::string& e : g.eventsFrom(start)) EXPECT_NE(e.rfind("click ", 0), 0u) << e;
    EXPECT_EQ(count("contact", "shovel pou"), 0);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(shown("germ" + std::to_string(i)));
    EXPECT_EQ(alpha("nosy"), 255);
    // Longer than the wait that follows the fifth germ elsewhere, so a kitchen opened by these
    // taps would be showing by now.
    ASSERT_TRUE(play("wait 5"));
    EXPECT_FALSE(shown("feedingScene"));
}

// The home button at any moment of the level leaves it, marks it and asks for the chain's
// advertisement, and nothing of the level plays on afterwards.
struct Moment {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string script;
};

// GoogleTest finds this through the namespace of Moment and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}

class HomeAtAnyMoment : public DogLevel, public ::testing::WithParamInterface<Moment> {};

TEST_P(HomeAtAnyMoment, LeavesMarksTheLevelAndStopsItsRoutines) {
    ASSERT_TRUE(play(GetParam().script));
    ASSERT_TRUE(play("tap homeButton\nexpect screen SELECTION\nexpect pref dogFeeding 1"));
    EXPECT_EQ(count("ad", "chain"), 1);
    const int64_t left = g.frame();
    // Outlasts the longest delays in the level, 14 seconds for the food and 15 for the water's
    // hint, so a routine that survived the exit would have had time to sound.
    ASSERT_TRUE(play("wait 16"));
    for (const std::string& e : g.eventsFrom(left + 1)) EXPECT_NE(e.rfind("cue ", 0), 0u) << e;
    EXPECT_EQ(g.h.world().findByName("level6"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HomeAtAnyMoment,
    ::testing::Values(Moment{"opening", "wait 0.5"},
                      Moment{"grooming", "wait 4\n" + tbtest::drags("tissue", "nosy", 5)},
                      Moment{"germs", "wait 4\n" + tbtest::germTaps("135")},
                      Moment{"lastGerm", "wait 4\n" + tbtest::germTaps("12345") + "wait 1"},
                      Moment{"pouring", "wait 4\n" + tbtest::germTaps("12345") +
                                            "wait 2.1\ndrag bottle to water\nwait 1"},
                      Moment{"eating", "wait 4\n" + tbtest::germTaps("12345") +
                                           "wait 2.1\ndrag pack to feedbowl\nwait 5"},
                      Moment{"done", "wait 4\n" + tbtest::germTaps("12345") +
                                         "wait 2.1\ndrag pack to feedbowl\nwait 14.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first visit is left three seconds into the meal, with its food routine unfinished. The
// second must run the full 14 seconds from its own contact and reach its own panel.
TEST_F(DogLevel, OpenedASecondTimeTheFoodReachesTheNewScreensPanel) {
    toKitchen();
    ASSERT_TRUE(play("drag pack to feedbowl\nwait 3\ntap homeButton\nwait 0.1"));
    ASSERT_TRUE(g.toLevel("dogFeeding"));
    ASSERT_TRUE(play("expect screen LEVEL6\nexpect inactive done\nwait 4\n" +
                     tbtest::germTaps("54321") + "wait 2.1\ndrag pack to feedbowl"));
    const int64_t p = contact("pack", "feedbowl");
    stepTo(p + 14 * kSecond);
    EXPECT_TRUE(shown("done"));
    // The shared instance must have moved on to the level now open.
    EXPECT_EQ(&dogCleaning::instance(), &level());
}

// With the water and the food poured close together, the three pictures of the dog take turns:
// one of them shows at every moment, and the sitting dog, when shown, is drawn over the others.
TEST_F(DogLevel, BothBowlsAtOnceStillShowOneDog) {
    toKitchen();
    const char* poses[] = {"dogDrinking", "dogEating", "dogSitting"};
    const tb::GameObject& sitting = find("dogSitting");
    // Same parent, place and size, so swapping one picture for another does not make the dog jump,
    // and their order among the siblings decides which one covers the rest.
    for (const char* name : poses) {
        const tb::GameObject& pose = find(name);
        EXPECT_EQ(pose.parent(), sitting.parent());
        EXPECT_EQ(pose.anchoredPosition(), sitting.anchoredPosition()) << name;
        EXPECT_EQ(pose.transform().size, sitting.transform().size) << name;
    }
    const auto& siblings = sitting.parent()->children();
    auto index = [&](const char* name) {
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i]->name() == name) return i;
        return siblings.size();
    };
    EXPECT_LT(index("dogDrinking"), index("dogEating"));
    EXPECT_LT(index("dogEating"), index("dogSitting"));

    // The food comes three seconds after the water, while the water's routine is still running, so
    // the two overlap.
    ASSERT_TRUE(play("drag bottle to water\nwait 3\ndrag pack to feedbowl"));
    const int64_t end = contact("pack", "feedbowl") + 14 * kSecond;
    int both = 0;
    while (g.frame() < end) {
        g.step();
        const bool drinking = shown("dogDrinking"), eating = shown("dogEating");
        EXPECT_TRUE(drinking || eating || shown("dogSitting")) << "no dog at frame " << g.frame();
        // Counts the frames on which both pictures are active at once.
        both += drinking && eating;
    }
    EXPECT_GT(both, 0) << "the routines never overlapped, so this proved nothing";
    EXPECT_TRUE(shown("done"));
}

}  // namespace
