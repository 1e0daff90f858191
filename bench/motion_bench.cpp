// Costs of the moving parts: one contact step with 200 colliders, one frame of 1,000 tweens, and a
// frame of animation players and particles. Target: contact step under 200 us, 1,000 tweens
// under 150 us per frame (medians).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "Game.h"
#include "engine/Engine.h"
#include "engine/Motion.h"
#include "engine/motion/Particles.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Physics.h"

namespace {

// A bare world with only the motion systems: no drawing, no input.
struct MotionWorld {
    MotionWorld() {
        registerGameComponents();
        tb::installMotionSystems(world);
    }
    tb::World world;
};

// 200 boxes of 96 x 96 on a 20 x 10 grid 80 px apart, so neighbours overlap (about 370 touching
// pairs), the way a busy level screen is packed. `moving` of them slide back and forth each step.
void ContactStep200Colliders(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    MotionWorld m;
    std::vector<tb::GameObject*> boxes;
    for (int i = 0; i < 200; ++i) {
        auto& o = m.world.createObject("box" + std::to_string(i));
        o.transform().localPosition = {-800.0f + 80.0f * static_cast<float>(i % 20),
                                       -400.0f + 80.0f * static_cast<float>(i / 20), 0};
        o.transform().size = {96, 96};
        o.addComponent<tb::BoxCollider2D>();
        boxes.push_back(&o);
    }
    auto* physics = m.world.system<tb::PhysicsSystem>();
    physics->contacts(m.world);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < moving; ++i)
            boxes[static_cast<size_t>(i * 7 % 200)]->transform().localPosition.x +=
                (frame % 40 < 20 ? 6.0f : -6.0f);
        physics->contacts(m.world);
    }
    state.counters["bodies"] = static_cast<double>(physics->liveBodies());
}
BENCHMARK(ContactStep200Colliders)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

// 1,000 objects, each with one running tween of a mixed kind, or with none (the frame's own cost
// for 1,000 objects, to subtract).
void Frame1000Objects(benchmark::State& state) {
    const bool withTweens = state.range(0) != 0;
    MotionWorld m;
    for (int i = 0; i < 1000; ++i) {
        auto& o = m.world.createObject(std::string("t").append(std::to_string(i)));
        if (!withTweens) continue;
        switch (i % 4) {
            case 0:
                tb::tween(o,
                          tb::TweenRequest::scaleTo({0.1f, 0.1f, 0}, 0.5f, tb::Ease::easeInBounce,
                                                    tb::LoopType::pingPong));
                break;
            case 1:
                tb::tween(o, tb::TweenRequest::rotateBy({0, 0, 2}, 0.6f, tb::Ease::easeInOutQuad,
                                                        tb::LoopType::pingPong));
                break;
            case 2:
                tb::tween(o, tb::TweenRequest::moveTo({3, 2}, 1e6f, tb::Ease::linear));
                break;
            case 3:
                tb::tween(o, tb::TweenRequest::punch({0.25f, 0.25f, 0}, 1, tb::Ease::easeInOutQuad,
                                                     tb::LoopType::loop));
                break;
        }
    }
    m.world.step();
    for (auto _ : state) m.world.step();
}
BENCHMARK(Frame1000Objects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A level's worth of living particles: five emitters spraying at 60 a second.
void Frame5ParticleSprays(benchmark::State& state) {
    MotionWorld m;
    for (int i = 0; i < 5; ++i) {
        auto& o = m.world.createObject("spray");
        auto& p = o.addComponent<tb::ParticleSystem>();
        p.loop = true;
        p.rate = 60;
        p.lifetime = 1;
        p.gravity = 300;
        p.maxParticles = 80;
    }
    m.world.runFor(2);
    for (auto _ : state) m.world.step();
}
BENCHMARK(Frame5ParticleSprays)->Unit(benchmark::kMicrosecond);

}  // namespace
