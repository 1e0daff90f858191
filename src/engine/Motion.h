#pragma once
// The moving parts of the engine in one place: tweens, contacts, animation players and particles.
// The platform registers their components and every session installs their systems.
namespace tb {

class World;

// Registers TweenRunner, BoxCollider2D, CircleCollider2D, Animator and ParticleSystem, with their
// methods reached by name and their --check contracts. Safe to call more than once.
void registerMotionComponents();
// Adds the contact system (frame phase 2) and the tween, animation and particle systems (frame
// phase 6, in that order) to a world.
void installMotionSystems(World& world);

}  // namespace tb
