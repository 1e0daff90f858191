// The script commands that touch the screen. They queue pointer events exactly as the window
// would and step frames, so a scripted tap goes through the same hit testing as a finger.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Numbers.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"
#include "platform/render/Render.h"
#include "platform/script/ScriptCommands.h"

namespace tb {
namespace {

// A drag moves for this long before it lets go.
constexpr double kDragSeconds = 0.3;

float pixels(const std::string& s) {
    const auto v = parseNumber(s, -kMaxDragPixels, kMaxDragPixels);
    if (!v) {
        const std::string most = std::to_string(static_cast<long long>(kMaxDragPixels));
        throw ScriptFailure("expected a distance of -" + most + " to " + most + " pixels, got \"" +
                            s + "\"");
    }
    return static_cast<float>(*v);
}

void requireFree(World& w, const char* command) {
    if (!w.system<InputSystem>())
        throw ScriptFailure(std::string(command) + ": this session has no input system");
    if (w.pointer().down())
        throw ScriptFailure(std::string(command) +
                            ": the pointer is still held from a drag with hold; release it first");
}

void send(ScriptRunner& r, PointerEvent::Kind kind, Vec2 at) {
    r.world().pointer().queue({kind, at});
    r.step();
}

// Whether a script name already says which object it means ("name#2", "name/0").
bool names(const std::string& wanted) {
    if (wanted.find('/') != std::string::npos) return true;
    const auto hash = wanted.rfind('#');
    if (hash == std::string::npos || hash + 1 >= wanted.size()) return false;
    return std::all_of(wanted.begin() + static_cast<long>(hash) + 1, wanted.end(),
                       [](unsigned char c) { return std::isdigit(c); });
}

// Every active object a name without #n may mean, in hierarchy order.
std::vector<GameObject*> candidates(const ScriptRunner& r, const std::string& wanted) {
    std::vector<GameObject*> out;
    for (int n = 1;; ++n) {
        GameObject* o = r.find(wanted + "#" + std::to_string(n), true);
        if (!o) break;
        out.push_back(o);
    }
    return out;
}

bool colliderEnabled(const GameObject& o) {
    static const std::string suffix = "Collider2D";
    for (auto& c : o.components()) {
        const std::string& name = c->classInfo().name;
        if (c->enabled() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

// The object to drag: the first of that name that can be dragged now, else simply the first.
GameObject& dragSource(const ScriptRunner& r, const std::string& wanted) {
    if (names(wanted)) return r.resolve(wanted, true);
    const auto all = candidates(r, wanted);
    if (all.empty()) return r.resolve(wanted, true);  // fails, naming it
    for (GameObject* o : all)
        if (canBeDragged(*o)) return *o;
    return *all.front();
}

// Where to drop: the first other object of that name whose collider is enabled, preferring one
// that cannot itself be dragged, so "drag plate to plate" lands on a free place.
GameObject& dropTarget(const ScriptRunner& r, const std::string& wanted, const GameObject& source) {
    if (names(wanted)) return r.resolve(wanted, true);
    std::vector<GameObject*> others;
    for (GameObject* o : candidates(r, wanted))
        if (o != &source) others.push_back(o);
    if (others.empty()) {
        r.resolve(wanted, true);  // fails when there is none at all
        throw ScriptFailure("no active object \"" + wanted + "\" other than the one being dragged");
    }
    for (GameObject* o : others)
        if (colliderEnabled(*o) && !canBeDragged(*o)) return *o;
    for (GameObject* o : others)
        if (colliderEnabled(*o)) return *o;
    return *others.front();
}

void drag(ScriptRunner& r, const std::vector<std::string>& a) {
    static const char* usage = "usage: drag NAME to NAME [hold] | drag NAME by DX DY [hold]";
    if (a.size() < 3) throw ScriptFailure(usage);
    bool hold = false;
    std::vector<std::string> args = a;
    if (args.back() == "hold") {
        hold = true;
        args.pop_back();
    }
    const bool to = args.size() == 3 && args[1] == "to";
    const bool by = args.size() == 4 && args[1] == "by";
    if (!to && !by) throw ScriptFailure(usage);
    World& w = r.world();
    requireFree(w, "drag");
    GameObject& source = dragSource(r, args[0]);
    Ref<GameObject> target;
    Vec2 offset;
    if (to) {
        target = Ref<GameObject>(&dropTarget(r, args[2], source));
    } else {
        offset = {pixels(args[2]), pixels(args[3])};
    }
    const Vec2 from = source.canvasCentre();
    Vec2 end = to ? target->canvasCentre() : Vec2{from.x + offset.x, from.y + offset.y};
    send(r, PointerEvent::Kind::Press, from);
    const int64_t steps = std::max<int64_t>(1, framesFor(kDragSeconds));
    Vec2 at = from;
    for (int64_t i = 1; i <= steps; ++i) {
        // A target that moves is followed; one that went away keeps its last place.
        if (GameObject* t = target.get()) end = t->canvasCentre();
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        at = {from.x + (end.x - from.x) * k, from.y + (end.y - from.y) * k};
        send(r, PointerEvent::Kind::Move, at);
    }
    if (!hold) send(r, PointerEvent::Kind::Release, at);
}

bool endsWithPng(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

}  // namespace

void addPointerCommands(ScriptRunner& runner) {
    runner.addCommand("tap", [](ScriptRunner& r, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptFailure("usage: tap NAME");
        requireFree(r.world(), "tap");
        const Vec2 at = r.resolve(a[0], true).canvasCentre();
        send(r, PointerEvent::Kind::Press, at);
        send(r, PointerEvent::Kind::Release, at);
    });
    runner.addCommand("drag", drag);
    runner.addCommand("release", [](ScriptRunner& r, const std::vector<std::string>& a) {
        if (!a.empty()) throw ScriptFailure("usage: release");
        if (!r.world().pointer().down()) throw ScriptFailure("release: nothing is held");
        send(r, PointerEvent::Kind::Release, r.world().pointer().position());
    });
    runner.addCommand("screenshot", [](ScriptRunner& r, const std::vector<std::string>& a) {
        if (a.size() != 1 || !endsWithPng(a[0])) throw ScriptFailure("usage: screenshot FILE.png");
        auto* screen = r.world().system<RenderSystem>();
        if (!screen) throw ScriptFailure("screenshot: this session does not draw");
        if (auto error = screen->screenshot(r.world(), a[0]))
            throw ScriptFailure("screenshot: " + *error);
    });
}

}  // namespace tb
