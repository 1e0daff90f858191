#pragma once
// Particle bursts and sprays. Each particle is a pooled child object of the emitter with an Image
// (named "particle", never a raycast target), so the renderer draws particles like any picture
// and they never swallow a tap. Positions are the emitter's local pixels.
//
// Scene data fields (defaults in brackets):
//   playOnAwake [true]   start when the object first wakes (a burst template plays when copied)
//   loop [false]         start the emission cycle again when `duration` is over
//   duration [1]         seconds of one emission cycle
//   rate [0]             particles per second while emitting
//   bursts [[]]          pairs [time, count, time, count, ...]: `count` particles at `time` s into
//                        each cycle
//   lifetime [1]         seconds each particle lives
//   speed [200]          canvas pixels per second at birth
//   direction [90]       degrees, 0 = right, 90 = up
//   spread [360]         degrees: the full width of the cone of directions around `direction`
//   gravity [0]          canvas pixels per second squared, pulling down
//   startSize [32], endSize [32]          side of the particle's square, pixels, over its life
//   startColor [white], endColor [white, alpha 0]   tint over its life
//   sprite ["art/common/sparkle.svg"]     the particle's picture
//   maxParticles [64]    pool size: particles beyond it are not born
//   destroyWhenDone [false]  destroy the emitter's object once it has stopped emitting and its
//                        last particle has died (burst templates clean up after themselves)
//   seed [1]             the random stream, so a burst looks the same on every run
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/System.h"

namespace tb {

class World;

class ParticleSystem : public Component {
  public:
    void fields(Fields& f) override;
    void awake() override;

    bool playOnAwake = true;
    bool loop = false;
    float duration = 1;
    float rate = 0;
    std::vector<float> bursts;
    float lifetime = 1;
    float speed = 200;
    float direction = 90;
    float spread = 360;
    float gravity = 0;
    float startSize = 32;
    float endSize = 32;
    Color startColor{255, 255, 255, 255};
    Color endColor{255, 255, 255, 0};
    std::string sprite = "art/common/sparkle.svg";
    int maxParticles = 64;
    bool destroyWhenDone = false;
    int seed = 1;

    // Starts emitting from the beginning of the cycle (particles already flying live on).
    void play();
    // Stops emitting; particles already flying live out their lives.
    void stop();
    // Removes every live particle at once.
    void clear();
    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    size_t aliveCount() const { return alive_; }
    size_t poolSize() const { return pool_.size(); }

    // Frame phase 6: one frame of emission and motion.
    void advance(World& world);

  private:
    friend class ParticleSimulation;
    struct Particle {
        Ref<GameObject> object;
        bool alive = false;
        float age = 0;
        int64_t ageFrames = 0;
        Vec2 position;
        Vec2 velocity;
    };
    void emit(World& world, int count);
    void kill(Particle& p);
    void draw(Particle& p);

    std::vector<Particle> pool_;
    std::vector<bool> burstDone_;
    std::mt19937 engine_;
    size_t alive_ = 0;
    bool emitting_ = false;
    bool played_ = false;
    bool firstFrame_ = false;
    int64_t cycleFrames_ = 0;
    double rateCarry_ = 0;
    bool tracked_ = false;
};

// Frame phase 6, after tweens and animation players: advances every particle system.
class ParticleSimulation : public System {
  public:
    void animate(World& world) override;
    void track(ParticleSystem& p);

  private:
    std::vector<Ref<ParticleSystem>> systems_;
};

// --check: bursts come in pairs, numbers are in range.
void checkParticleSystem(const Component& c, const std::function<void(std::string)>& report);

}  // namespace tb
