// The draggable tool, driven by real pointer events: grab, follow, return, the ordered contact
// dispatch with its failure rule, the drag rows, the per-tool counters and Wait2.
#include <sstream>

#include "engine/input/InputSystem.h"
#include "engine/script/ScriptRunner.h"
#include "support/Harness.h"
#include "toolkit/AlphabetDraging.h"
#include "toolkit/ApplicatorListener.h"
#include "toolkit/RowEffects.h"

using namespace kit;

using tb::Vec2;
using tb::Vec3;
using tbtest::Harness;

namespace {

std::vector<std::string>& rowLog() {
    static std::vector<std::string> l;
    return l;
}

// A step that only records that its row ran.
Effect note(std::string what) {
    return [what](ApplicatorListener&, tb::GameObject&) { rowLog().push_back(what); };
}

// Fixture rows, in groups numbered well past the game's own.
ToolGroup fixtureGroup() {
    ToolGroup g;
    g.number = 901;
    g.contact = {
        row(name("fxTool"), name("fxBowl"),
            {count(&ApplicatorListener::counter), show(field::obj)}),
        row(name("fxTool"), name("fxBowl"), {show(field::obj1)},
            [](ApplicatorListener& self, tb::GameObject&) { return self.counter == 2; }),
        row(name("fxBreaker"), tag("bowlTag"), {note("r1")}),
        row(name("fxBreaker"), name("fxBowl"), {show(field::obj3)}),  // obj3 is empty
        row(name("fxBreaker"), name("fxBowl"), {note("r3")}),
        row(name("fxBowl"), name("fxBreaker"), {note("bowl")}),
        row(name("fxStopper"), name("fxBowl"), {ownTool(false)}),
        // Two tools meet: the one in the hand puts the other away.
        row(name("fxHider"), name("fxBowl"), {note("hider"), hideTarget()}),
        row(name("fxBowl"), name("fxHider"), {note("bowl saw hider")}),
    };
    g.dragBegin = {dragRow("fxTool", {note("begin")})};
    g.dragEnd = {dragRow("fxTool", {note("end901")}),
                 dragRow("fxTool", {note("never")},
                         [](ApplicatorListener&, tb::GameObject&) { return false; })};
    return g;
}

ToolGroup laterGroup() {
    ToolGroup g;
    g.number = 902;
    g.contact = {row(name("fxBreaker"), name("fxBowl"), {note("g902")})};
    g.dragEnd = {dragRow("fxTool", {note("end902")})};
    return g;
}

const char* kScreen = R"({
  "name": "screen", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "fxBowl", "tag": "bowlTag", "pos": [300, 0], "size": [140, 140],
     "components": [{"type": "Image", "sprite": "art/common/star.svg"}, {"type": "BoxCollider2D"},
                    {"type": "ApplicatorListener", "enabled": false}]},
    {"name": "fxTool", "pos": [-300, 0], "size": [100, 100], "scale": 0.5,
     "components": [{"type": "Image", "sprite": "art/common/star.svg"}, {"type": "BoxCollider2D"},
                    {"type": "ApplicatorListener", "obj": "#prize", "obj1": "#second", "obj2": "#third"}]},
    {"name": "fxBreaker", "pos": [-300, 250], "size": [100, 100],
     "components": [{"type": "Image", "sprite": "art/common/star.svg"}, {"type": "BoxCollider2D"},
                    {"type": "ApplicatorListener"}]},
    {"name": "fxStopper", "pos": [-300, -250], "size": [100, 100],
     "components": [{"type": "Image", "sprite": "art/common/star.svg"}, {"type": "BoxCollider2D"},
                    {"type": "ApplicatorListener"}]},
    {"name": "fxHider", "pos": [300, -250], "size": [100, 100],
     "components": [{"type": "Image", "sprite": "art/common/star.svg"}, {"type": "BoxCollider2D"},
                    {"type": "ApplicatorListener"}]},
    {"name": "fxLetter", "pos": [0, 250], "size": [100, 100],
     "components": [{"type": "Image", "sprite": "art/common/star.svg"}, {"type": "AlphabetDraging"}]},
    {"id": "prize", "name": "prize", "active": false},
    {"id": "second", "name": "second", "active": false},
    {"id": "third", "name": "third", "active": false}
  ]})";

class Tool : public ::testing::Test {
  protected:
    void SetUp() override {
        ApplicatorListener::registerGroup(laterGroup());
        ApplicatorListener::registerGroup(fixtureGroup());
        rowLog().clear();
        h.spawn(kScreen);
        h.world().step();
    }
    void TearDown() override {
        ApplicatorListener::unregisterGroup(901);
        ApplicatorListener::unregisterGroup(902);
    }
    void play(const std::string& script) { h.play(script); }
    // Moves a held pointer to a canvas point, one frame.
    void moveTo(Vec2 at) {
        h.world().pointer().queue({tb::PointerEvent::Kind::Move, at});
        h.world().step();
    }
    tb::GameObject& obj(const std::string& name) { return h.find(name); }
    ApplicatorListener& tool(const std::string& name) {
        return obj(name).getComponent<ApplicatorListener>();
    }
    size_t logged(const std::string& what) const {
        return static_cast<size_t>(std::count(rowLog().begin(), rowLog().end(), what));
    }
    Harness h;
};

