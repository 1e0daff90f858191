#pragma once
// Tween requests and the per-object tween runner. A request animates one object's transform over
// a duration with an easing and a loop kind, and may call a method by name on an object's
// components when it finishes. Every object gets one TweenRunner, made with its first request;
// disabling the runner (or hiding the object) freezes all of that object's tweens.
//
// Time is counted in whole frames like everything else: a request made in frame F with a duration
// of d seconds finishes in frame F + framesFor(d), in frame phase 6. A request made during phase 6
// (by a completion callback) starts counting in the next frame.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/motion/Easing.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/System.h"

namespace tb {

class World;

enum class TweenKind { MoveTo, RotateTo, RotateBy, ScaleTo, PunchPosition, ShakePosition };

// What the game hands to the runner. `values` by kind:
//   MoveTo        world x and y to reach (z is ignored: the object keeps its z)
//   RotateTo      world Euler angle z to reach, in degrees, in values.z
//   RotateBy      whole turns per axis (1 = 360 degrees), added to the local Euler angles
//   ScaleTo       the local scale to reach; no values makes the request a pure timer
//   PunchPosition a jolt of that many world units per axis that wobbles back to the start
//   ShakePosition random jitter of up to that many world units per axis, dying away
struct TweenRequest {
    TweenKind kind = TweenKind::MoveTo;
    std::optional<Vec3> values;
    float duration = 1;
    // ScaleTo only: when given, the duration is |target - current scale| / speed and `duration`
    // is not used. A speed of 0 or less is treated as not given.
    std::optional<float> speed;
    Ease ease = Ease::linear;
    LoopType loop = LoopType::none;
    // On completion: `callback` by name on every component of `callbackObject`. A looping request
    // calls it at the end of every cycle (each restart, or each return to the start).
    Ref<GameObject> callbackObject;
    std::string callback;

    static TweenRequest moveTo(Vec2 world, float seconds, Ease ease = Ease::linear,
                               LoopType loop = LoopType::none);
    static TweenRequest rotateTo(float worldZ, float seconds, Ease ease = Ease::linear,
                                 LoopType loop = LoopType::none);
    static TweenRequest rotateBy(Vec3 turns, float seconds, Ease ease = Ease::linear,
                                 LoopType loop = LoopType::none);
    static TweenRequest scaleTo(Vec3 scale, float seconds, Ease ease = Ease::linear,
                                LoopType loop = LoopType::none);
    static TweenRequest punch(Vec3 amount, float seconds, Ease ease = Ease::linear,
                              LoopType loop = LoopType::none);
    static TweenRequest shake(Vec3 amount, float seconds, Ease ease = Ease::linear,
                              LoopType loop = LoopType::none);
    // A request that changes nothing and calls `method` on `target` after `seconds`.
    static TweenRequest timer(float seconds, GameObject& target, std::string method);
    // Sets the completion callback; returns *this for chaining.
    TweenRequest& then(GameObject& target, std::string method);
};

// One running request with its progress.
struct Tween {
    TweenRequest request;
    double seconds = 0;       // the duration actually used (speed already applied)
    int64_t totalFrames = 0;  // frames until a once-only request ends
    Vec3 from, to;            // start and end values of the animated property
    int64_t elapsed = 0;      // frames advanced so far
    int64_t createdFrame = 0;
    int64_t cycles = 0;  // cycles finished (looping requests)
    bool paused = false;
    bool finished = false;
    Vec3 applied;        // punch and shake: the offset currently added to the position
    uint32_t noise = 0;  // shake: its own random stream, seeded by the system
};

class TweenRunner : public Component {
  public:
    void awake() override;

    const std::vector<Tween>& tweens() const { return tweens_; }
    size_t running() const { return tweens_.size(); }
    // Ends every tween of this object now; no callback fires.
    void stopAll() { tweens_.clear(); }
    void pauseAll();
    void resumeAll();

    // Frame phase 6: advances every tween by one frame and fires the callbacks that came due.
    void advance(World& world);
    // Adds a request (TweenSystem does this; game code uses tb::tween).
    void add(Tween t) { tweens_.push_back(std::move(t)); }

  private:
    friend class TweenSystem;
    std::vector<Tween> tweens_;
    bool tracked_ = false;
};

// Frame phase 6: advances every runner. It also owns the seeded random engine that idle actions
// draw from, so a run with the same input is the same run.
class TweenSystem : public System {
  public:
    TweenSystem();
    void animate(World& world) override;
    void objectRemoved(World& world, GameObject& object) override;

    // Starts a request on an object (creating its runner).
    void start(GameObject& object, const TweenRequest& request);
    void track(TweenRunner& runner);
    size_t trackedRunners() const { return runners_.size(); }

    void setSeed(uint32_t seed) { engine_.seed(seed); }
    std::mt19937& engine() { return engine_; }

  private:
    std::vector<Ref<TweenRunner>> runners_;
    std::mt19937 engine_;
};

// The running world's tween system; MissingReference when the world has none.
TweenSystem& tweenSystem(World& world);

// Issues a request on `object` now.
void tween(GameObject& object, const TweenRequest& request);
// Stop, pause or resume every tween of `root` and of all its descendants.
void stopTweens(GameObject& root);
void pauseTweens(GameObject& root);
void resumeTweens(GameObject& root);
// A whole number in [minInclusive, maxExclusive) from the world's seeded engine.
int randomRange(World& world, int minInclusive, int maxExclusive);

}  // namespace tb
