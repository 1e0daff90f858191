#pragma once
// The component registry: for every class that scene data may name, a factory, a method table
// for calls by name (button bindings, delayed calls, tween callbacks, animation events) and
// whether it has a per-frame update. Each source folder registers its classes explicitly, so
// linking a static library never drops one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace tb {

class GameObject;

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
    bool hasUpdate = false;
};

// A screen contract: what a component's code expects of the scene around it. `report` is called
// with a message (naming the object path) for every break.
using ContractCheck = std::function<void(const Component& c, const std::function<void(std::string)>& report)>;
// A check of a whole screen (every template), whatever its components.
using ScreenCheck = std::function<void(const GameObject& screen, const std::function<void(std::string)>& report)>;

class Registry {
public:
    static Registry& global();

    template <class T>
    class Builder {
    public:
        explicit Builder(ClassInfo& info) : info_(info) {}
        // A method reachable by name. Each name is registered once per class: a second one is
        // a ProgrammerError, so two units can never silently fight over a name.
        Builder& method(const std::string& name, void (T::*fn)()) {
            return add(name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
        }
        // A method reachable by name that is written outside the class (a level adds the delayed
        // calls of a toolkit component from its own unit, so the toolkit never knows the level).
        Builder& function(const std::string& name, std::function<void(T&)> fn) {
            return add(name, [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); });
        }
        // A timed routine reachable by name: calling it starts the routine on the component.
        Builder& routine(const std::string& name, Routine (T::*fn)()) {
            return add(name, [fn](Component& c) {
                T& self = static_cast<T&>(c);
                self.startRoutine((self.*fn)());
            });
        }
        // Takes over every method a registered base class has.
        template <class Base>
        Builder& inherits() {
            const ClassInfo* base = Registry::global().find(typeid(Base));
            if (base)
                for (auto& [name, fn] : base->methods) info_.methods.try_emplace(name, fn);
            return *this;
        }

    private:
        Builder& add(const std::string& name, std::function<void(Component&)> call) {
            if (!info_.methods.try_emplace(name, std::move(call)).second)
                throw ProgrammerError(info_.name + "." + name + " is registered twice");
            return *this;
        }
        ClassInfo& info_;
    };

    // Registers T under `name` (the name scene data uses in "type"). Every class is registered
    // once, at start: a second registration of the name is a ProgrammerError.
    template <class T>
    Builder<T> add(const std::string& name) {
        ClassInfo& info = fresh(name, typeid(T));
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.hasUpdate = !std::is_same_v<decltype(&T::update), decltype(&Component::update)>;
        return Builder<T>(info);
    }
    // An abstract base that only lends methods to subclasses.
    template <class T>
    Builder<T> addBase(const std::string& name) {
        return Builder<T>(fresh(name, typeid(T)));
    }
    // The builder of a class registered earlier, for a unit that adds methods to it (a level adds
    // its tool routines to ApplicatorListener). A ProgrammerError when T is not registered as `name`.
    template <class T>
    Builder<T> extend(const std::string& name) {
        auto it = byName_.find(name);
        if (it == byName_.end() || it->second->type != std::type_index(typeid(T)))
            throw ProgrammerError(name + " is extended before it is registered");
        return Builder<T>(*it->second);
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    // The registered class of a component object, walking to the most derived registered type.
    const ClassInfo* classOf(const Component& c) const;

    void addContract(const std::string& className, ContractCheck check);
    const std::vector<ContractCheck>* contracts(const std::string& className) const;
    void addScreenCheck(ScreenCheck check);
    const std::vector<ScreenCheck>& screenChecks() const { return screenChecks_; }

    // Forgets every class and contract (a test that registers fixture classes of its own).
    void clear();

private:
    ClassInfo& fresh(const std::string& name, std::type_index type);
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::unordered_map<std::string, std::vector<ContractCheck>> contracts_;
    std::vector<ScreenCheck> screenChecks_;
};

}  // namespace tb
