// The dinner table's edge cases that can hide faults: variant buttons pressed in any order, a
// place filled twice, the plate's and the glass's resting sizes, the chair step firing again,
// chairs let go at each other's spots, and a small child's play: flicks, wrong drops, taps on
// everything, a dish grabbed on its way in, home at any stage and the level opened twice.
#include <set>

#include "engine/physics/Physics.h"
#include "screens/levels/DinnerStages.h"

using tbtest::DinnerLevel;
using tbtest::dinnerStages;
using enum tbtest::DinnerStage;

namespace {

// The particle bursts alive at the scene root.
int bursts(const tbtest::Game& g) {
    int n = 0;
    for (auto& r : g.h.world().roots())
        if (r->name() == "burst_star" && !r->destroyPending()) ++n;
    return n;
}

// A run of variant presses, with the stage whose panel shows the buttons.
struct Presses {
    const char* kind;
    int stage;
    std::vector<int> presses;  // button numbers, 1..4
};

void PrintTo(const Presses& p, std::ostream* os) {
    *os << p.kind;
}

const Presses kPresses[] = {
    {"cover", kCover, {1, 3, 3, 2, 4, 3}},
    {"spoon", kSpoons, {4, 4, 1, 3, 2}},
    {"glass", kGlasses, {2, 3, 1, 4, 4}},
};

class DinnerVariants : public DinnerLevel, public ::testing::WithParamInterface<Presses> {
  protected:
    const std::vector<tb::Ref<tb::GameObject>>& set(const std::string& kind) const {
        if (kind == "cover") return level().cover;
        return kind == "spoon" ? level().spoon : level().glass;
    }
};

}  // namespace

TEST_P(DinnerVariants, ExactlyThePressedOneShowsEachPressBurstsAndOnlyTheThirdCoverCues) {
    const Presses& p = GetParam();
    ASSERT_TRUE(playUntil(p.stage));
    const int before = static_cast<int>(g.events("cue").size());
    const int praisedBefore = count("cue", "PlayGoodJobSound");
    int praised = 0;
    for (size_t n = 0; n < p.presses.size(); ++n) {
        const int b = p.presses[n];
        ASSERT_TRUE(play(std::string("tap ") + p.kind + std::to_string(b)));
        SCOPED_TRACE(std::string("press ") + std::to_string(n + 1) + ": " + p.kind +
                     std::to_string(b));
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(set(p.kind)[i]->activeSelf(), i + 1 == static_cast<size_t>(b)) << i;
        }
        EXPECT_EQ(bursts(g), static_cast<int>(n + 1));
        if (std::string(p.kind) == "cover" && b == 3) ++praised;
    }
    EXPECT_EQ(count("cue", "PlayGoodJobSound") - praisedBefore, praised);
    EXPECT_EQ(static_cast<int>(g.events("cue").size()) - before, praised);
    for (const auto& b : tb::Trace::global().events()) {
        if (b.kind == "cue" && b.detail == "PlayGoodJobSound") {
            EXPECT_EQ(g.events("click", b.frame), std::vector<std::string>{"cover3"});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DinnerVariants, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.kind); });

namespace {

// One kind of place setting, with the stage that brings its tool and the variant chosen first.
struct Setting {
    const char* kind;
    int stage;
    const char* choose;  // a variant button to press first, or ""
    int variant;         // the tool that is out then
    const char* picture;
    float rest;  // the tool's scale while nobody holds it
};

void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.kind;
}

const Setting kSettings[] = {
    {"plate", kPlates, "", 1, "art/dinner/plate.svg", 0.8010051f},
    {"spoon", kSpoons, "spoon3", 3, "art/dinner/spoon_wood.svg", 1.0f},
    {"glass", kGlasses, "glass2", 2, "art/dinner/glass_juice.svg", 0.7504258f},
};

