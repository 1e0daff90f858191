/*
 * Emits, moves and draws particles whose look and timing are counted in whole frames. play() only
 * arms the emitter; ParticleSimulation then calls advance() once a frame, which ages and moves the
 * living particles first and emits new ones afterwards. Dead particles keep their deactivated
 * child objects in the pool, and emit() reuses them before it creates more. The count alive_ must
 * match the alive flags in the pool, since it decides when an emitter is idle or can destroy
 * itself.
 */
#include "engine/motion/Particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Ui.h"
#include "engine/scene/World.h"

namespace tb {
namespace {

// The subtraction happens in int, so a falling channel does not wrap: 255 to 0 at t = 0.5 gives
// 127.5, rounded to 128.
uint8_t mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

}  // namespace

void ParticleSystem::fields(Fields& f) {
    f("playOnAwake", playOnAwake);
    f("loop", loop);
    f("duration", duration);
    f("rate", rate);
    f("bursts", bursts);
    f("lifetime", lifetime);
    f("speed", speed);
    f("direction", direction);
    f("spread", spread);
    f("gravity", gravity);
    f("startSize", startSize);
    f("endSize", endSize);
    f("startColor", startColor);
    f("endColor", endColor);
    f.asset("sprite", sprite, AssetKind::Sprite);
    f("maxParticles", maxParticles);
    f("destroyWhenDone", destroyWhenDone);
    f("seed", seed);
}

// Tracking comes with waking because the simulation advances only the emitters in its list.
void ParticleSystem::awake() {
    if (auto* s = world().system<ParticleSimulation>()) s->track(*this);
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    // Reseeding on each play() repeats the same sequence of directions.
    engine_.seed(static_cast<uint32_t>(seed));
    // One flag per complete pair; an odd value at the end of bursts gets no flag and is never read
    // as a burst.
    burstDone_.assign(bursts.size() / 2, false);
    emitting_ = true;
    played_ = true;
    firstFrame_ = true;
    cycleFrames_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::stop() {
    emitting_ = false;
}

// Emission is left as it is, so an emitter that is still running goes on to fill the pool again.
void ParticleSystem::clear() {
    for (Particle& p : pool_)
        if (p.alive) kill(p);
}

// Call this only for a live particle: alive_ is unsigned and would wrap below zero. The object is
// hidden, not destroyed, so that emit() can reuse it.
void ParticleSystem::kill(Particle& p) {
    p.alive = false;
    --alive_;
    if (GameObject* o = p.object.get()) o->setActive(false);
}

void ParticleSystem::draw(Particle& p) {
    GameObject* o = p.object.get();
    if (!o) return;
    // Progress through life drives both size and tint; with startSize 32 and endSize 8, a particle
    // at half its life is 20 pixels wide. A lifetime of 0 shows the end look.
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    const float size = startSize + (endSize - startSize) * t;
    o->transform().localPosition = {p.position.x, p.position.y, 0};
    o->transform().size = {size, size};
    if (auto* img = o->findComponent<Image>())
        img->color = {mix(startColor.r, endColor.r, t), mix(startColor.g, endColor.g, t),
                      mix(startColor.b, endColor.b, t), mix(startColor.a, endColor.a, t)};
}

void ParticleSystem::emit(World& world, int count) {
    std::uniform_real_distribution<float> cone(-0.5f, 0.5f);
    for (int i = 0; i < count; ++i) {
        Particle* slot = nullptr;
        // A slot qualifies only while its object still exists, since game code may have destroyed
        // it.
        for (Particle& p : pool_)
            if (!p.alive && p.object) {
                slot = &p;
                break;
            }
        if (!slot) {
            // With no free slot and a full pool, the rest of the batch is dropped. With 60
            // particles alive in a pool of 60 and a limit of 64, a burst of 10 yields 4.
            if (static_cast<int>(pool_.size()) >= maxParticles) return;
            GameObject& o = world.createObject("particle", &gameObject());
            Image& img = o.addComponent<Image>();
            img.sprite = sprite;
            img.raycastTarget = false;
            pool_.push_back({Ref<GameObject>(&o), false, 0, 0, {}, {}});
            slot = &pool_.back();
        }
        // The random factor runs from -0.5 to 0.5, so direction 90 with spread 60 covers 60 to 120
        // degrees.
        const float angle =
            (direction + cone(engine_) * spread) * std::numbers::pi_v<float> / 180.0f;
        slot->alive = true;
        slot->age = 0;
        slot->ageFrames = 0;
        slot->position = {};
        slot->velocity = {speed * std::cos(angle), speed * std::sin(angle)};
        ++alive_;
        if (GameObject* o = slot->object.get()) {
            if (auto* img = o->findComponent<Image>()) img->sprite = sprite;
            o->setActive(true);
        }
        // Drawn at once at age 0, because a reused object still has the size and tint of its
        // previous life.
        draw(*slot);
    }
}

void ParticleSystem::advance(World& world) {
    // The first frame after play() is time 0: bursts at 0 appear, nothing has moved yet. Ages and
    // cycle times are whole frames, so a particle's look at a given moment is exact.
    const bool moving = !firstFrame_;
    firstFrame_ = false;
    const float dt = moving ? static_cast<float>(kFrameSeconds) : 0.0f;

    for (Particle& p : pool_) {
        if (!p.alive) continue;
        // kill() is not needed here, as there is no object left to hide.
        if (!p.object) {  // someone destroyed a particle object: forget it
            p.alive = false;
            --alive_;
            continue;
        }
        if (moving) ++p.ageFrames;
        p.age = static_cast<float>(static_cast<double>(p.ageFrames) / kFramesPerSecond);
        if (p.age >= lifetime) {
            kill(p);
            continue;
        }
        // Velocity is updated before position, so gravity already affects the move of the same
        // frame.
        p.velocity.y -= gravity * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        draw(p);
    }
    // The loop above has already taken these slots out of alive_, so erasing them leaves the count
    // right.
    std::erase_if(pool_, [](const Particle& p) { return !p.object; });

    if (emitting_) {
        if (moving) ++cycleFrames_;
        auto cycleTime = [&] { return static_cast<double>(cycleFrames_) / kFramesPerSecond; };
        auto burstsDue = [&] {
            for (size_t i = 0; i < burstDone_.size(); ++i) {
                // A burst fires once per cycle, on the first frame whose time has reached it
                // within the small margin.
                if (burstDone_[i] || bursts[i * 2] > cycleTime() + 1e-9) continue;
                burstDone_[i] = true;
                emit(world, static_cast<int>(std::lround(bursts[i * 2 + 1])));
            }
        };
        burstsDue();
        if (rate > 0 && moving) {
            // Fractions carry over between frames: at 0.4 particles a frame the carry goes 0.4,
            // 0.8, 1.2, so the third frame emits one and keeps 0.2. The margin stops a sum just
            // under a whole number from being cut down.
            rateCarry_ += static_cast<double>(rate) / kFramesPerSecond;
            const int n = static_cast<int>(rateCarry_ + 1e-9);
            rateCarry_ -= n;
            emit(world, n);
        }
        if (cycleTime() + 1e-9 >= duration) {
            // A duration of 0 never repeats, even with loop set; it gives one frame with the
            // bursts at time 0.
            if (loop && duration > 0) {
                // The next cycle begins in this same frame, with its bursts at time 0.
                cycleFrames_ -= static_cast<int64_t>(std::llround(duration * kFramesPerSecond));
                // The flags are cleared only after the old cycle's bursts have run above, so a
                // burst timed exactly at the end still appears.
                std::fill(burstDone_.begin(), burstDone_.end(), false);
                burstsDue();
            } else {
                emitting_ = false;
            }
        }
    }

    // played_ keeps an emitter that was never started from destroying itself, and clearing it
    // makes the request happen once.
    if (played_ && !emitting_ && alive_ == 0 && destroyWhenDone) {
        played_ = false;
        gameObject().destroy();
    }
}

void ParticleSimulation::track(ParticleSystem& p) {
    // A second entry would advance the emitter twice a frame.
    if (p.tracked_) return;
    p.tracked_ = true;
    systems_.emplace_back(&p);
}

void ParticleSimulation::animate(World& world) {
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r.get(); });
    // The count is fixed before any hook runs, so emitters added during the sweep wait for the
    // next frame. Indexing stays valid if the list grows.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* p = systems_[i].get();
        if (!p || !p->isActiveAndEnabled() || p->gameObject().destroyPending()) continue;
        // Idle emitters are skipped, except one still due to destroy itself, for instance after
        // stop() and clear() emptied it between frames.
        if (!p->emitting_ && p->alive_ == 0 && !(p->played_ && p->destroyWhenDone)) continue;
        world.deliverHook(*p, "particles", [&] { p->advance(world); });
    }
}

// The component must really be a ParticleSystem, as the cast is unchecked. Each problem is
// reported separately and none ends the check.
void checkParticleSystem(const Component& c, const std::function<void(std::string)>& report) {
    const auto& p = static_cast<const ParticleSystem&>(c);
    if (p.bursts.size() % 2 != 0) report("\"bursts\" needs pairs: [time, count, time, count, ...]");
    for (size_t i = 0; i + 1 < p.bursts.size(); i += 2)
        if (p.bursts[i] < 0 || p.bursts[i + 1] < 0)
            report("\"bursts\" times and counts must not be negative");
    if (p.lifetime <= 0) report("\"lifetime\" must be more than 0 seconds");
    if (p.duration < 0) report("\"duration\" must not be negative");
    if (p.rate < 0) report("\"rate\" must not be negative");
    if (p.maxParticles < 0 || p.maxParticles > 10000)
        report("\"maxParticles\" must be from 0 to 10000");
}

}  // namespace tb
