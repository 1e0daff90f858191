#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace tb {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

// The object's drawn scale: rotations about x or y squash the other axis, as the renderer draws.
Vec2 effectiveScale(const GameObject& o) {
    Vec2 s{1, 1};
    for (const GameObject* a = &o; a; a = a->parent()) {
        const Transform& t = a->transform();
        s.x *= std::abs(t.localScale.x * std::cos(t.localEuler.y * kRadians));
        s.y *= std::abs(t.localScale.y * std::cos(t.localEuler.x * kRadians));
    }
    return s;
}

bool live(const GameObject& o) {
    return !o.destroyPending() && o.activeInHierarchy();
}

bool within(const GameObject& o, const GameObject* ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Sibling indexes from the root down, so that comparing two paths compares hierarchy order.
std::vector<size_t> orderKey(const World& world, const GameObject& o) {
    std::vector<size_t> key;
    for (const GameObject* p = &o; p; p = p->parent()) {
        const auto& siblings = p->parent() ? p->parent()->children() : world.roots();
        size_t i = 0;
        while (i < siblings.size() && siblings[i].get() != p) ++i;
        key.push_back(i);
    }
    std::reverse(key.begin(), key.end());
    return key;
}

// Which side of a contact runs its handlers first: the object in the player's hand, then the one
// it was brought to; when neither is held, the one earlier in hierarchy order. Either side's rows
// may hide the other, which then hears nothing, so the order is fixed rather than left to the
// order Box2D happens to report.
bool secondGoesFirst(const World& world, const GameObject& first, const GameObject& second,
                     const GameObject* held) {
    const bool firstHeld = within(first, held), secondHeld = within(second, held);
    if (firstHeld != secondHeld) return secondHeld;
    return orderKey(world, second) < orderKey(world, first);
}

}  // namespace

// ---------------------------------------------------------------- colliders

Collider2D::~Collider2D() {
    if (system_) system_->detach(*this);
}

void Collider2D::awake() {
    if (auto* s = world().system<PhysicsSystem>()) s->attach(*this);
}

void Collider2D::onDestroy() {
    if (system_) system_->detach(*this);
}

void BoxCollider2D::fields(Fields& f) {
    f("size", size);
    f("offset", offset);
}

Vec2 BoxCollider2D::worldExtents() const {
    const Vec2 local = (size.x > 0 || size.y > 0) ? size : gameObject().transform().size;
    const Vec2 s = effectiveScale(gameObject());
    return {local.x * s.x * 0.5f / kPixelsPerUnit, local.y * s.y * 0.5f / kPixelsPerUnit};
}

void CircleCollider2D::fields(Fields& f) {
    f("radius", radius);
    f("offset", offset);
}

Vec2 CircleCollider2D::worldExtents() const {
    const Vec2 rect = gameObject().transform().size;
    const float r = radius > 0 ? radius : std::min(rect.x, rect.y) * 0.5f;
    const Vec2 s = effectiveScale(gameObject());
    return {r * std::max(s.x, s.y) / kPixelsPerUnit, 0};
}

// ---------------------------------------------------------------- system

struct PhysicsSystem::Impl : b2ContactListener {
    struct Entry {
        Ref<Collider2D> collider;
        bool used = false;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        b2Vec2 position{0, 0};
        float angle = 0;
        Vec2 extents;
        b2Vec2 centre{0, 0};
    };

    b2World world{b2Vec2(0, 0)};
    std::vector<Entry> entries;
    std::vector<int> freeSlots;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begun;

    Impl() { world.SetContactListener(this); }

    void BeginContact(b2Contact* contact) override {
        const auto a = contact->GetFixtureA()->GetUserData().pointer;
        const auto b = contact->GetFixtureB()->GetUserData().pointer;
        if (a == 0 || b == 0) return;
        begun.emplace_back(entries[a - 1].collider, entries[b - 1].collider);
    }

    void destroyBody(Entry& e) {
        if (e.body) world.DestroyBody(e.body);
        e.body = nullptr;
        e.fixture = nullptr;
    }

    void setShape(Entry& e, bool circle, Vec2 extents, b2Vec2 centre) {
        b2Shape* shape = e.fixture->GetShape();
        if (circle) {
            auto* c = static_cast<b2CircleShape*>(shape);
            c->m_radius = extents.x;
            c->m_p = centre;
        } else {
            auto* p = static_cast<b2PolygonShape*>(shape);
            p->SetAsBox(extents.x, extents.y, centre, 0);
            p->m_radius = 0;  // exact edges: no skin around the box
        }
        e.extents = extents;
        e.centre = centre;
    }

    void createBody(Entry& e, int slot, bool circle, Vec2 extents, b2Vec2 centre) {
        b2BodyDef def;
        // Dynamic bodies with sensor fixtures: Box2D reports contacts only when one side is
        // dynamic, and sensors never push each other.
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        def.position = e.position;
        def.angle = e.angle;
        e.body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.isSensor = true;
        fd.density = 0;
        fd.userData.pointer = static_cast<uintptr_t>(slot) + 1;
        b2CircleShape circleShape;
        b2PolygonShape box;
        if (circle) {
            circleShape.m_radius = extents.x;
            circleShape.m_p = centre;
            fd.shape = &circleShape;
        } else {
            box.SetAsBox(extents.x, extents.y, centre, 0);
            box.m_radius = 0;
            fd.shape = &box;
        }
        e.fixture = e.body->CreateFixture(&fd);
        e.extents = extents;
        e.centre = centre;
    }