class DinnerSetting : public DinnerLevel, public ::testing::WithParamInterface<Setting> {
  protected:
    void SetUp() override {
        DinnerLevel::SetUp();
        const Setting& s = GetParam();
        ASSERT_TRUE(playUntil(s.stage));
        if (*s.choose) {
            ASSERT_TRUE(play(std::string("tap ") + s.choose));
        }
    }
    // The tool of this kind that is out now.
    std::string outName() const { return tool(GetParam().kind, GetParam().variant); }
    tb::GameObject& out() const { return find(outName()); }
    bool collider(const tb::GameObject& o) const {
        return o.getComponent<tb::BoxCollider2D>().enabled();
    }
    static void expectScale(const tb::GameObject& o, float s) {
        const tb::Vec3 v = o.transform().localScale;
        EXPECT_FLOAT_EQ(v.x, s);
        EXPECT_FLOAT_EQ(v.y, s);
        EXPECT_FLOAT_EQ(v.z, s);
    }
};

}  // namespace

TEST_P(DinnerSetting, AFilledPlaceTakesTheToolsPictureInFullColourAndRefusesASecond) {
    const std::string kind = GetParam().kind;
    tb::GameObject& first = find(place(kind, 1));
    tb::GameObject& second = find(place(kind, 2));
    EXPECT_EQ(alpha(place(kind, 1)), 0) << "a place shows nothing until it is filled";
    EXPECT_EQ(first.getComponent<tb::Image>().sprite, "art/dinner/" + kind + "_place.svg");
    // A place tinted some other way still comes out as the plain picture.
    second.getComponent<tb::Image>().color = {200, 90, 60, 40};

    const int cues = count("cue", "PlayCollisionSound");
    ASSERT_TRUE(play("drag " + kind + " to " + place(kind, 1) + "\ndrag " + kind + " to " +
                     place(kind, 2)));
    const int64_t filled = firstContact(kind, kind);
    ASSERT_GT(filled, 0);
    EXPECT_EQ(cuesAt(filled), std::vector<std::string>{"PlayCollisionSound"});
    for (tb::GameObject* p : {&first, &second}) {
        EXPECT_EQ(p->getComponent<tb::Image>().sprite, GetParam().picture);
        EXPECT_EQ(p->getComponent<tb::Image>().color, (tb::Color{255, 255, 255, 255}));
        EXPECT_FALSE(collider(*p));
    }
    EXPECT_EQ(count("contact", kind + " " + kind), 2);

    // A second one on a filled place touches nothing there and simply goes back.
    const tb::Vec2 home = out().anchoredPosition();
    if (*GetParam().choose) {
        ASSERT_TRUE(play("tap " + kind + "1"));
    }
    ASSERT_TRUE(play("drag " + kind + " to " + place(kind, 1)));
    EXPECT_EQ(count("contact", kind + " " + kind), 2);
    EXPECT_EQ(count("cue", "PlayCollisionSound") - cues, 2);
    EXPECT_EQ(first.getComponent<tb::Image>().sprite, GetParam().picture);
    EXPECT_EQ(out().anchoredPosition(), home);
    // The places not yet laid still wait, faint and open.
    EXPECT_EQ(alpha(place(kind, 3)), 0);
    EXPECT_TRUE(collider(find(place(kind, 3))));
}

