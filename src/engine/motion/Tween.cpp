/*
 * Runs tweens: timed changes of an object's position, rotation or scale, and plain timers. A
 * TweenRequest describes the change; TweenSystem::start() records the starting values and hands
 * the tween to the object's TweenRunner, which it adds if needed. Each frame animate() lets the
 * active runners count frames, ease the progress and write the result to the object. Callbacks are
 * collected during that sweep and delivered once it is over. The system's random engine serves
 * both shake noise and randomRange(), so starting a tween also moves the sequence that
 * randomRange() draws from.
 */
#include "engine/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/World.h"

namespace tb {
namespace {

// Eased progress, exact at both ends whatever the curve's rounding does there.
float eased(Ease e, double p) {
    if (p <= 0.0) return 0.0f;
    if (p >= 1.0) return 1.0f;
    return applyEase(e, static_cast<float>(p));
}

float lerp(float a, float b, float e) {
    // Exact at both ends, so a finished request sits on its target to the last bit.
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a + (b - a) * e;
}

Vec3 lerp(Vec3 a, Vec3 b, float e) {
    return {lerp(a.x, b.x, e), lerp(a.y, b.y, e), lerp(a.z, b.z, e)};
}

// A small per-tween random stream, so a shake does not disturb the draws of idle actions.
float nextNoise(uint32_t& s) {
    // These shifts turn 0 into 0 for ever, so the state must start nonzero; start() ensures that
    // by setting the lowest bit.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Scales the 32-bit value to the range -1 to 1.
    return static_cast<float>(s) / 4294967295.0f * 2.0f - 1.0f;
}

// Moves by a world-space offset without touching the local z: the z of a moved object stays put
// exactly, instead of drifting through the pixel/unit round trip every frame.
void offsetWorld(GameObject& o, Vec3 delta) {
    const float z = o.transform().localPosition.z;
    o.setWorldPosition(o.worldPosition() + delta);
    // An offset with a z part is meant to move z, so only then is the newly computed z kept.
    if (delta.z == 0.0f) o.transform().localPosition.z = z;
}

// Writes one frame of a tween. The To and By kinds interpolate between values fixed at the start,
// and e may leave 0 to 1 with an overshooting curve. Punch and shake add an offset to wherever the
// object is now.
void apply(GameObject& o, Tween& t, float e, bool finished) {
    if (!t.request.values) return;  // a timer changes nothing
    Transform& tr = o.transform();
    switch (t.request.kind) {
        case TweenKind::MoveTo: {
            // Only x and y are animated. The depth is read afresh each frame, so a change made
            // elsewhere survives, and the local z is put back to avoid rounding drift.
            const float z = tr.localPosition.z;
            const Vec3 now = o.worldPosition();
            o.setWorldPosition({lerp(t.from.x, t.to.x, e), lerp(t.from.y, t.to.y, e), now.z});
            tr.localPosition.z = z;
            break;
        }
        case TweenKind::RotateTo: {
            // World angle minus local angle is what the parents contribute. It is worked out each
            // frame, so the world angle is right even while a parent turns: under a parent at 30
            // degrees, a world angle of 90 needs a local 60.
            const float parentZ = o.worldEuler().z - tr.localEuler.z;
            tr.localEuler.z = lerp(t.from.z, t.to.z, e) - parentZ;
            break;
        }
        case TweenKind::RotateBy:
            // Overwrites all three local angles, including axes that the request does not turn.
            tr.localEuler = lerp(t.from, t.to, e);
            break;
        case TweenKind::ScaleTo:
            tr.localScale = lerp(t.from, t.to, e);
            break;
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition: {
            const Vec3 amount = *t.request.values;
            Vec3 offset;
            // On the last frame the offset stays zero, so the step below removes what is still
            // applied and the object is back where it would be without the effect.
            if (!finished) {
                if (t.request.kind == TweenKind::PunchPosition) {
                    // A jolt toward `amount` that swings back and forth twice and dies away.
                    const float swing = std::sin(e * 4.0f * std::numbers::pi_v<float>) * (1.0f - e);
                    // The sine makes two full swings while the second factor fades them. The first
                    // peak is at e = 1/8 with strength 0.875, so an amount of 40 reaches 35.
                    offset = amount * swing;
                } else {
                    const float left = 1.0f - e;
                    // Braced initializers are evaluated left to right, so x, y and z take their
                    // noise in a fixed order.
                    offset = {amount.x * left * nextNoise(t.noise),
                              amount.y * left * nextNoise(t.noise),
                              amount.z * left * nextNoise(t.noise)};
                }
            }
            // Only the difference from the previous offset is added, which leaves other movement
            // of the object intact. If 10 was applied and 4 is wanted, the object moves by -6.
            offsetWorld(o, offset - t.applied);
            t.applied = offset;
            break;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- requests

TweenRequest TweenRequest::moveTo(Vec2 world, float seconds, Ease ease, LoopType loop) {
    // The values go by position, here and in the builders below, so they must follow the member
    // order of TweenRequest.
    return {
        TweenKind::MoveTo, Vec3{world.x, world.y, 0}, seconds, std::nullopt, ease, loop, {}, {}};
}
TweenRequest TweenRequest::rotateTo(float worldZ, float seconds, Ease ease, LoopType loop) {
    return {TweenKind::RotateTo, Vec3{0, 0, worldZ}, seconds, std::nullopt, ease, loop, {}, {}};
}
// The amount is in whole turns per axis; start() multiplies it by 360, so 0.5 means 180 degrees.
TweenRequest TweenRequest::rotateBy(Vec3 turns, float seconds, Ease ease, LoopType loop) {
    return {TweenKind::RotateBy, turns, seconds, std::nullopt, ease, loop, {}, {}};
}
TweenRequest TweenRequest::scaleTo(Vec3 scale, float seconds, Ease ease, LoopType loop) {
    return {TweenKind::ScaleTo, scale, seconds, std::nullopt, ease, loop, {}, {}};
}
TweenRequest TweenRequest::punch(Vec3 amount, float seconds, Ease ease, LoopType loop) {
    return {TweenKind::PunchPosition, amount, seconds, std::nullopt, ease, loop, {}, {}};
}
TweenRequest TweenRequest::shake(Vec3 amount, float seconds, Ease ease, LoopType loop) {
    return {TweenKind::ShakePosition, amount, seconds, std::nullopt, ease, loop, {}, {}};
}
// A timer is a request without values. Its kind only fills the slot, because apply() returns
// before looking at it, and the elapsed time alone triggers the callback.
TweenRequest TweenRequest::timer(float seconds, GameObject& target, std::string method) {
    TweenRequest r{TweenKind::ScaleTo, std::nullopt,   seconds, std::nullopt,
                   Ease::linear,       LoopType::none, {},      {}};
    return r.then(target, std::move(method));
}
TweenRequest& TweenRequest::then(GameObject& target, std::string method) {
    // Callbacks are named by the game's code: one that nothing on the object answers is a typo.
    if (!target.answers(method))
        nameError("a tween callback " + method + ", which nothing on " + target.path() +
                  " registers");
    // A request holds one callback, so a second call to then() replaces the first.
    callbackObject = Ref<GameObject>(&target);
    callback = std::move(method);
    return *this;
}

// ---------------------------------------------------------------- runner

void TweenRunner::awake() {
    // start() also tracks the runner; the tracked_ flag makes the second call harmless.
    if (auto* s = world().system<TweenSystem>()) s->track(*this);
}

void TweenRunner::pauseAll() {
    for (Tween& t : tweens_) t.paused = true;
}

void TweenRunner::resumeAll() {
    for (Tween& t : tweens_) t.paused = false;
}

// Steps each unpaused tween by one frame, removes the finished ones, then delivers the callbacks.
// That order matters, because a callback may change tweens_ while it runs.
void TweenRunner::advance(World& world) {
    const int64_t frame = world.frame();
    GameObject& o = gameObject();
    // Holds copies of target and method, since the tweens they come from may be erased before
    // delivery.
    std::vector<std::pair<Ref<GameObject>, std::string>> due;
    bool anyDone = false;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        // Skipped before the frame is counted, so a paused tween resumes exactly where it stopped.
        if (t.paused) continue;
        // In the frame of its creation a tween stays at 0 elapsed frames and counts from the next
        // one.
        if (t.createdFrame < frame) ++t.elapsed;
        // A looping tween without duration is treated as a single run, which also keeps the
        // division for the phase below away from zero.
        const bool once = t.request.loop == LoopType::none || t.seconds <= 0;
        if (once) {
            const bool finished = t.elapsed >= t.totalFrames;
            const double p =
                finished ? 1.0 : static_cast<double>(t.elapsed) / (t.seconds * kFramesPerSecond);
            apply(o, t, eased(t.request.ease, p), finished);
            if (finished) {
                // Only marked here; erasing inside the loop would shift the indices.
                t.finished = true;
                anyDone = true;
                if (!t.request.callback.empty())
                    due.emplace_back(t.request.callbackObject, t.request.callback);
            }
            continue;
        }
        // The phase counts cycles: 2.5 means two complete cycles and half of the third.
        double phase = static_cast<double>(t.elapsed) / (t.seconds * kFramesPerSecond);
        // Snaps rounding noise to the whole number, so the test for the end of a cycle can compare
        // exactly.
        if (std::abs(phase - std::round(phase)) < 1e-6) phase = std::round(phase);
        const int64_t k = static_cast<int64_t>(std::floor(phase));
        const double frac = phase - static_cast<double>(k);
        double p;
        // Without this case a loop at phase 3 would show its first value and never its last. For
        // pingPong an odd k ends at the far value and an even k back at the start.
        if (frac == 0.0 && k > 0) {
            // The frame that ends a cycle shows that cycle's last value.
            p = t.request.loop == LoopType::loop || (k % 2) == 1 ? 1.0 : 0.0;
        } else {
            // In pingPong the odd cycles run backwards: phase 1.25 gives 0.75.
            p = t.request.loop == LoopType::loop || (k % 2) == 0 ? frac : 1.0 - frac;
        }
        // A repeating tween is never marked finished here; it runs until something stops it.
        apply(o, t, eased(t.request.ease, p), false);
        // A pingPong cycle counts for the callback only after going there and back, so phase 3 is
        // one completed round.
        const int64_t cycles = t.request.loop == LoopType::loop ? k : k / 2;
        // One callback at most per frame, even if a very short cycle completes several times
        // within it.
        if (cycles > t.cycles) {
            t.cycles = cycles;
            if (!t.request.callback.empty())
                due.emplace_back(t.request.callbackObject, t.request.callback);
        }
    }
    // Finished tweens are gone before the callbacks run, so a callback that starts new ones here
    // does not meet them.
    if (anyDone) std::erase_if(tweens_, [](const Tween& t) { return t.finished; });
    // Callbacks run after the sweep: each may start or stop tweens on any object, this one too.
    for (auto& callback : due) {
        // Named, not structured bindings: a lambda may not capture those before C++20's fix
        // reached every compiler (clang 14 refuses).
        const Ref<GameObject>& target = callback.first;
        const std::string& method = callback.second;
        world.deliver("tween callback " + method, [&] {
            // The target is looked up at the moment of delivery, because an earlier callback may
            // have affected it.
            GameObject& receiver = *target;
            if (!receiver.sendMessage(method) && log::isVerbose())
                World::reportMissing("tween callback",
                                     receiver.path() + " has no method " + method);
        });
    }
}

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem() : engine_(1) {}

// Registers a runner once; a duplicate entry would advance its tweens twice a frame.
void TweenSystem::track(TweenRunner& runner) {
    if (runner.tracked_) return;
    runner.tracked_ = true;
    runners_.emplace_back(&runner);
}

// The starting values are read now, not on the first animated frame, so later changes to the
// object do not alter where the tween begins.
void TweenSystem::start(GameObject& object, const TweenRequest& request) {
    TweenRunner* runner = object.findComponent<TweenRunner>();
    if (!runner) runner = &object.addComponent<TweenRunner>();
    track(*runner);

    Tween t;
    t.request = request;
    t.createdFrame = object.world().frame();
    // Every start takes one draw whatever its kind, and the set bit keeps the noise state nonzero.
    t.noise = static_cast<uint32_t>(engine_()) | 1u;
    const Transform& tr = object.transform();
    const Vec3 v = request.values.value_or(Vec3{});
    switch (request.kind) {
        case TweenKind::MoveTo: {
            const Vec3 w = object.worldPosition();
            t.from = {w.x, w.y, 0};
            t.to = {v.x, v.y, 0};
            break;
        }
        case TweenKind::RotateTo:
            t.from = {0, 0, object.worldEuler().z};
            t.to = {0, 0, v.z};
            break;
        case TweenKind::RotateBy:
            t.from = tr.localEuler;
            // The goal is relative to the angles at this moment, so two overlapping turns do not
            // add up: each writes its own interpolated angles.
            t.to = tr.localEuler + v * 360.0f;
            break;
        case TweenKind::ScaleTo:
            t.from = tr.localScale;
            // A timer has no values, so it simply gets its current scale as the goal.
            t.to = request.values ? v : tr.localScale;
            break;
        case TweenKind::PunchPosition:
        // Nothing to record: these work with offsets from the object's current place.
        case TweenKind::ShakePosition:
            break;
    }
    double seconds = request.duration;
    // For a scale request a positive speed replaces the duration. From (1, 1, 1) to (2, 2, 2) the
    // distance is about 1.73, so speed 2 takes about 0.87 seconds.
    if (request.kind == TweenKind::ScaleTo && request.values && request.speed && *request.speed > 0)
        seconds =
            static_cast<double>((t.to - t.from).length()) / static_cast<double>(*request.speed);
    // A negative duration becomes 0, which advance() runs as a single pass.
    t.seconds = std::max(0.0, seconds);
    t.totalFrames = framesFor(t.seconds);
    runner->add(std::move(t));
}

void TweenSystem::animate(World& world) {
    std::erase_if(runners_, [](const Ref<TweenRunner>& r) { return !r.get(); });
    // Callbacks may make new runners: those wait for the next frame.
    const size_t n = runners_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRunner* r = runners_[i].get();
        // Runners on inactive objects are passed over without counting frames, so their tweens
        // continue later from the same point.
        if (!r || r->tweens_.empty() || r->gameObject().destroyPending() ||
            !r->isActiveAndEnabled())
            continue;
        r->advance(world);
    }
}

// Handles the runner of this object alone; children are not visited.
void TweenSystem::objectRemoved(World&, GameObject& object) {
    if (auto* r = object.findComponent<TweenRunner>()) r->stopAll();
}

// ---------------------------------------------------------------- free functions

TweenSystem& tweenSystem(World& world) {
    // Starting a tween without the system is an error, whereas a runner that wakes without it is
    // simply not tracked.
    if (auto* s = world.system<TweenSystem>()) return *s;
    throw MissingReference("this world has no tween system");
}

void tween(GameObject& object, const TweenRequest& request) {
    tweenSystem(object.world()).start(object, request);
}

namespace {
// Visits the root first and then its descendants, depth first, calling f where a runner exists.
// The tree must not change during the walk.
template <class F>
void forTree(GameObject& root, F&& f) {
    if (auto* r = root.findComponent<TweenRunner>()) f(*r);
    for (size_t i = 0; i < root.childCount(); ++i) forTree(root.child(i), f);
}
}  // namespace

void stopTweens(GameObject& root) {
    forTree(root, [](TweenRunner& r) { r.stopAll(); });
}
void pauseTweens(GameObject& root) {
    forTree(root, [](TweenRunner& r) { r.pauseAll(); });
}
void resumeTweens(GameObject& root) {
    forTree(root, [](TweenRunner& r) { r.resumeAll(); });
}

int randomRange(World& world, int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum without taking a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: 0 and 3 give 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(tweenSystem(world).engine());
}

}  // namespace tb
