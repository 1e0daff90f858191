#include "levels/SceneContract.h"

namespace {

tb::GameObject* screenOf(tb::GameObject& o) {
    tb::GameObject* top = &o;
    for (tb::GameObject* p = &o; p; p = p->parent()) {
        if (p->findComponent<tb::Canvas>()) return p;
        top = p;
    }
    return top;
}

tb::GameObject* findIn(tb::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (auto& child : root.children())
        if (tb::GameObject* found = findIn(*child, name)) return found;
    return nullptr;
}

}  // namespace

std::string screenPath(const tb::GameObject& screen, const tb::GameObject& o) {
    std::string path;
    for (const tb::GameObject* p = &o; p && p != &screen; p = p->parent())
        path = path.empty() ? p->name() : p->name() + "/" + path;
    return path.empty() ? screen.name() : path;
}

SceneContract::SceneContract(const tb::Component& c, const Report& report)
    : component_(c), report_(report), screen_(screenOf(c.gameObject())) {}

tb::GameObject* SceneContract::object(const char* field, const tb::Ref<tb::GameObject>& ref) {
    tb::GameObject* o = ref.get();
    if (!o) fail(std::string("field \"") + field + "\" names no object");
    return o;
}

void SceneContract::objects(const char* field, const std::vector<tb::Ref<tb::GameObject>>& list,
                            size_t count) {
    if (list.size() < count)
        fail(std::string("field \"") + field + "\" has " + std::to_string(list.size()) +
             " items, needs " + std::to_string(count));
    for (size_t i = 0; i < list.size() && i < count; ++i)
        if (!list[i].get())
            fail(std::string("field \"") + field + "\" item " + std::to_string(i) +
                 " names no object");
}

void SceneContract::templ(const char* field, tb::TemplateRef t) {
    if (!t) fail(std::string("field \"") + field + "\" names no template");
}

tb::Component* SceneContract::hasComponent(const tb::GameObject& o, const char* className,
                                           const std::string& what) {
    tb::Component* c = o.findComponent(className);
    if (!c) fail(what + " (" + screenPath(*screen_, o) + ") has no " + className);
    return c;
}

void SceneContract::startsInactive(const tb::GameObject& o, const std::string& what) {
    if (o.activeSelf()) fail(what + " (" + screenPath(*screen_, o) + ") must start inactive");
}

void SceneContract::startsActive(const tb::GameObject& o, const std::string& what) {
    if (!o.activeSelf()) fail(what + " (" + screenPath(*screen_, o) + ") must start active");
}

void SceneContract::startsDisabled(const tb::GameObject& o, const char* className,
                                   const std::string& what) {
    if (tb::Component* c = hasComponent(o, className, what); c && c->enabled())
        fail(what + " (" + screenPath(*screen_, o) + "): its " + className +
             " must start disabled");
}

tb::GameObject* SceneContract::named(const std::string& name) {
    tb::GameObject* o = findIn(*screen_, name);
    if (!o) fail("the screen has no object named \"" + name + "\"");
    return o;
}

void SceneContract::boundTo(const tb::GameObject& button, const std::string& className,
                            const std::string& method) {
    const auto* b = button.findComponent<tb::Button>();
    const std::string where = screenPath(*screen_, button);
    if (!b) {
        fail(where + " has no Button");
        return;
    }
    for (const tb::Binding& binding : b->onClick) {
        const tb::GameObject* target = binding.target ? binding.target.get() : &button;
        if (binding.method == method &&
            (binding.component.empty() || binding.component == className) &&
            target == &component_.gameObject())
            return;
    }
    fail(where + ": its click is not bound to " + className + "." + method + " on " +
         screenPath(*screen_, component_.gameObject()));
}