TEST_P(DinnerSetting, TheToolRestsAtItsOwnSizeAfterEveryDragAndIsFullSizeWhileHeld) {
    const Setting& s = GetParam();
    tb::GameObject& tool = out();
    const tb::Vec2 home = tool.anchoredPosition();
    expectScale(tool, s.rest);
    // Along the panel, where there is nothing to touch, then onto a place.
    ASSERT_TRUE(play(std::string("drag ") + s.kind + " by 0 -30 hold"));
    expectScale(tool, 1);
    ASSERT_TRUE(play("release"));
    expectScale(tool, s.rest);
    EXPECT_EQ(tool.anchoredPosition(), home);
    ASSERT_TRUE(play(std::string("drag ") + s.kind + " to " + s.kind));
    EXPECT_EQ(count("contact", std::string(s.kind) + " " + s.kind), 1);
    expectScale(tool, s.rest);
    EXPECT_EQ(tool.anchoredPosition(), home);
    // A flick, moved and let go in one frame, lays a place as a drag would.
    flick(outName(), place(s.kind, 2));
    EXPECT_EQ(alpha(place(s.kind, 2)), 255);
    expectScale(tool, s.rest);
    EXPECT_EQ(tool.anchoredPosition(), home);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DinnerSetting, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(DinnerLevel, TheChairStepOpensTheCoverStageAgainOnALaterChairContact) {
    ASSERT_TRUE(playUntil(kCover));
    ASSERT_TRUE(shown("CoverGrid"));
    // As if one more chair came to a free place: the seats are all taken, so it opens again.
    find("CoverGrid").setActive(false);
    find("chair2").setActive(true);
    find("tableSide2").setActive(true);
    ASSERT_TRUE(play("drag chair2 to tableSide2"));
    EXPECT_EQ(chairContacts("chair2"), 2);
    EXPECT_TRUE(shown("CoverGrid"));
}

namespace {

// Chairs let go at spots of the row, (chair, spot) in the order dropped. Each script drag goes
// straight from the wall to the spot, so it passes over other chairs' spots on its way.
struct ChairDrops {
    const char* what;
    std::vector<std::pair<int, int>> drops;
};

void PrintTo(const ChairDrops& c, std::ostream* os) {
    *os << c.what;
}

const ChairDrops kChairDrops[] = {
    {"across_the_row", {{4, 1}, {1, 4}, {3, 2}, {2, 3}}},
    {"each_at_its_neighbours", {{2, 1}, {3, 2}, {4, 3}, {1, 4}}},
    {"all_at_one_spot", {{1, 3}, {2, 3}, {4, 3}, {3, 3}}},
};

class DinnerChairs : public DinnerLevel, public ::testing::WithParamInterface<ChairDrops> {
  protected:
    static std::string spot(int i) { return "chairPlace" + std::to_string(i); }
    static std::string seat(int i) { return "seat" + std::to_string(i); }
    // Where in drawing order the object comes: later ones are drawn over earlier ones.
    int drawOrder(const std::string& name) const {
        int n = 0, at = -1;
        tbtest::walk(find("level3"), [&](const tb::GameObject& o) {
            if (&o == &find(name)) at = n;
            ++n;
        });
        return at;
    }
};

}  // namespace

TEST_P(DinnerChairs, EveryChairIsSeatedAtItsOwnSpotWhereverInTheRowItIsLetGo) {
    ASSERT_TRUE(playUntil(kChairs));
    std::set<int> seated;
    for (const auto& [c, to] : GetParam().drops) {
        const std::string chair = "chair" + std::to_string(c);
        ASSERT_TRUE(play("drag " + chair + " to " + spot(to)));
        SCOPED_TRACE(chair + " let go at " + spot(to));
        seated.insert(c);
        EXPECT_FALSE(shown(chair));
        EXPECT_EQ(chairContacts(chair), 1);
        EXPECT_EQ(tablePlacesShown(), 4 - static_cast<int>(seated.size()));
        EXPECT_EQ(shown("CoverGrid"), seated.size() == 4);
        for (int p = 1; p <= 4; ++p) {
            // A seat comes only at the spot below a chair pushed in; the others show their ghost.
            EXPECT_EQ(shown(seat(p)), seated.count(p) == 1) << seat(p);
            if (shown(seat(p))) continue;
            // Every place still there takes a chair let go on any free ghost.
            for (const tb::GameObject* place : tablePlaces())
                if (place->activeInHierarchy()) {
                    EXPECT_TRUE(tbtest::boxOf(*place, true).overlaps(tbtest::boxOf(find(spot(p)))))
                        << place->name() << " does not reach " << spot(p);
                }
        }
    }
    // Each seat covers its own ghost: drawn over it, on the same box.
    for (int p = 1; p <= 4; ++p) {
        EXPECT_GT(drawOrder(seat(p)), drawOrder(spot(p))) << p;
        const tbtest::CanvasBox over = tbtest::boxOf(find(seat(p)));
        const tbtest::CanvasBox ghost = tbtest::boxOf(find(spot(p)));
        EXPECT_TRUE(over.within(ghost) && ghost.within(over)) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, DinnerChairs, ::testing::ValuesIn(kChairDrops),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DinnerLevel, FlickedChairsAndDishesLandAsADragWould) {
    ASSERT_TRUE(playUntil(kChairs));
    flick("chair1", "chairPlace1");
    EXPECT_TRUE(shown("seat1"));
    EXPECT_FALSE(shown("chair1"));
    ASSERT_TRUE(
        play("drag tag:chair to tag:table\ndrag tag:chair to tag:table\n"
             "drag tag:chair to tag:table\n" +
             dinnerStages()[kCover]));
    flick("candle", "candleMark");
    EXPECT_TRUE(shown("candleOnTable"));
    EXPECT_TRUE(shown("champagneStep"));
}

TEST_F(DinnerLevel, LockedTapsDropsOnNothingAndToolsOverEachOtherChangeNothing) {
    // The veil takes every touch until it lifts.
    ASSERT_TRUE(play("wait 2\ndrag chair1 to chairPlace1\ntap diningTable\ntap chair2"));
    EXPECT_EQ(chairContacts("chair1"), 0);
    EXPECT_TRUE(shown("chair1"));
    ASSERT_TRUE(play("wait 2"));
    ASSERT_FALSE(shown("Lock"));
    const tb::Vec2 home = find("chair1").anchoredPosition();
    // Along the wall over the other chairs, and back: chairs touch each other, nothing happens.
    ASSERT_TRUE(play("drag chair1 by 540 0\ndrag chair1 to chair4"));
    EXPECT_GT(contact("chair1", "chair2"), 0);
    EXPECT_EQ(find("chair1").anchoredPosition(), home);
    for (const char* o : {"chair1", "chair2", "chair3", "chair4"}) {
        EXPECT_TRUE(shown(o)) << o;
    }
    for (const char* o : {"seat1", "seat2", "seat3", "seat4", "CoverGrid"}) {
        EXPECT_FALSE(shown(o)) << o;
    }
    // Taps on the table, the outlines and the room do nothing.
    const size_t clicks = g.events("click").size();
    ASSERT_TRUE(play("tap diningTable\ntap chairPlace3\ntap background\ntap characters/0"));
    EXPECT_EQ(g.events("click").size(), clicks);
    EXPECT_FALSE(shown("seat3"));
    ASSERT_TRUE(play(dinnerStages()[kChairs] + dinnerStages()[kCover]));
    // A dish dropped short of its mark goes back to the counter, ready again.
    const tb::Vec2 counter = find("candle").anchoredPosition();
    ASSERT_TRUE(play("drag candle by -300 250"));
    EXPECT_EQ(contact("candle", "candleMark"), -1);
    EXPECT_EQ(find("candle").anchoredPosition(), counter);
    EXPECT_TRUE(draggable("candle"));
    ASSERT_TRUE(play("drag candle to candleMark"));
    EXPECT_TRUE(shown("candleOnTable"));
}

TEST_F(DinnerLevel, TheCandleGrabbedOnItsWayInComesBackToTheCounter) {
    ASSERT_TRUE(playUntil(kCover));
    ASSERT_TRUE(play("tap coverdoneButton"));
    const int64_t pressed = click("coverdoneButton");
    stepTo(pressed + 14);
    tb::GameObject& picture = find("candle/0");
    const tb::Vec2 grip = picture.canvasCentre();
    ASSERT_LT(grip.x, tb::kCanvasWidth) << "the picture is not on the screen yet";
    const tb::Vec2 counter = find("candle").anchoredPosition();
    // Off along the top, away from its mark, and let go.
    dragAlong("candle/0", {{grip.x - 500, grip.y + 100}});
    EXPECT_EQ(find("candle").anchoredPosition(), counter);
    g.step(60);
    EXPECT_NEAR(picture.transform().localPosition.x, 0, 1e-3);
    const tb::Vec2 at = picture.canvasCentre();
    EXPECT_LT(at.x + 50, tb::kCanvasWidth);
    EXPECT_GT(at.y - 75, 0);
    ASSERT_TRUE(play("drag candle to candleMark"));
    EXPECT_TRUE(shown("candleOnTable"));
}

namespace {

// Where a child may go home: after the stage's script and, for some, a last step of its own.
struct Leave {
    const char* what;
    int stage;
    const char* then;
};

void PrintTo(const Leave& l, std::ostream* os) {
    *os << l.what;
}

const Leave kLeaves[] = {
    {"at_once", kOpening, ""},
    {"among_the_chairs", kChairs, "drag tag:chair to tag:table\n"},
    {"candle_on_its_way", kCover, "tap coverdoneButton\n"},
    {"plates_half_laid", kPlates, "drag plate to plate\n"},
    {"panel_still_to_come", kGlasses, "tap glassdoneButton\n"},
};

class DinnerHome : public DinnerLevel, public ::testing::WithParamInterface<Leave> {};

}  // namespace

TEST_P(DinnerHome, MarksTheLevelAndNothingOfItRunsAfterwards) {
    const Leave& l = GetParam();
    ASSERT_TRUE(playUntil(l.stage));
    ASSERT_TRUE(play(std::string(l.then) + "tap homeButton"));
    const int64_t left = click("homeButton");
    ASSERT_GT(left, 0);
    ASSERT_TRUE(play("expect screen SELECTION\nexpect pref dinnerTime 1\nwait 5"));
    // The level's interstitial; the selection screen asks for its own as it starts.
    const auto ads = g.events("ad", left);
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads.front(), "chain");
    for (const std::string& e : g.eventsFrom(left + 1)) {
        EXPECT_NE(e.rfind("cue ", 0), 0u) << e;
        EXPECT_NE(e.rfind("contact ", 0), 0u) << e;
    }
    EXPECT_EQ(g.h.world().findByName("level3"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stages, DinnerHome, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DinnerLevel, OpenedAgainTheTableIsBareAndCanBeLaidAgain) {
    ASSERT_TRUE(playUntil(kSpoons));
    ASSERT_TRUE(play("tap homeButton\nwait 0.5\ntap dinnerTime\nwait 2.1\nexpect screen LEVEL3"));
    EXPECT_TRUE(shown("Lock"));
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(shown("chair" + n));
        EXPECT_FALSE(shown("seat" + n));
        EXPECT_EQ(alpha(place("plate", i)), 0);
        EXPECT_EQ(find(place("plate", i)).getComponent<tb::Image>().sprite,
                  "art/dinner/plate_place.svg");
    }
    for (const char* o :
         {"CoverGrid", "candleMark", "PlatesGrid", "cover3Cloth", "candleOnTable"}) {
        EXPECT_FALSE(shown(o)) << o;
    }
    std::string all;
    for (const std::string& s : dinnerStages()) all += s;
    ASSERT_TRUE(play(all + "wait 2.1\nexpect active done"));
}

TEST_F(DinnerLevel, TheGlassesDoneButtonFinishesHoweverLittleWasLaid) {
    ASSERT_TRUE(playUntil(kPlates));
    ASSERT_TRUE(play("tap platedoneButton\ntap spoondoneButton\ntap glassdoneButton\nwait 2"));
    EXPECT_TRUE(shown("done"));
    EXPECT_EQ(count("cue", "PlaydoneSound"), 1);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(alpha(place("glass", i)), 0);
}
