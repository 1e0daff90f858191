// The script commands that touch the screen: tap, drag (to an object or by pixels, with hold),
// release and screenshot, frame by frame, with the choice of objects a name without #n makes.
#include <SDL_image.h>

#include "engine/input/InputSystem.h"
#include "support/Harness.h"

using tb::Vec2;
using tbtest::Harness;

namespace {

std::vector<std::string>& seen() {
    static std::vector<std::string> l;
    return l;
}

// A drag handler that follows the pointer, as a tool does, and notes its events with the frame.
class Follow : public tb::Component, public tb::DragHandler {
  public:
    void fields(tb::Fields& f) override { f("label", label); }
    std::string label;
    void onBeginDrag() override { note("begin"); }
    void onDrag() override {
        gameObject().setWorldPosition(tb::canvasToWorld(world().pointer().position()));
        note("drag");
    }
    void onEndDrag() override { note("end"); }
    void note(const std::string& what) {
        seen().push_back(label + ":" + what + "@" + std::to_string(world().frame()));
    }
};

// Stands for a collider: the script picks drop targets by a component class named *Collider2D.
class ProbeCollider2D : public tb::Component {};

class Script : public ::testing::Test {
  protected:
    void SetUp() override {
        tbtest::registerTestClass<Follow>("Follow");
        tbtest::registerTestClass<ProbeCollider2D>("ProbeCollider2D");
        seen().clear();
    }
    // Runs a script; returns "" when it passed, else the failure text.
    std::string run(const std::string& script) { return h.attempt(script); }
    Harness h;
};

// Two plates: the first cannot be dragged now and has no collider, the second can be dragged.
// Two places: the first has its collider off, the second on.
constexpr const char* kTable = R"({"name": "table", "children": [
    {"name": "plate", "pos": [-400, -200], "size": [100, 100], "components": [
        {"type": "Image"}, {"type": "Follow", "label": "first", "enabled": false}]},
    {"name": "plate", "pos": [-200, -200], "size": [100, 100], "components": [
        {"type": "Image"}, {"type": "Follow", "label": "second"}, {"type": "ProbeCollider2D"}]},
    {"name": "plate", "pos": [300, 100], "size": [100, 100], "components": [
        {"type": "Image"}, {"type": "ProbeCollider2D", "enabled": false}]},
    {"name": "plate", "pos": [300, 250], "size": [100, 100], "components": [
        {"type": "Image"}, {"type": "ProbeCollider2D"}]},
    {"name": "button", "pos": [0, 300], "size": [100, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "hidden", "active": false, "size": [100, 100], "components": [{"type": "Image"}, {"type": "Button"}]}]})";

}  // namespace

TEST_F(Script, TapPressesAndReleasesInTwoFramesAtTheCentre) {
    h.spawn(kTable);
    const int64_t before = h.world().frame();
    EXPECT_EQ(run("tap button\n"), "");
    EXPECT_EQ(h.world().frame(), before + 2);
    EXPECT_EQ(h.events("click"), std::vector<std::string>{"button"});
    EXPECT_EQ(h.world().pointer().position(), h.find("button").canvasCentre());
}

TEST_F(Script, ATapOrDragOnANameWithNoActiveObjectFailsWithTheLineAndTheName) {
    h.spawn(kTable);
    for (const char* line : {"tap hidden", "tap nothere", "drag nothere to plate",
                             "drag plate to nothere", "drag hidden by 10 10", "tap button#2"}) {
        const std::string err = run(std::string("wait 0\n") + line + "\n");
        EXPECT_NE(err.find("script line 2:"), std::string::npos) << line << ": " << err;
        const std::string name = std::string(line).find("nothere") != std::string::npos ? "nothere"
                                 : std::string(line).find("hidden") != std::string::npos
                                     ? "hidden"
                                     : "button#2";
        EXPECT_NE(err.find("\"" + name + "\""), std::string::npos) << err;
    }
}

TEST_F(Script, DragTakesTheFirstDraggableSourceAndTheFirstFreeTargetWithACollider) {
    h.spawn(kTable);
    const int64_t start = h.world().frame();
    EXPECT_EQ(run("drag plate to plate\n"), "");
    // Press, 18 moves over 0.3 s, release: 20 frames; the drag begins on the first move of 10 px.
    EXPECT_EQ(h.world().frame(), start + 20);
    ASSERT_GE(seen().size(), 3u);
    EXPECT_EQ(seen().front(), "second:begin@" + std::to_string(start + 2))
        << "the plate that can be dragged";
    EXPECT_EQ(seen().back(), "second:end@" + std::to_string(start + 20));
    EXPECT_EQ(std::count_if(seen().begin(), seen().end(),
                            [](auto& s) { return s.find(":drag@") != std::string::npos; }),
              18);
    // It ends on the centre of the last plate: the first has no collider, the third has it off.
    const Vec2 target = h.find("plate#4").canvasCentre();
    const Vec2 dropped = h.find("plate#2").canvasCentre();
    EXPECT_NEAR(dropped.x, target.x, 1e-3);
    EXPECT_NEAR(dropped.y, target.y, 1e-3);
    EXPECT_FALSE(h.world().pointer().down());
}