    void sync(Entry& e, int slot) {
        Collider2D* c = e.collider.get();
        const GameObject& o = c->gameObject();
        const bool circle = c->isCircle();
        Vec2 extents;
        bool want = c->isActiveAndEnabled() && !o.destroyPending();
        if (want) {
            extents = c->worldExtents();
            want = extents.x > 0 && (circle || extents.y > 0);
        }
        if (!want) {
            destroyBody(e);
            return;
        }
        const Vec3 wp = o.worldPosition();
        const float angle = o.worldEuler().z * kRadians;
        const Vec2 s = effectiveScale(o);
        const b2Vec2 centre(c->offset.x * s.x / kPixelsPerUnit, c->offset.y * s.y / kPixelsPerUnit);
        const b2Vec2 position(wp.x, wp.y);
        // Every number of the data is finite, but a place far out, scaled by its parents, may
        // not be: such a collider touches nothing (Box2D would stop the program on it).
        if (!position.IsValid() || !centre.IsValid() || !std::isfinite(angle) ||
            !std::isfinite(extents.x) || !std::isfinite(extents.y)) {
            destroyBody(e);
            return;
        }
        if (!e.body) {
            e.position = position;
            e.angle = angle;
            createBody(e, slot, circle, extents, centre);
            return;
        }
        // The shape is changed in place, never rebuilt: a rebuilt fixture would lose its contacts
        // and report them as new, so a pulsing tool would "touch" its target every frame.
        const bool reshaped =
            !(extents == e.extents) || e.centre.x != centre.x || e.centre.y != centre.y;
        if (reshaped) setShape(e, circle, extents, centre);
        if (reshaped || position.x != e.position.x || position.y != e.position.y ||
            angle != e.angle) {
            e.position = position;
            e.angle = angle;
            e.body->SetTransform(position, angle);
            e.body->SetAwake(true);
        }
    }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    for (auto& e : impl_->entries)
        if (Collider2D* c = e.collider.get()) {
            c->system_ = nullptr;
            c->slot_ = -1;
        }
}

void PhysicsSystem::attach(Collider2D& c) {
    if (c.system_) return;
    int slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<int>(impl_->entries.size());
        impl_->entries.emplace_back();
    }
    auto& e = impl_->entries[static_cast<size_t>(slot)];
    e = Impl::Entry{};
    e.collider = Ref<Collider2D>(&c);
    e.used = true;
    c.system_ = this;
    c.slot_ = slot;
}

void PhysicsSystem::detach(Collider2D& c) {
    if (c.system_ != this || c.slot_ < 0) return;
    auto& e = impl_->entries[static_cast<size_t>(c.slot_)];
    impl_->destroyBody(e);
    e = Impl::Entry{};
    impl_->freeSlots.push_back(c.slot_);
    c.system_ = nullptr;
    c.slot_ = -1;
}

size_t PhysicsSystem::liveBodies() const {
    return static_cast<size_t>(
        std::count_if(impl_->entries.begin(), impl_->entries.end(),
                      [](const Impl::Entry& e) { return e.body != nullptr; }));
}

void PhysicsSystem::objectRemoved(World&, GameObject& object) {
    for (auto& comp : object.components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get())) detach(*c);
}

void PhysicsSystem::contacts(World& world) {
    Impl& m = *impl_;
    for (size_t i = 0; i < m.entries.size(); ++i) {
        Impl::Entry& e = m.entries[i];
        if (!e.used) continue;
        if (!e.collider.get()) {  // gone without saying goodbye: free its place
            m.destroyBody(e);
            e = Impl::Entry{};
            m.freeSlots.push_back(static_cast<int>(i));
            continue;
        }
        m.sync(e, static_cast<int>(i));
    }
    m.begun.clear();
    // Only the contact half of a Box2D step: find the new pairs in the broad phase, then update
    // every pair and report the begins. The solver half (islands, integration) has nothing to do
    // for bodies that only ever follow the scene, and costs more than the contacts themselves.
    auto& contactManager = const_cast<b2ContactManager&>(m.world.GetContactManager());
    contactManager.FindNewContacts();
    contactManager.Collide();
    // Every body sleeps between steps and only a moved or reshaped one wakes: Box2D then tests
    // only the pairs where something changed. Two still shapes cannot start touching, so no begin
    // is missed, and a level with one dragged tool costs one body's worth of work.
    for (auto& e : m.entries)
        if (e.body && e.body->IsAwake()) e.body->SetAwake(false);
    // Delivered after the step, never inside it: handlers may move, hide or destroy anything.
    const auto begun = std::move(m.begun);
    m.begun.clear();
    auto deliverTo = [&world](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
        Collider2D* a = self.get();
        Collider2D* b = other.get();
        if (!a || !b) return;
        GameObject& mine = a->gameObject();
        GameObject& theirs = b->gameObject();
        if (&mine == &theirs) return;
        std::vector<Ref<Component>> handlers;
        for (auto& c : mine.components())
            if (dynamic_cast<ContactHandler*>(c.get())) handlers.emplace_back(c.get());
        for (auto& h : handlers) {
            Component* c = h.get();
            // A handler whose object an earlier handler hid or destroyed hears nothing more.
            if (!c || !live(mine) || !other.get()) continue;
            world.deliver("contact " + mine.name() + " " + theirs.name(),
                          [&] { dynamic_cast<ContactHandler*>(c)->onContactBegin(theirs); });
        }
    };
    const auto* input = world.system<InputSystem>();
    for (const auto& [a, b] : begun) {
        const Collider2D* ca = a.get();
        const Collider2D* cb = b.get();
        const GameObject* held = input ? input->draggedObject() : nullptr;
        if (ca && cb && secondGoesFirst(world, ca->gameObject(), cb->gameObject(), held)) {
            deliverTo(b, a);
            deliverTo(a, b);
        } else {
            deliverTo(a, b);
            deliverTo(b, a);
        }
    }
}

}  // namespace tb