struct DropCase {
    const char* name;
    const char* script;
    bool rowMatched;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class Release : public Tool, public ::testing::WithParamInterface<DropCase> {};

}  // namespace

TEST_P(Release, PutsTheToolBackAtFullSizeWhetherOrNotARowMatched) {
    const Vec2 start = obj("fxTool").anchoredPosition();
    play(GetParam().script);
    EXPECT_EQ(obj("fxTool").anchoredPosition(), start);
    EXPECT_EQ(obj("fxTool").transform().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(obj("prize").activeSelf(), GetParam().rowMatched);
    EXPECT_EQ(logged("end901"), 1u);
    EXPECT_EQ(logged("end902"), 1u);
    EXPECT_EQ(logged("never"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Release,
                         ::testing::Values(DropCase{"onTheTarget", "drag fxTool to fxBowl", true},
                                           DropCase{"onNothing", "drag fxTool by 0 150", false},
                                           DropCase{"barelyMoved", "drag fxTool by 12 0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tool, GrabbedItTakesFullSizeAndFollowsThePointerWithZAtZero) {
    obj("fxTool").transform().localPosition.z = 40;
    play("drag fxTool by 0 -150 hold");
    EXPECT_EQ(logged("begin"), 1u);
    EXPECT_EQ(obj("fxTool").transform().localScale, (Vec3{1, 1, 1}));
    const Vec3 w = obj("fxTool").worldPosition();
    const Vec3 pointer = tb::canvasToWorld(h.world().pointer().position());
    EXPECT_NEAR(w.x, pointer.x, 1e-4);
    EXPECT_NEAR(w.y, pointer.y, 1e-4);
    EXPECT_EQ(w.z, 0);
    play("release");
    EXPECT_EQ(obj("fxTool").anchoredPosition(), (Vec2{-300, 0}));
    EXPECT_EQ(logged("end901"), 1u);
}

TEST_F(Tool, RowsRunGroupByGroupInOrderWhateverOrderTheyWereRegisteredIn) {
    play("drag fxTool by 0 150");
    EXPECT_EQ(rowLog(), (std::vector<std::string>{"begin", "end901", "end902"}));
}

TEST_F(Tool, EveryContactBeginCountsOnceAndSlidingOffAndOnCountsAgain) {
    play("drag fxTool to fxBowl hold\nwait 1");
    EXPECT_EQ(tool("fxTool").counter, 1);
    EXPECT_FALSE(obj("second").activeSelf());
    const Vec2 bowl = obj("fxBowl").canvasCentre();
    for (int i = 1; i <= 10; ++i) moveTo({bowl.x, bowl.y - 30.0f * i});  // off the bowl
    for (int i = 9; i >= 0; --i) moveTo({bowl.x, bowl.y - 30.0f * i});   // and back on
    play("wait 0.5\nrelease");
    EXPECT_EQ(tool("fxTool").counter, 2);
    EXPECT_TRUE(obj("second").activeSelf());  // the row that sees the count left by the first
    EXPECT_EQ(tool("fxBreaker").counter, 0);  // counters belong to one tool
}

TEST_F(Tool, ADisabledToolCannotBeGrabbedButStillRunsItsDispatchWhenTouched) {
    const Vec2 before = obj("fxBowl").anchoredPosition();
    play("drag fxBowl by -200 0");
    EXPECT_EQ(obj("fxBowl").anchoredPosition(), before);
    play("drag fxBreaker to fxBowl");
    const auto contacts = h.events("contact");
    EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "fxBreaker fxBowl"), 1);
    EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "fxBowl fxBreaker"), 1);
    EXPECT_EQ(logged("bowl"), 1u);
}

TEST_F(Tool, AMissingReferenceEndsTheRestOfTheDispatchForThatContactAndToolOnly) {
    play("drag fxBreaker to fxBowl");
    EXPECT_EQ(logged("r1"), 1u);
    EXPECT_EQ(logged("r3") + logged("g902"), 0u);  // the rest of the breaker's dispatch
    EXPECT_EQ(logged("bowl"), 1u);                 // the bowl's own dispatch of the same contact
    play("drag fxBreaker to fxBowl");
    EXPECT_EQ(logged("r1"), 2u);  // the next contact is handled normally
    EXPECT_EQ(logged("r3") + logged("g902"), 0u);
}

TEST_F(Tool, TheToolInTheHandRunsFirstAndATargetItHidesHearsNothing) {
    // The bowl comes first in the scene, so only the held-first rule puts the hider ahead of it.
    play("drag fxHider to fxBowl");
    EXPECT_EQ(logged("hider"), 1u);
    EXPECT_FALSE(obj("fxBowl").activeSelf());
    EXPECT_EQ(logged("bowl saw hider"), 0u);
    const auto contacts = h.events("contact");
    EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "fxBowl fxHider"), 0);
}

