#pragma once
// What a screen's code expects of its scene, written as checks that --check runs on an unwoken
// copy of the screen. Every break names the object's path, so whoever edits a screen file sees
// where the data and the code disagree before a child finds a dead button. The menus and the
// levels use the same checks.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace kit {

// The smallest thing a young child can reliably hit with a finger, in canvas pixels.
inline constexpr float kMinTouch = 96;

class ScreenContract {
  public:
    using Report = std::function<void(std::string)>;
    // Checks made on behalf of component `c` (its object is where bindings must point).
    ScreenContract(const tb::Component& c, const Report& report);

    // The object a field names, or nullptr after reporting that it is empty.
    tb::GameObject* object(const char* field, const tb::Ref<tb::GameObject>& ref);
    // The same, for an object that must start active (shown) or inactive (hidden): the field's
    // name words the report.
    tb::GameObject* activeAtStart(const char* field, const tb::Ref<tb::GameObject>& ref);
    tb::GameObject* inactiveAtStart(const char* field, const tb::Ref<tb::GameObject>& ref);
    // A field whose object the rules also find by name (a button table, a row) must name one of
    // the objects of that name; when none has it, the check that looks for the name reports it.
    void namedAs(const char* field, const tb::GameObject& o, const std::string& name);
    // Reports an array that is shorter than `count` or has empty items among its first `count`.
    void objects(const char* field, const std::vector<tb::Ref<tb::GameObject>>& list, size_t count);
    void templ(const char* field, tb::TemplateRef t);
    // The component a field names (a particle system, an audio source), or nullptr after
    // reporting that it names none; `kind` words the report ("particle system").
    template <class T>
    T* component(const char* field, const tb::Ref<T>& ref, const char* kind) {
        T* c = ref.get();
        if (!c) fail(std::string("field \"") + field + "\" names no " + kind);
        return c;
    }
    // The first component of a registered class, or nullptr after reporting it missing.
    tb::Component* hasComponent(const tb::GameObject& o, const char* className,
                                const std::string& what);
    // Child i of the object, or nullptr after reporting it missing.
    tb::GameObject* child(const tb::GameObject& o, size_t i, const std::string& what);
    void startsInactive(const tb::GameObject& o, const std::string& what);
    void startsActive(const tb::GameObject& o, const std::string& what);
    // The component must be there and left disabled: a step switches it on (`why` says which).
    void startsDisabled(const tb::GameObject& o, const char* className, const std::string& what,
                        const std::string& why = "");
    // The component must be there and start enabled.
    void startsEnabled(const tb::GameObject& o, const char* className, const std::string& what);
    // The first object of that name in the screen, or nullptr after reporting it missing.
    tb::GameObject* named(const std::string& name);
    // Every object of that name, or of that tag, in hierarchy order (no report when none).
    std::vector<tb::GameObject*> allNamed(const std::string& name) const;
    std::vector<tb::GameObject*> allTagged(const std::string& tag) const;
    // The object's button runs `method` of the checked component's class on its object.
    void boundTo(const tb::GameObject& button, const std::string& className,
                 const std::string& method);
    // Some object of that name carries a Button bound to `className.method` on the checked
    // component's object (a name may also belong to a tool or a picture).
    void button(const std::string& name, const std::string& className, const std::string& method);
    // A target a tool is brought onto: a collider, and big enough to hit.
    void reachable(const tb::GameObject& o, const std::string& what);

    // The screen the checked component sits in: the nearest ancestor with a Canvas.
    tb::GameObject& screen() const { return *screen_; }
    // The object's path in the screen, for messages.
    std::string where(const tb::GameObject& o) const;
    // Reports a break. One break is reported once, however many checks find it: the same
    // message, or a message under the same key (a missing child, a component in the wrong start
    // state), comes out the first time only.
    void fail(const std::string& message) const { failOnce(message, message); }
    void failOnce(const std::string& key, const std::string& message) const;

  private:
    const tb::Component& component_;
    const Report& report_;
    tb::GameObject* screen_;
    mutable std::set<std::string> reported_;
};

// A path relative to the screen ("homeButton", "grid/cookingfun"), for messages.
std::string screenPath(const tb::GameObject& screen, const tb::GameObject& o);
// Whether the object carries a box or circle collider.
bool hasCollider(const tb::GameObject& o);
// Whether the object is `ancestor` or lies somewhere below it.
bool within(const tb::GameObject& o, const tb::GameObject& ancestor);
// Every object a finger presses on a screen, buttons and draggable things, by its rectangle at
// the scale the scene gives it, must be at least kMinTouch on each side.
void checkTouchSizes(const tb::GameObject& screen, const ScreenContract::Report& report);

}  // namespace kit
