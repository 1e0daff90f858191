// Drag events: begin after 10 canvas pixels, then drag and end, delivered only while the handler
// is enabled on an active object (checked again at every event), found up the parents, and a
// drag is never a click.
#include "engine/input/InputSystem.h"
#include "support/Harness.h"

using tb::PointerEvent;
using tb::Vec2;
using tbtest::Harness;

namespace {

std::vector<std::string>& dragLog() {
    static std::vector<std::string> l;
    return l;
}

// Notes each drag event with the pointer position it saw.
class DragProbe : public tb::Component, public tb::DragHandler {
  public:
    void fields(tb::Fields& f) override { f("label", label); }
    void onBeginDrag() override { note("begin"); }
    void onDrag() override { note("drag"); }
    void onEndDrag() override { note("end"); }
    void note(const char* what) {
        const Vec2 p = world().pointer().position();
        dragLog().push_back(label + ":" + what + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                            std::to_string(static_cast<int>(p.y)));
    }
    std::string label = "probe";
};

class Drag : public ::testing::Test {
  public:
    void SetUp() override {
        tbtest::registerTestClass<DragProbe>("DragProbe");
        dragLog().clear();
        h.spawn(
            R"({"name": "screen", "components": [{"type": "DragProbe", "label": "screen"}], "children": [
            {"name": "tool", "pos": [0, 0], "size": [100, 100], "components": [
                {"type": "Image"}, {"type": "DragProbe", "label": "tool"}, {"type": "Button"}]},
            {"name": "lid", "pos": [300, 0], "size": [100, 100], "components": [{"type": "Image"}],
             "children": [{"name": "knob", "size": [40, 40], "components": [{"type": "Image"}]}]},
            {"name": "button", "pos": [-300, 0], "size": [150, 150], "components": [{"type": "Image"}, {"type": "Button"}]}]})");
        tool = &h.find("tool");
    }
    void send(PointerEvent::Kind kind, Vec2 at) {
        h.world().pointer().queue({kind, at});
        h.world().step();
    }
    DragProbe& toolProbe() { return tool->getComponent<DragProbe>(); }
    Harness h;
    tb::GameObject* tool = nullptr;
};

// Canvas point from a position relative to the screen centre (y up).
Vec2 at(float x, float y) {
    return {512 + x, 384 - y};
}

}  // namespace

TEST_F(Drag, BeginsAfterTenPixelsThenDragsAndEnds) {
    send(PointerEvent::Kind::Press, at(0, 0));
    send(PointerEvent::Kind::Move, at(9, 0));
    EXPECT_TRUE(dragLog().empty()) << "9 pixels is still a tap";
    send(PointerEvent::Kind::Move, at(10, 0));
    send(PointerEvent::Kind::Move, at(40, -20));
    send(PointerEvent::Kind::Release, at(50, -20));
    EXPECT_EQ(dragLog(), (std::vector<std::string>{"tool:begin@522,384", "tool:drag@522,384",
                                                   "tool:drag@552,404", "tool:end@562,404"}));
    EXPECT_TRUE(h.events("click").empty()) << "a drag is never a click, even over the same button";
}

TEST_F(Drag, TheHandlerIsFoundUpTheParentsAndAnImageWithoutOneGetsNothing) {
    send(PointerEvent::Kind::Press,
         at(300, 0));  // on the knob, a child of lid; neither handles drags
    send(PointerEvent::Kind::Move, at(360, 0));
    send(PointerEvent::Kind::Release, at(360, 0));
    EXPECT_EQ(dragLog(), (std::vector<std::string>{"screen:begin@872,384", "screen:drag@872,384",
                                                   "screen:end@872,384"}))
        << "the screen root is the nearest handler above the knob";
}

TEST_F(Drag, AHandlerDisabledAtThePressIsPassedOverForTheNextOneUp) {
    toolProbe().setEnabled(false);
    send(PointerEvent::Kind::Press, at(0, 0));
    send(PointerEvent::Kind::Move, at(30, 0));
    send(PointerEvent::Kind::Release, at(30, 0));
    ASSERT_FALSE(dragLog().empty());
    for (const auto& e : dragLog()) EXPECT_EQ(e.rfind("screen:", 0), 0u) << e;
}

TEST_F(Drag, EventsStopWhileTheHandlerIsDisabledOrItsObjectHidden) {
    struct Case {
        const char* name;
        std::function<void(Drag&, bool)> set;  // false: take it away, true: give it back
    };
    const Case cases[] = {
        {"component disabled", [](Drag& d, bool on) { d.toolProbe().setEnabled(on); }},
        {"object hidden", [](Drag& d, bool on) { d.tool->setActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dragLog().clear();
        send(PointerEvent::Kind::Press, at(0, 0));
        send(PointerEvent::Kind::Move, at(20, 0));
        c.set(*this, false);
        send(PointerEvent::Kind::Move, at(40, 0));
        c.set(*this, true);
        send(PointerEvent::Kind::Move, at(60, 0));
        c.set(*this, false);
        send(PointerEvent::Kind::Release, at(60, 0));
        c.set(*this, true);
        EXPECT_EQ(dragLog(), (std::vector<std::string>{"tool:begin@532,384", "tool:drag@532,384",
                                                       "tool:drag@572,384"}));
    }
}

TEST_F(Drag, AHandlerDestroyedDuringTheDragIsSimplyGone) {
    send(PointerEvent::Kind::Press, at(0, 0));
    send(PointerEvent::Kind::Move, at(20, 0));
    tool->destroy();
    send(PointerEvent::Kind::Move, at(40, 0));
    send(PointerEvent::Kind::Release, at(40, 0));
    EXPECT_EQ(dragLog(), (std::vector<std::string>{"tool:begin@532,384", "tool:drag@532,384"}));
    EXPECT_FALSE(h.world().pointer().down());
}

TEST_F(Drag, MovingAButtonWithoutADragHandlerStillClicksWhenReleasedOnIt) {
    h.find("screen").getComponent<DragProbe>().setEnabled(false);
    send(PointerEvent::Kind::Press, at(-340, 0));
    send(PointerEvent::Kind::Move, at(-270, 30));
    send(PointerEvent::Kind::Release, at(-270, 30));
    EXPECT_EQ(h.events("click"), std::vector<std::string>{"button"});
    EXPECT_TRUE(dragLog().empty());
}
