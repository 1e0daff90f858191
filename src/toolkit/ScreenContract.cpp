#include "toolkit/ScreenContract.h"

#include <cmath>

#include "engine/physics/Physics.h"

namespace kit {

namespace {

tb::GameObject* screenOf(tb::GameObject& o) {
    tb::GameObject* top = &o;
    for (tb::GameObject* p = &o; p; p = p->parent()) {
        if (p->findComponent<tb::Canvas>()) return p;
        top = p;
    }
    return top;
}

void collect(tb::GameObject& root, const std::function<bool(const tb::GameObject&)>& keep,
             std::vector<tb::GameObject*>& out) {
    if (keep(root)) out.push_back(&root);
    for (auto& child : root.children()) collect(*child, keep, out);
}

std::string pixels(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

// The size a finger meets: the rectangle (or a collider's own box) at the scene's scale.
tb::Vec2 touchSize(const tb::GameObject& o, tb::Vec2 size) {
    const tb::Vec3 scale = o.worldScale();
    return {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
}

bool pressable(const tb::GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<const tb::Button*>(c.get()) ||
            dynamic_cast<const tb::DragHandler*>(c.get()))
            return true;
    return false;
}

}  // namespace

std::string screenPath(const tb::GameObject& screen, const tb::GameObject& o) {
    std::string path;
    for (const tb::GameObject* p = &o; p && p != &screen; p = p->parent())
        path = path.empty() ? p->name() : p->name() + "/" + path;
    return path.empty() ? screen.name() : path;
}

bool hasCollider(const tb::GameObject& o) {
    return o.findComponent<tb::BoxCollider2D>() || o.findComponent<tb::CircleCollider2D>();
}

bool within(const tb::GameObject& o, const tb::GameObject& ancestor) {
    for (const tb::GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

void checkTouchSizes(const tb::GameObject& screen, const ScreenContract::Report& report) {
    std::vector<tb::GameObject*> touched;
    collect(const_cast<tb::GameObject&>(screen), pressable, touched);
    for (const tb::GameObject* o : touched) {
        const tb::Vec2 size = touchSize(*o, o->transform().size);
        if (size.x < kMinTouch || size.y < kMinTouch)
            report(screenPath(screen, *o) + " is " + pixels(size.x) + " x " + pixels(size.y) +
                   " canvas px; a child's finger needs at least 96 x 96");
    }
}

ScreenContract::ScreenContract(const tb::Component& c, const Report& report)
    : component_(c), report_(report), screen_(screenOf(c.gameObject())) {}

std::string ScreenContract::where(const tb::GameObject& o) const {
    return screenPath(*screen_, o);
}

tb::GameObject* ScreenContract::object(const char* field, const tb::Ref<tb::GameObject>& ref) {
    tb::GameObject* o = ref.get();
    if (!o) fail(std::string("field \"") + field + "\" names no object");
    return o;
}

tb::GameObject* ScreenContract::activeAtStart(const char* field,
                                             const tb::Ref<tb::GameObject>& ref) {
    tb::GameObject* o = object(field, ref);
    if (o) startsActive(*o, field);
    return o;
}

tb::GameObject* ScreenContract::inactiveAtStart(const char* field,
                                               const tb::Ref<tb::GameObject>& ref) {
    tb::GameObject* o = object(field, ref);
    if (o) startsInactive(*o, field);
    return o;
}

void ScreenContract::namedAs(const char* field, const tb::GameObject& o, const std::string& name) {
    const auto named = allNamed(name);
    if (named.empty() || o.name() == name) return;
    fail(std::string("field \"") + field + "\" names " + where(o) + ", not the object named \"" +
         name + "\" (" + where(*named.front()) + ")");
}

void ScreenContract::objects(const char* field, const std::vector<tb::Ref<tb::GameObject>>& list,
                             size_t count) {
    if (list.size() < count)
        fail(std::string("field \"") + field + "\" has " + std::to_string(list.size()) +
             " items, needs " + std::to_string(count));
    for (size_t i = 0; i < list.size() && i < count; ++i)
        if (!list[i].get())
            fail(std::string("field \"") + field + "\" item " + std::to_string(i) +
                 " names no object");
}

void ScreenContract::templ(const char* field, tb::TemplateRef t) {
    if (!t) fail(std::string("field \"") + field + "\" names no template");
}

void ScreenContract::failOnce(const std::string& key, const std::string& message) const {
    if (reported_.insert(key).second) report_(message);
}

tb::Component* ScreenContract::hasComponent(const tb::GameObject& o, const char* className,
                                            const std::string& what) {
    tb::Component* c = o.findComponent(className);
    if (!c)
        failOnce("no " + where(o) + " " + className,
                 what + " (" + where(o) + ") has no " + className);
    return c;
}

tb::GameObject* ScreenContract::child(const tb::GameObject& o, size_t i, const std::string& what) {
    if (i < o.childCount()) return &o.child(i);
    failOnce("child " + where(o) + " " + std::to_string(i),
             what + " (" + where(o) + ") has " + std::to_string(o.childCount()) +
                 " children, needs a child " + std::to_string(i));
    return nullptr;
}

void ScreenContract::startsInactive(const tb::GameObject& o, const std::string& what) {
    if (o.activeSelf())
        failOnce("active " + where(o), what + " (" + where(o) + ") must start inactive");
}

void ScreenContract::startsActive(const tb::GameObject& o, const std::string& what) {
    if (!o.activeSelf())
        failOnce("active " + where(o), what + " (" + where(o) + ") must start active");
}

void ScreenContract::startsDisabled(const tb::GameObject& o, const char* className,
                                    const std::string& what, const std::string& why) {
    if (tb::Component* c = hasComponent(o, className, what); c && c->enabled())
        failOnce("enabled " + where(o) + " " + className, what + " (" + where(o) + "): its " +
                                                              className + " must start disabled" +
                                                              (why.empty() ? "" : ", " + why));
}

void ScreenContract::startsEnabled(const tb::GameObject& o, const char* className,
                                   const std::string& what) {
    if (tb::Component* c = hasComponent(o, className, what); c && !c->enabled())
        failOnce("enabled " + where(o) + " " + className,
                 what + " (" + where(o) + "): its " + className + " must start enabled");
}

tb::GameObject* ScreenContract::named(const std::string& name) {
    const auto all = allNamed(name);
    if (all.empty()) fail("the screen has no object named \"" + name + "\"");
    return all.empty() ? nullptr : all.front();
}

std::vector<tb::GameObject*> ScreenContract::allNamed(const std::string& name) const {
    std::vector<tb::GameObject*> out;
    collect(
        *screen_, [&](const tb::GameObject& o) { return o.name() == name; }, out);
    return out;
}

std::vector<tb::GameObject*> ScreenContract::allTagged(const std::string& tag) const {
    std::vector<tb::GameObject*> out;
    collect(
        *screen_, [&](const tb::GameObject& o) { return o.tag() == tag; }, out);
    return out;
}

namespace {

bool bound(const tb::Button& b, const tb::GameObject& button, const tb::GameObject& script,
           const std::string& className, const std::string& method) {
    for (const tb::Binding& binding : b.onClick) {
        const tb::GameObject* target = binding.target ? binding.target.get() : &button;
        if (binding.method == method &&
            (binding.component.empty() || binding.component == className) && target == &script)
            return true;
    }
    return false;
}

}  // namespace

void ScreenContract::boundTo(const tb::GameObject& button, const std::string& className,
                             const std::string& method) {
    const auto* b = button.findComponent<tb::Button>();
    if (!b) {
        fail(where(button) + " has no Button");
        return;
    }
    if (!bound(*b, button, component_.gameObject(), className, method))
        fail(where(button) + ": its click is not bound to " + className + "." + method + " on " +
             where(component_.gameObject()));
}

void ScreenContract::button(const std::string& name, const std::string& className,
                            const std::string& method) {
    const auto all = allNamed(name);
    if (all.empty()) {
        fail("the screen has no button named \"" + name + "\"");
        return;
    }
    const tb::GameObject* withButton = nullptr;
    for (const tb::GameObject* o : all) {
        const auto* b = o->findComponent<tb::Button>();
        if (!b) continue;
        if (bound(*b, *o, component_.gameObject(), className, method)) return;
        withButton = o;
    }
    if (withButton)
        boundTo(*withButton, className, method);
    else
        fail(where(*all.front()) + " has no Button, yet \"" + name + "\" is a button of " +
             className);
}

void ScreenContract::reachable(const tb::GameObject& o, const std::string& what) {
    if (!hasCollider(o)) {
        fail(what + " (" + where(o) +
             ") has no BoxCollider2D or CircleCollider2D, so no tool can "
             "reach it");
        return;
    }
    tb::Vec2 box = o.transform().size;
    if (const auto* b = o.findComponent<tb::BoxCollider2D>(); b && (b->size.x > 0 || b->size.y > 0))
        box = b->size;
    if (const auto* c = o.findComponent<tb::CircleCollider2D>(); c && c->radius > 0)
        box = {2 * c->radius, 2 * c->radius};
    const tb::Vec2 size = touchSize(o, box);
    if (size.x < kMinTouch || size.y < kMinTouch)
        fail(what + " (" + where(o) + ") is " + pixels(size.x) + " x " + pixels(size.y) +
             " canvas px to reach; a child needs at least 96 x 96");
}

}  // namespace kit