TEST_F(Tool, AToolFlickedOntoATargetInOneFrameTouchesItBeforeItGoesBack) {
    const Vec2 start = obj("fxTool").anchoredPosition();
    auto& pointer = h.world().pointer();
    pointer.queue({tb::PointerEvent::Kind::Press, obj("fxTool").canvasCentre()});
    pointer.queue({tb::PointerEvent::Kind::Move, obj("fxBowl").canvasCentre()});
    pointer.queue({tb::PointerEvent::Kind::Release, obj("fxBowl").canvasCentre()});
    h.world().step();
    EXPECT_EQ(logged("end901"), 0u) << "the drop waits for the contact step";
    h.world().step();
    EXPECT_TRUE(obj("prize").activeSelf());
    EXPECT_EQ(tool("fxTool").counter, 1);
    EXPECT_EQ(logged("end901"), 1u);
    EXPECT_EQ(obj("fxTool").anchoredPosition(), start);
}

TEST_F(Tool, ARowThatDisablesTheToolMidDragStopsItFollowingAndItIsNotReturned) {
    play("drag fxStopper to fxBowl hold\nwait 0.1");
    EXPECT_FALSE(tool("fxStopper").enabled());
    const Vec2 stoppedAt = obj("fxStopper").anchoredPosition();
    EXPECT_NE(stoppedAt, (Vec2{-300, -250}));
    moveTo({100, 100});
    moveTo({120, 100});
    EXPECT_EQ(obj("fxStopper").anchoredPosition(), stoppedAt);
    play("release");
    EXPECT_EQ(obj("fxStopper").anchoredPosition(), stoppedAt);
}

struct Wait2Case {
    const char* name;
    bool hideAt4;
};

void PrintTo(const Wait2Case& c, std::ostream* os) {
    *os << c.name;
}

class Wait2Timing : public Tool, public ::testing::WithParamInterface<Wait2Case> {};

TEST_P(Wait2Timing, ShowsObj1AtThreeAndObj2AtFiveUnlessTheToolIsHidden) {
    ApplicatorListener& t = tool("fxTool");
    obj("fxTool").sendMessage("Wait2");
    h.run(3 - tb::kFrameSeconds);
    EXPECT_FALSE(obj("second").activeSelf());
    h.world().step();
    EXPECT_TRUE(obj("second").activeSelf());
    h.run(1);
    if (GetParam().hideAt4) obj("fxTool").setActive(false);
    h.run(1 - tb::kFrameSeconds);
    EXPECT_FALSE(obj("third").activeSelf());
    h.world().step();
    EXPECT_EQ(obj("third").activeSelf(), !GetParam().hideAt4);
    if (GetParam().hideAt4) {
        obj("fxTool").setActive(true);
        h.run(5);
        EXPECT_FALSE(obj("third").activeSelf());
    }
    EXPECT_TRUE(t.enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, Wait2Timing,
                         ::testing::Values(Wait2Case{"runsThrough", false},
                                           Wait2Case{"toolHiddenAt4", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tool, ShowparticleBurstsATemplateAtTheSceneRootAtAWorldPoint) {
    const tb::Template& burst = h.parse(R"({"name": "fxBurst", "rot": 45})");
    tool("fxTool").showparticle(&burst, {1.5f, -2.5f});
    tb::GameObject* made = h.world().findByName("fxBurst");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_NEAR(made->worldPosition().x, 1.5f, 1e-5);
    EXPECT_NEAR(made->worldPosition().y, -2.5f, 1e-5);
    EXPECT_EQ(made->transform().localEuler, (Vec3{0, 0, 0}));
    EXPECT_THROW(tool("fxTool").showparticle(nullptr, {0, 0}), tb::MissingReference);
}

TEST_F(Tool, ALetterFollowsThePointerAndStaysWhereItIsLetGo) {
    obj("fxLetter").transform().localScale = {0.7f, 0.7f, 0.7f};
    play("drag fxLetter by 150 40");
    EXPECT_NEAR(obj("fxLetter").anchoredPosition().x, 150, 1e-3);
    EXPECT_NEAR(obj("fxLetter").anchoredPosition().y, 250 - 40, 1e-3);
    EXPECT_EQ(obj("fxLetter").transform().localScale, (Vec3{0.7f, 0.7f, 0.7f}));
}

TEST_F(Tool, StartRecordsWhereTheToolBegan) {
    ApplicatorListener& t = tool("fxTool");
    EXPECT_EQ(t.layoutRect, &obj("fxTool").transform());
    EXPECT_EQ(t.startPosition, (Vec3{-300, 0, 0}));
    EXPECT_EQ(t.anchorPos, (Vec2{0, 0}));
}
