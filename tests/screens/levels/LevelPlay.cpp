#include "screens/levels/LevelPlay.h"

#include <algorithm>

namespace tbtest {

void LevelPlay::open(const std::string& key, const std::string& screen,
                     const std::string& character) {
    g.boot();
    ASSERT_TRUE(g.toSelection(character));
    ASSERT_TRUE(g.toLevel(key));
    ASSERT_TRUE(g.play("expect screen " + screen));
    // The selection's routine makes the screen; its components start in the next frame.
    start = g.lastFrame("screen", screen) + 1;
}

void LevelPlay::stepTo(int64_t frame) {
    if (g.frame() > frame) {
        ADD_FAILURE() << "already at frame " << g.frame() << ", past frame " << frame
                      << " that the test wanted to look at";
        return;
    }
    g.step(static_cast<int>(frame - g.frame()));
}

bool LevelPlay::enabled(const std::string& name, const char* className) const {
    const tb::Component* c = g.find(name).findComponent(className);
    return c && c->enabled();
}

bool LevelPlay::imageOn(const std::string& name) const {
    return g.find(name).getComponent<tb::Image>().enabled();
}

int LevelPlay::alpha(const std::string& name) const {
    return g.find(name).getComponent<tb::Image>().color.a;
}

ApplicatorListener& LevelPlay::tool(const std::string& name) const {
    return g.find(name).getComponent<ApplicatorListener>();
}

int64_t LevelPlay::firstContact(const std::string& tool, const std::string& target) const {
    for (const auto& e : tb::Trace::global().events())
        if (e.kind == "contact" && e.detail == tool + " " + target) return e.frame;
    return -1;
}

int64_t LevelPlay::contact(const std::string& tool, const std::string& target) const {
    return g.lastFrame("contact", tool + " " + target);
}

int LevelPlay::count(const std::string& kind, const std::string& detail) const {
    const auto all = g.events(kind);
    return static_cast<int>(std::count(all.begin(), all.end(), detail));
}

void LevelPlay::send(tb::PointerEvent::Kind kind, tb::Vec2 at, bool step) {
    g.h.world().pointer().queue({kind, at});
    if (step) g.step();
}

void LevelPlay::dragAlong(const std::string& name, const std::vector<tb::Vec2>& path) {
    tb::Vec2 from = g.find(name).canvasCentre();
    send(tb::PointerEvent::Kind::Press, from);
    for (const tb::Vec2& to : path) {
        for (int i = 1; i <= 8; ++i) {
            const float k = static_cast<float>(i) / 8.0f;
            send(tb::PointerEvent::Kind::Move,
                 {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
        from = to;
    }
    send(tb::PointerEvent::Kind::Release, from);
}

void LevelPlay::flick(const std::string& name, const std::string& target) {
    const tb::Vec2 from = g.find(name).canvasCentre();
    const tb::Vec2 to = g.find(target).canvasCentre();
    send(tb::PointerEvent::Kind::Press, from, false);
    send(tb::PointerEvent::Kind::Move, to, false);
    send(tb::PointerEvent::Kind::Release, to, false);
    g.step(2);
}

bool LevelPlay::burstShown(const std::string& name) const {
    for (auto& r : g.h.world().roots())
        if (r->name() == name && !r->destroyPending()) return true;
    return false;
}

bool LevelPlay::moving(const std::string& name) const {
    const auto* runner = g.find(name).findComponent<tb::TweenRunner>();
    if (!runner) return false;
    for (const tb::Tween& t : runner->tweens())
        if (t.request.kind == tb::TweenKind::MoveTo && !t.finished) return true;
    return false;
}

}  // namespace tbtest