TEST_F(Script, DragByMovesInCanvasPixelsAndHoldKeepsThePointerDownUntilRelease) {
    h.spawn(kTable);
    const Vec2 from = h.find("plate#2").canvasCentre();
    EXPECT_EQ(run("drag plate by 120 -60 hold\n"), "");
    EXPECT_TRUE(h.world().pointer().down());
    EXPECT_EQ(h.world().pointer().position(), (Vec2{from.x + 120, from.y - 60}));
    EXPECT_EQ(seen().back().find(":end@"), std::string::npos);
    const std::string busy = run("tap button\n");
    EXPECT_NE(busy.find("release it first"), std::string::npos) << busy;
    EXPECT_EQ(run("release\n"), "");
    EXPECT_NE(seen().back().find(":end@"), std::string::npos);
    EXPECT_NE(run("release\n").find("nothing is held"), std::string::npos);
}

TEST_F(Script, ATargetThatCannotBeDraggedIsPreferred) {
    h.spawn(R"({"name": "shelf", "children": [
        {"name": "cup", "pos": [-300, 0], "size": [100, 100], "components": [
            {"type": "Image"}, {"type": "Follow", "label": "a"}, {"type": "ProbeCollider2D"}]},
        {"name": "cup", "pos": [0, 0], "size": [100, 100], "components": [
            {"type": "Image"}, {"type": "Follow", "label": "b"}, {"type": "ProbeCollider2D"}]},
        {"name": "cup", "pos": [300, 0], "size": [100, 100], "components": [
            {"type": "Image"}, {"type": "ProbeCollider2D"}]}]})");
    const Vec2 fixed = h.find("cup#3").canvasCentre();
    EXPECT_EQ(run("drag cup to cup\n"), "");
    EXPECT_NEAR(h.find("cup#1").canvasCentre().x, fixed.x, 1e-3)
        << "not onto the other cup that can move";
}

TEST_F(Script, AnExplicitIndexNamesExactlyThatActiveObject) {
    h.spawn(kTable);
    // plate#1 cannot be dragged: the press reaches it, nothing follows.
    EXPECT_EQ(run("drag plate#1 to plate#3\n"), "");
    EXPECT_TRUE(seen().empty());
}

TEST_F(Script, CommandsCheckTheirArguments) {
    h.spawn(kTable);
    for (const char* line :
         {"tap", "tap a b", "drag plate", "drag plate onto plate", "drag plate by 1",
          "drag plate by x 2", "release now", "screenshot", "screenshot out.txt"}) {
        const std::string err = run(std::string(line) + "\n");
        EXPECT_NE(err.find("script line 1:"), std::string::npos) << line;
    }
}

TEST_F(Script, NumbersMustBeWrittenInFullFiniteAndInRange) {
    h.spawn(kTable);
    for (const char* line :
         {"wait inf", "wait nan", "wait -1", "wait 1e300", "wait 0x10", "wait 1s", "wait  ",
          "wait +1", "wait 1e", "wait -", "wait .", "wait 1-2",
          "expect pref John 1.5", "expect pref John 4294967296", "expect pref John inf",
          "drag plate by 1e39 1e39", "drag plate by inf 0", "drag plate by 0 nan",
          "drag plate by 10001 0", "drag plate by 0 -1e5"}) {
        const std::string err = run(std::string(line) + "\n");
        EXPECT_NE(err.find("script line 1:"), std::string::npos) << line;
    }
    for (const char* line : {"wait 0", "wait 0.05", "expect pref John 0", "expect pref John -0",
                             "wait 1.5e-1", "drag plate#2 by 10000 -10000",
                             "drag plate by -2.5E1 .5"})
        EXPECT_EQ(run(std::string(line) + "\n"), "") << line;
}

TEST_F(Script, ScreenshotWritesAPngOfTheCurrentFrame) {
    tbtest::TempDir dir;
    h.spawn(kTable);
    const auto file = dir / "shot.png";
    EXPECT_EQ(run("screenshot " + file.string() + "\n"), "");
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1024);
    EXPECT_EQ(s->h, 768);
    SDL_FreeSurface(s);
    EXPECT_NE(run("screenshot " + (dir / "no" / "such" / "folder.png").string() + "\n")
                  .find("cannot write"),
              std::string::npos);
}
