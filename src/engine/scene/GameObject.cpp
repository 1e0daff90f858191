/*
 * Keeps the scene tree and converts between local and world coordinates. Local positions are
 * pixels in the parent's space, world positions are units from the screen centre, and nothing is
 * cached: each query walks the parent chain. Children and components are owned through unique_ptr,
 * with roots owned by the World, so moving an object means moving its pointer between lists.
 * Changes in effective activity and new components are announced to the World, which runs the
 * lifecycle.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace tb {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Rotations about x or y are drawn as a squash of the other axis, so they scale positions too.
Vec2 effectiveScale(const Transform& t) {
    return {t.localScale.x * std::cos(t.localEuler.y * kDegrees),
            t.localScale.y * std::cos(t.localEuler.x * kDegrees)};
}

// Maps a point in a parent's local pixels into its own parent's pixels.
Vec3 toParentSpace(const Transform& t, Vec3 p) {
    // Scale first, then turn about z, then move. With scale 2, a 90 degree turn and position (5,
    // 5), the point (10, 0) becomes (20, 0), then (0, 20), then (5, 25).
    const Vec2 s = effectiveScale(t);
    const float x = p.x * s.x, y = p.y * s.y;
    const float c = std::cos(t.localEuler.z * kDegrees), sn = std::sin(t.localEuler.z * kDegrees);
    return {t.localPosition.x + x * c - y * sn, t.localPosition.y + x * sn + y * c,
            t.localPosition.z + p.z * t.localScale.z};
}

// The inverse of toParentSpace, so its steps are undone in the opposite order: move, turn, scale.
// An axis with scale 0 cannot be inverted and gives 0 instead of a division by zero.
Vec3 fromParentSpace(const Transform& t, Vec3 p) {
    const float dx = p.x - t.localPosition.x, dy = p.y - t.localPosition.y;
    const float c = std::cos(t.localEuler.z * kDegrees), sn = std::sin(t.localEuler.z * kDegrees);
    const float x = dx * c + dy * sn, y = -dx * sn + dy * c;
    const Vec2 s = effectiveScale(t);
    const float z = t.localScale.z != 0 ? (p.z - t.localPosition.z) / t.localScale.z : 0;
    return {s.x != 0 ? x / s.x : 0, s.y != 0 ? y / s.y : 0, z};
}

// Position in canvas pixels relative to the screen centre, through all parents.
Vec3 pixelPosition(const GameObject& o) {
    // An object's own position is already in its parent's space, so its own scale and rotation
    // play no part; only the ancestors' do.
    Vec3 p = o.transform().localPosition;
    for (const GameObject* a = o.parent(); a; a = a->parent()) p = toParentSpace(a->transform(), p);
    return p;
}

}  // namespace

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Members are destroyed in reverse order of declaration, which alone would drop components_ before
// children_; the explicit clears turn that round.
GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it refers to.
    children_.clear();
    components_.clear();
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* a = parent_; a; a = a->parent_) p = a->name_ + "/" + p;
    return p;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (on == active_) return;
    // Under a hidden parent only the flag changes, as the object stays inactive in the hierarchy
    // either way. The flag is set before the world is told, so activeInHierarchy() then gives the
    // new state.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = on;
    if (parentActive) world_->activationChanged(*this, on);
}

void GameObject::destroy() { world_->scheduleDestroy(*this); }

GameObject& GameObject::child(size_t i) const {
    if (i >= children_.size())
        throw MissingReference(path() + " has no child " + std::to_string(i));
    return *children_[i];
}

void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so making an object its own parent is refused as well.
    for (GameObject* a = newParent; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // Position and activity both depend on the parent chain, so they are read before parent_
    // changes.
    const Vec3 world = worldPosition();
    const bool wasActive = activeInHierarchy();
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Takes ownership before the erase; erasing the slot while it still held the pointer would
    // destroy this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : world_->roots_;
    to.push_back(std::move(self));
    parent_ = newParent;
    // Only the position is restored. Local rotation and scale stay as they were, so the object can
    // look different under a turned or scaled parent.
    setWorldPosition(world);
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) world_->activationChanged(*this, nowActive);
}

void GameObject::setAsLastSibling() {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
    // Moves one slot to the end and keeps the order of the others: A, B, C with A chosen becomes
    // B, C, A.
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

Vec3 GameObject::worldPosition() const { return pixelPosition(*this) * (1.0f / kPixelsPerUnit); }

void GameObject::setWorldPosition(Vec3 p) {
    Vec3 pixels = p * kPixelsPerUnit;
    if (parent_) {
        // Walk down from the root: invert each ancestor's mapping in turn.
        std::vector<const GameObject*> chain;
        // Collected from the parent up to the root, then read backwards, because the outermost
        // mapping has to be undone first.
        for (const GameObject* a = parent_; a; a = a->parent_) chain.push_back(a);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            pixels = fromParentSpace((*it)->transform(), pixels);
    }
    transform_.localPosition = pixels;
}

Vec3 GameObject::worldEuler() const {
    Vec3 e = transform_.localEuler;
    for (const GameObject* a = parent_; a; a = a->parent_) e = e + a->transform_.localEuler;
    return e;
}

void GameObject::setWorldEuler(Vec3 e) {
    Vec3 parentEuler = parent_ ? parent_->worldEuler() : Vec3{};
    // Matches worldEuler, which adds angles up the chain: if the parents sum to 30 and 90 is
    // wanted, the local angle becomes 60.
    transform_.localEuler = e - parentEuler;
}

Vec3 GameObject::worldScale() const {
    Vec3 s = transform_.localScale;
    for (const GameObject* a = parent_; a; a = a->parent_) {
        s.x *= a->transform_.localScale.x;
        s.y *= a->transform_.localScale.y;
        s.z *= a->transform_.localScale.z;
    }
    return s;
}

Vec2 GameObject::canvasCentre() const {
    const Vec3 p = pixelPosition(*this);
    // Pixel positions have y up from the centre, the canvas has y down from the top, hence the
    // minus. On the 1024 x 768 canvas, (100, 50) gives (612, 334).
    return {kCanvasWidth / 2 + p.x, kCanvasHeight / 2 - p.y};
}

Component* GameObject::findComponent(std::string_view className) const {
    const ClassInfo* info = Registry::global().find(className);
    if (!info) return nullptr;
    // Compares class records, so only the exact class matches, unlike findComponent<T>(), whose
    // cast also accepts derived classes.
    for (auto& c : components_)
        if (c->info_ == info) return c.get();
    return nullptr;
}

Component& GameObject::attach(std::unique_ptr<Component> c, std::type_index type) {
    const ClassInfo* info = Registry::global().find(type);
    if (!info) throw LoadError(std::string("component type not registered: ") + type.name());
    return attach(std::move(c), *info);
}

Component& GameObject::attach(std::unique_ptr<Component> c, const ClassInfo& info) {
    // Owner and class record are set before componentAttached, so gameObject(), world() and
    // classInfo() work as soon as the world sees the component.
    c->owner_ = this;
    c->info_ = &info;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->componentAttached(ref);
    return ref;
}

bool GameObject::answers(std::string_view name) const {
    const std::string key(name);
    // Looks only at the class's method table; a disabled component or a hidden object still
    // answers.
    for (auto& c : components_)
        if (c->info_->methods.count(key)) return true;
    return false;
}

bool GameObject::sendMessage(std::string_view name) {
    bool any = false;
    const std::string key(name);
    // Collect first: a method may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_)
        if (c->info_->methods.count(key)) targets.emplace_back(c.get());
    for (auto& t : targets) {
        // Null when an earlier call in this loop destroyed the component; it is then skipped. A
        // result of true means some target was still alive at its turn, even if its method then
        // failed.
        if (Component* c = t.get()) {
            any = true;
            // Each component's call is its own event: a missing reference in one ends only it.
            world_->deliver(key, [&] { c->info_->methods.at(key)(*c); });
        }
    }
    return any;
}

}  // namespace tb
