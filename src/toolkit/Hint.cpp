#include "toolkit/Hint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/motion/Easing.h"
#include "engine/physics/Physics.h"
#include "toolkit/ApplicatorListener.h"

namespace kit {

namespace {

// The fingertip lies this far in from the hand picture's top and left edges, in the picture's
// own pixels of its 120.
constexpr float kTipInset = 10, kHandPixels = 120;
// A tap: the fingertip rests on the button and nods up and to the left, then back.
constexpr float kTapPeriod = 1.2f, kNod = 12;
// A drag: the hand fades in on the tool, glides to the target, rests, and fades out there.
constexpr float kFadeIn = 0.25f, kGlideFrom = 0.35f, kGlideTo = 1.65f, kFadeFrom = 2.0f,
                kDragPeriod = 2.4f;

bool anyShown(const std::vector<tb::Ref<tb::GameObject>>& list) {
    return std::any_of(list.begin(), list.end(),
                       [](const auto& o) { return o.get() && o->activeInHierarchy(); });
}

tb::GameObject& screenOf(tb::GameObject& o) {
    tb::GameObject* top = &o;
    while (top->parent()) top = top->parent();
    return *top;
}

// Whether another hand with the same picture is drawn under `root`: a hand of the scene's own
// (one its rules or clips show) counts while it is seen or its clip runs, another hint only when
// it comes earlier in hierarchy order, so of two hints that could show, the earlier one does.
bool anotherHandShows(const tb::GameObject& root, const Hint& self, const std::string& picture) {
    bool passedSelf = false;
    std::function<bool(const tb::GameObject&)> visit = [&](const tb::GameObject& o) {
        if (!o.activeSelf()) return false;
        if (&o == &self.gameObject()) {
            passedSelf = true;
        } else if (const auto* image = o.findComponent<tb::Image>();
                   image && image->enabled() && image->sprite == picture) {
            // A scene's hand that waits unseen for its clip (faded out, its player off) does
            // not count; one whose clip runs counts even while the clip has it faded out.
            const tb::Component* clip = o.findComponent("Animator");
            const bool seen = image->color.a > 0 || (clip && clip->enabled());
            if (o.findComponent<Hint>() ? !passedSelf : seen) return true;
        }
        return std::any_of(o.children().begin(), o.children().end(),
                           [&](const auto& child) { return visit(*child); });
    };
    return visit(root);
}

// Where a tool reaches its targets: the middle of its collider, else of its picture.
tb::Vec2 contactPoint(const tb::GameObject& o) {
    tb::Vec2 c = o.canvasCentre();
    if (const auto* collider = o.findComponent<tb::Collider2D>()) {
        const tb::Vec3 s = o.worldScale();
        c = {c.x + collider->offset.x * s.x, c.y - collider->offset.y * s.y};
    }
    return c;
}

float lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

}  // namespace

bool canBeTouchedNow(const tb::GameObject& o) {
    if (!o.activeInHierarchy() || o.destroyPending()) return false;
    auto* self = const_cast<tb::GameObject*>(&o);
    tb::Component* handler = tb::canBeDragged(o) ? tb::findDragHandler(self) : nullptr;
    tb::Button* button = handler ? nullptr : tb::findButton(self);
    if (!handler && !button) return false;
    tb::GameObject* hit = tb::hitTest(o.world(), o.canvasCentre());
    if (!hit) return false;
    return handler ? tb::findDragHandler(hit) == handler : tb::findButton(hit) == button;
}

bool takesContacts(const tb::GameObject& o) {
    const auto* collider = o.findComponent<tb::Collider2D>();
    return o.activeInHierarchy() && collider && collider->enabled();
}

void Hint::fields(tb::Fields& f) {
    f("touch", touch);
    f("to", to);
    f("once", once);
    f("unless", unless);
    f("delay", delay);
}

void Hint::onEnable() {
    enabledAt_ = world().frame();
    onceWas_ = false;
    show(false);
}

void Hint::onDisable() {
    show(false);
}

bool Hint::showing() const {
    const auto* image = gameObject().findComponent<tb::Image>();
    return image && image->enabled();
}

namespace {

// What a pair's `touch` stands for now: the object itself, or, when it cannot be touched now
// (a group, or the open fridge whose button is still off), the first of its children that can.
const tb::GameObject* touchable(const tb::GameObject* o) {
    if (!o) return nullptr;
    if (canBeTouchedNow(*o)) return o;
    if (!o->activeInHierarchy()) return nullptr;
    for (const auto& c : o->children())
        if (canBeTouchedNow(*c)) return c.get();
    return nullptr;
}

// Whether one of the tool's contact rows would act on `target`: only a tool is dragged, and only
// to what its rows answer to.
bool rowsReach(const tb::GameObject& tool, const tb::GameObject& target) {
    auto* listener = tool.findComponent<ApplicatorListener>();
    if (!listener) return false;
    auto& other = const_cast<tb::GameObject&>(target);
    for (const ToolGroup& group : ApplicatorListener::groups())
        for (const ContactRow& row : group.contact) {
            if (!row.tool.matches(tool) || !row.target.matches(target)) continue;
            try {
                if (!row.when || row.when.test(*listener, other)) return true;
            } catch (const tb::MissingReference&) {
                // A condition that needs what the scene lacks never holds.
            }
        }
    return false;
}

// What a pair's `to` stands for now: the target itself, or, for a group with no collider of its
// own (the places of a table, the places of the foods), the first of its children; either way
// one that still takes contacts and that the touched tool's rows act on.
const tb::GameObject* reachable(const tb::GameObject* o, const tb::GameObject& from) {
    if (!o) return nullptr;
    if (o->findComponent<tb::Collider2D>())
        return takesContacts(*o) && rowsReach(from, *o) ? o : nullptr;
    if (!o->activeInHierarchy()) return nullptr;
    for (const auto& c : o->children())
        if (takesContacts(*c) && rowsReach(from, *c)) return c.get();
    return nullptr;
}

}  // namespace

Hint::Pair Hint::pairNow() const {
    for (size_t i = 0; i < touch.size(); ++i) {
        const tb::GameObject* from = touchable(touch[i].get());
        if (!from) continue;
        const bool drag = i < to.size() && to[i].get();
        const tb::GameObject* target = drag ? reachable(to[i].get(), *from) : nullptr;
        if (drag && !target) continue;
        return {static_cast<int>(i), from, target};
    }
    return {};
}

void Hint::update() {
    const tb::PointerInput& pointer = world().pointer();
    const int64_t now = world().frame();
    // The wait for `once` to come true counts as a start of its own: a hand that belongs with
    // the completion card waits its delay from the card, not from the child's last touch.
    const bool onceNow = once.empty() || anyShown(once);
    if (onceNow && !onceWas_) onceSince_ = now;
    onceWas_ = onceNow;
    const int64_t stillSince = std::max({enabledAt_, onceSince_, pointer.lastEventFrame()});
    bool wanted =
        onceNow && !pointer.down() && now - stillSince >= tb::framesFor(delay) && !anyShown(unless);
    const Pair pair = wanted ? pairNow() : Pair{};
    const auto* image = gameObject().findComponent<tb::Image>();
    wanted =
        pair.index >= 0 && image && !anotherHandShows(screenOf(gameObject()), *this, image->sprite);
    if (!wanted) {
        show(false);
        return;
    }
    if (!showing() || pair.index != pair_) {
        shownSince_ = now;
        pair_ = pair.index;
        show(true);
    }
    place(pair);
}

void Hint::show(bool on) {
    if (auto* image = gameObject().findComponent<tb::Image>()) image->setEnabled(on);
    if (!on) pair_ = -1;
}

void Hint::place(const Pair& pair) {
    tb::GameObject& hand = gameObject();
    const float t =
        static_cast<float>(static_cast<double>(world().frame() - shownSince_) * tb::kFrameSeconds);
    const tb::GameObject* target = pair.to;
    tb::Vec2 tip = pair.from->canvasCentre();
    float alpha = 255;
    if (!target) {
        const float p = std::fmod(t, kTapPeriod) / (kTapPeriod / 2);
        const float nod = tb::applyEase(tb::Ease::easeInOutQuad, p <= 1 ? p : 2 - p) * kNod;
        tip = {tip.x - nod, tip.y - nod};
    } else {
        const float p = std::fmod(t, kDragPeriod);
        const tb::Vec2 end = contactPoint(*target);
        const float k =
            tb::applyEase(tb::Ease::easeInOutQuad,
                          std::clamp((p - kGlideFrom) / (kGlideTo - kGlideFrom), 0.0f, 1.0f));
        tip = {lerp(tip.x, end.x, k), lerp(tip.y, end.y, k)};
        if (p < kFadeIn)
            alpha = 255 * p / kFadeIn;
        else if (p > kFadeFrom)
            alpha = 255 * (kDragPeriod - p) / (kDragPeriod - kFadeFrom);
    }
    if (auto* image = hand.findComponent<tb::Image>())
        image->color.a = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
    // The fingertip on `tip`: the picture's middle lies down and to the right of it.
    const tb::Vec3 s = hand.worldScale();
    const float w = hand.transform().size.x * std::abs(s.x),
                h = hand.transform().size.y * std::abs(s.y);
    const tb::Vec3 at = tb::canvasToWorld(
        {tip.x + w / 2 - kTipInset * w / kHandPixels, tip.y + h / 2 - kTipInset * h / kHandPixels});
    hand.setWorldPosition(at);
}

}  // namespace kit
