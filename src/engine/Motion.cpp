/*
 * Enters the motion components in the process-wide registry, with the methods and checks looked up
 * by those names, and equips a single world with the systems. Registration works on shared state,
 * installation only on the world it is given.
 */
#include "engine/Motion.h"

#include <memory>

#include "engine/motion/Animator.h"
#include "engine/motion/Particles.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace tb {

void registerMotionComponents() {
    Registry& r = Registry::global();
    r.add<TweenRunner>("TweenRunner");
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<Animator>("Animator").method("restart", &Animator::restart);
    r.add<ParticleSystem>("ParticleSystem")
        .method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop)
        .method("clear", &ParticleSystem::clear);
    r.addContract("Animator", checkAnimator);
    r.addContract("ParticleSystem", checkParticleSystem);
}

void installMotionSystems(World& world) {
    // Each system is looked up before it is made, so a repeated call adds nothing and a system
    // already in the world stays.
    if (!world.system<PhysicsSystem>()) world.addSystem(std::make_unique<PhysicsSystem>());
    if (!world.system<TweenSystem>()) world.addSystem(std::make_unique<TweenSystem>());
    if (!world.system<AnimatorSystem>()) world.addSystem(std::make_unique<AnimatorSystem>());
    if (!world.system<ParticleSimulation>())
        world.addSystem(std::make_unique<ParticleSimulation>());
}

}  // namespace tb
