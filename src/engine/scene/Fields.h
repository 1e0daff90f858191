#pragma once
// Field lists: each component class declares the fields that scene data may fill, once, in a
// `fields(Fields& f)` override: `f("obj", obj); f("obj1", obj1);`. The loader walks the list to
// read, and the checker walks it to validate; a key in the data that is not in the list is an
// error, so a typo in a scene file never fails silently.
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace tb {

class Template;
struct ClassInfo;

// A reference to an object template ("@scenes/burst.json" in scene data). Templates live as
// long as the library that loaded them, which is the whole run.
using TemplateRef = const Template*;

// A click binding: call `method` on the components of `target` (all of them, or only those of
// class `component` when it is given).
struct Binding {
    Ref<GameObject> target;
    std::string component;
    std::string method;
};

struct EnumName {
    const char* name;
    int value;
};

enum class AssetKind { Sprite, Sound, Animation, Font };

class Fields {
public:
    virtual ~Fields() = default;

    virtual void value(const char* name, bool& v) = 0;
    virtual void value(const char* name, int& v) = 0;
    virtual void value(const char* name, float& v) = 0;
    virtual void value(const char* name, std::string& v) = 0;
    virtual void value(const char* name, Vec2& v) = 0;
    virtual void value(const char* name, Vec3& v) = 0;
    virtual void value(const char* name, Color& v) = 0;
    virtual void value(const char* name, std::vector<float>& v) = 0;
    virtual void object(const char* name, Ref<GameObject>& v) = 0;
    virtual void objects(const char* name, std::vector<Ref<GameObject>>& v) = 0;
    virtual void templ(const char* name, TemplateRef& v) = 0;
    virtual void templs(const char* name, std::vector<TemplateRef>& v) = 0;
    virtual void bindings(const char* name, std::vector<Binding>& v) = 0;
    virtual void asset(const char* name, std::string& path, AssetKind kind) = 0;
    virtual void enumeration(const char* name, int& v, std::span<const EnumName> names) = 0;
    // A reference to a component of class `type` on the object that "#id" names.
    // `accepts` tells whether a component is of the wanted type; `assign` stores it.
    virtual void component(const char* name, const std::function<bool(const Component*)>& accepts,
                           const std::function<void(Component*)>& assign) = 0;

    void operator()(const char* n, bool& v) { value(n, v); }
    void operator()(const char* n, int& v) { value(n, v); }
    void operator()(const char* n, float& v) { value(n, v); }
    void operator()(const char* n, std::string& v) { value(n, v); }
    void operator()(const char* n, Vec2& v) { value(n, v); }
    void operator()(const char* n, Vec3& v) { value(n, v); }
    void operator()(const char* n, Color& v) { value(n, v); }
    void operator()(const char* n, std::vector<float>& v) { value(n, v); }
    void operator()(const char* n, Ref<GameObject>& v) { object(n, v); }
    void operator()(const char* n, std::vector<Ref<GameObject>>& v) { objects(n, v); }
    void operator()(const char* n, TemplateRef& v) { templ(n, v); }
    void operator()(const char* n, std::vector<TemplateRef>& v) { templs(n, v); }
    void operator()(const char* n, std::vector<Binding>& v) { bindings(n, v); }
    template <class C>
        requires std::is_base_of_v<Component, C>
    void operator()(const char* n, Ref<C>& v) {
        component(
            n, [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; },
            [&v](Component* c) { v = Ref<C>(dynamic_cast<C*>(c)); });
    }
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* n, E& v, std::span<const EnumName> names) {
        int raw = static_cast<int>(v);
        enumeration(n, raw, names);
        v = static_cast<E>(raw);
    }
};

}  // namespace tb
