#pragma once
// The base of every behaviour on a GameObject, with the lifecycle hooks the world calls:
// awake once when the object is first active in the hierarchy (even if the component is
// disabled), onEnable/onDisable as it becomes effective or not, start once before its first
// update, update every frame while enabled on an active object, onDestroy when removed.
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/scene/Routine.h"

namespace tb {

class GameObject;
class World;
class Fields;
struct ClassInfo;

class Component : public Handled {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;
    const ClassInfo& classInfo() const { return *info_; }

    bool enabled() const { return enabled_; }
    // Changing the flag calls onEnable/onDisable when the object is active in the hierarchy.
    void setEnabled(bool on);
    // Enabled, awake, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The fields that scene data fills, declared once per class.
    virtual void fields(Fields&) {}

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Starts a timed routine owned by this component's object; its first step runs now.
    void startRoutine(Routine routine);
    // Calls `method` (by name, on this component) after `seconds`; still delivered if the object
    // was hidden meanwhile, dropped if it was destroyed.
    void invoke(std::string method, double seconds);

private:
    friend class World;
    friend class Template;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const ClassInfo* info_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace tb
