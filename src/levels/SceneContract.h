#pragma once
// What a level script's code expects of its scene, written as checks that --check runs on an
// unwoken copy of the screen. Every break names the object path, so whoever edits a level file
// sees where the data and the code disagree before a child finds a dead button.
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"

class SceneContract {
  public:
    using Report = std::function<void(std::string)>;
    SceneContract(const tb::Component& c, const Report& report);

    // The object a field names, or nullptr after reporting that it is empty.
    tb::GameObject* object(const char* field, const tb::Ref<tb::GameObject>& ref);
    // Reports an array that is shorter than `count` or has empty items among its first `count`.
    void objects(const char* field, const std::vector<tb::Ref<tb::GameObject>>& list, size_t count);
    void templ(const char* field, tb::TemplateRef t);
    // The first component of a registered class, or nullptr after reporting it missing.
    tb::Component* hasComponent(const tb::GameObject& o, const char* className,
                                const std::string& what);
    void startsInactive(const tb::GameObject& o, const std::string& what);
    void startsActive(const tb::GameObject& o, const std::string& what);
    // The component must be there and left disabled: a level step switches it on.
    void startsDisabled(const tb::GameObject& o, const char* className, const std::string& what);
    // The first object of that name in the screen, or nullptr after reporting it missing.
    tb::GameObject* named(const std::string& name);
    // The object's button runs `method` of the checked component's class on its object.
    void boundTo(const tb::GameObject& button, const std::string& className,
                 const std::string& method);

    // The screen the checked component sits in: the nearest ancestor with a Canvas.
    tb::GameObject& screen() const { return *screen_; }
    void fail(const std::string& message) const { report_(message); }

  private:
    const tb::Component& component_;
    const Report& report_;
    tb::GameObject* screen_;
};

// A path relative to the screen ("homeButton", "grid/cookingfun"), for messages.
std::string screenPath(const tb::GameObject& screen, const tb::GameObject& o);
