#pragma once
// A named node of the scene tree: active flag, tag, parent, ordered children, transform and
// components. Children and components are owned; everything else refers to objects through
// Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace tb {

class World;
struct ClassInfo;

class GameObject : public Handled {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // Slash-separated names from the root, for messages.
    std::string path() const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Shows or hides the object; hiding ends the routines of everything that goes inactive.
    void setActive(bool on);
    // Marked by destroy(); removed at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    // Destroys the object and its subtree at the end of the frame.
    void destroy();
    // Survives scene loads. The game loads no second scene, so this is a marker only.
    void markPersistent() { persistent_ = true; }
    bool persistent() const { return persistent_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // Child i; throws MissingReference when there is no such child.
    GameObject& child(size_t i) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves the object under a new parent (nullptr: the scene root), keeping its world position.
    void setParent(GameObject* newParent);
    // Makes the object its parent's last child, so it draws above its siblings. Like setParent,
    // not for the middle of an update walk.
    void setAsLastSibling();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Vec2 anchoredPosition() const { return {transform_.localPosition.x, transform_.localPosition.y}; }
    void setAnchoredPosition(Vec2 p) {
        transform_.localPosition.x = p.x;
        transform_.localPosition.y = p.y;
    }
    // World position in world units (centre of the screen is 0,0; 10 units bottom to top).
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    // Sum of the Euler angles up the parents.
    Vec3 worldEuler() const;
    void setWorldEuler(Vec3 e);
    // Product of the local scales up the parents.
    Vec3 worldScale() const;
    // Centre of the object on the canvas, in canvas pixels from the top-left corner.
    Vec2 canvasCentre() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // First component of type T, or nullptr.
    template <class T>
    T* findComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // First component of type T; throws MissingReference when the object has none.
    template <class T>
    T& getComponent() const {
        if (T* t = findComponent<T>()) return *t;
        throw MissingReference(path() + " has no " + typeid(T).name());
    }
    // First component whose class is registered under `className`, or nullptr.
    Component* findComponent(std::string_view className) const;
    // Adds a component of a registered type; its lifecycle starts as the object's does.
    template <class T>
    T& addComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        attach(std::move(c), typeid(T));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c, std::type_index type);
    Component& attach(std::unique_ptr<Component> c, const ClassInfo& info);

    // Calls the method `name` on every component of this object that has it, each call as its
    // own event under the failure rule. Returns whether any component had it.
    bool sendMessage(std::string_view name);
    // Whether some component of this object has the method `name` reachable by name.
    bool answers(std::string_view name) const;

private:
    friend class World;
    friend class Template;
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace tb
