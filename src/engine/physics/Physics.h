#pragma once
// 2D contacts. Colliders take their shape from the object's rectangle (unless the scene data gives
// one) and follow the scene every frame; Box2D finds which of them touch. Only the first moment of
// a contact matters to the game: each contact begin is delivered to every ContactHandler component
// on both objects, also to disabled ones (a tool that cannot be picked up still reacts when another
// tool is dropped on it). An object that is not active in the hierarchy has no contacts, and
// neither has a disabled collider or one squashed to no area.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/System.h"

namespace tb {

class PhysicsSystem;

// Components that react to contact begins implement this.
class ContactHandler {
  public:
    virtual ~ContactHandler() = default;
    // `other` is the object on the far side of the contact.
    virtual void onContactBegin(GameObject& other) = 0;
};

class Collider2D : public Component {
  public:
    ~Collider2D() override;
    void awake() override;
    void onDestroy() override;

    // Offset of the shape's centre from the object's centre, in the object's local pixels.
    Vec2 offset;

    // The shape in world units as it stands now (half extents for a box, radius in .x for a
    // circle), with the object's world scale applied. Zero when the shape has no area.
    virtual Vec2 worldExtents() const = 0;
    virtual bool isCircle() const = 0;

  private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;
};

class BoxCollider2D : public Collider2D {
  public:
    void fields(Fields& f) override;
    Vec2 worldExtents() const override;
    bool isCircle() const override { return false; }
    // Width and height in local pixels; (0, 0) takes the object's rectangle.
    Vec2 size;
};

class CircleCollider2D : public Collider2D {
  public:
    void fields(Fields& f) override;
    Vec2 worldExtents() const override;
    bool isCircle() const override { return true; }
    // Radius in local pixels; 0 takes half the shorter side of the object's rectangle.
    float radius = 0;
};

// Frame phase 2: syncs every collider from the scene, steps Box2D, then delivers the contact
// begins it found, in the order found, each one tool's handler call as its own event.
class PhysicsSystem : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void contacts(World& world) override;
    void objectRemoved(World& world, GameObject& object) override;

    void attach(Collider2D& c);
    void detach(Collider2D& c);
    // Colliders that have a body in the contact world now.
    size_t liveBodies() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tb
