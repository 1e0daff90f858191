#pragma once
// Engine subsystems that take part in the frame (contacts, pointer events, tweens, animation,
// particles, drawing). The world calls each phase on every system in the order they were added.
namespace tb {

class World;
class GameObject;

class System {
public:
    virtual ~System() = default;
    // Frame phase 2: sync colliders, step, deliver contact begins.
    virtual void contacts(World&) {}
    // Frame phase 3: press, drag begin, drag, drag end, click.
    virtual void pointer(World&) {}
    // Frame phase 6: tweens, animation players, particles.
    virtual void animate(World&) {}
    // Frame phase 8: drawing (window or off-screen).
    virtual void draw(World&) {}
    // An object is about to be removed for good (end of frame): drop everything kept for it.
    virtual void objectRemoved(World&, GameObject&) {}
};

}  // namespace tb
