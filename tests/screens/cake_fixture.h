#pragma once
// The cake kitchen reached from the real start scene through real taps, and the level's course
// as script stages, so each test plays exactly as far as it needs and reads the trace by frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/tween/Tween.h"
#include "screens/frame_play.h"
#include "toolkit/ActionManager.h"
#include "toolkit/ApplicatorListener.h"

namespace tbtest {

// The level from the opening to the decorated cake, one stage per thing the child does, using
// only the names the rules use. Each stage waits for its own handover to be over.
inline const std::vector<std::string>& cakeStages() {
    static const std::vector<std::string> stages = {
        "drag flour to bowl\nwait 1.1\n",
        "drag waterJug to bowl\nwait 1.1\n",
        "drag spoon to chocolatepowder\ndrag spoon to bowl\nwait 1.1\n",
        "drag chocolate to bowl\nwait 1.1\n",
        "drag sugar to bowl\n",
        "drag egg to bowl\nwait 1.1\n",
        "drag whisk to bowl\nwait 3.1\n",
        "drag bowl to cakeTray\n",
        "drag tray to oven\n",
        "tap closedoor\ntap opendoor\n",
        "tap powerButton\nwait 5.1\n",
        "drag bakingtray to cake\n",
        "tap Button1\n",
    };
    return stages;
}

// Stage indexes, for tests that stop part way.
enum CakeStage {
    kFlour,
    kWater,
    kSpoon,
    kChocolate,
    kSugar,
    kEgg,
    kWhisk,
    kBatter,
    kTin,
    kDoor,
    kBake,
    kCake,
    kDecorate,
};

class CakeLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        g.boot();
        ASSERT_TRUE(g.toSelection("John"));
        ASSERT_TRUE(g.toLevel("cookingfun"));
        ASSERT_TRUE(g.play("expect screen LEVEL0"));
        // The selection's routine makes the screen; its components start in the next frame.
        start = g.lastFrame("screen", "LEVEL0") + 1;
    }

    // Plays the stages before `stage`.
    ::testing::AssertionResult playUntil(int stage) {
        std::string script;
        for (int i = 0; i < stage; ++i) script += cakeStages()[static_cast<size_t>(i)];
        return g.play(script);
    }

    tb::GameObject& find(const std::string& name) const { return g.find(name); }
    bool shown(const std::string& name) const { return g.find(name).activeInHierarchy(); }
    bool draggable(const std::string& name) const { return tb::canBeDragged(g.find(name)); }
    bool enabled(const std::string& name, const char* className) const {
        tb::Component* c = g.find(name).findComponent(className);
        return c && c->enabled();
    }
    bool imageOn(const std::string& name) const {
        return g.find(name).getComponent<tb::Image>().enabled();
    }
    ApplicatorListener& tool(const std::string& name) const {
        return g.find(name).getComponent<ApplicatorListener>();
    }
    // The frame of the latest contact of that tool with that target, or -1.
    int64_t contact(const std::string& tool, const std::string& target) const {
        return g.lastFrame("contact", tool + " " + target);
    }
    int64_t click(const std::string& name) const { return g.lastFrame("click", name); }
    int count(const std::string& kind, const std::string& detail) const {
        int n = 0;
        for (const std::string& d : g.events(kind))
            if (d == detail) ++n;
        return n;
    }
    void stepTo(int64_t frame) {
        while (g.frame() < frame) g.step();
    }
    // Presses at the centre of `name`, moves through the canvas points in steps of a few pixels
    // and lets go: a drag along a path of its own, not the script's straight line.
    void dragAlong(const std::string& name, const std::vector<tb::Vec2>& path) {
        tb::Vec2 at = g.find(name).canvasCentre();
        auto send = [&](tb::PointerEvent::Kind kind, tb::Vec2 p) {
            g.h.world().pointer().queue({kind, p});
            g.step();
        };
        send(tb::PointerEvent::Kind::Press, at);
        for (const tb::Vec2& to : path) {
            for (int i = 1; i <= 8; ++i) {
                const float k = static_cast<float>(i) / 8.0f;
                send(tb::PointerEvent::Kind::Move,
                     {at.x + (to.x - at.x) * k, at.y + (to.y - at.y) * k});
            }
            at = to;
        }
        send(tb::PointerEvent::Kind::Release, at);
    }

    Game g;
    int64_t start = 0;
};

}  // namespace tbtest
