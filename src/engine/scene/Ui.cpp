/*
 * Tells the loader which keys an image and a text read, and turns a press on a button into calls
 * on scene objects. Each binding resolves its target at the moment it runs, so it sees what
 * earlier bindings left behind.
 */
#include "engine/scene/Ui.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace tb {

void Image::fields(Fields& f) {
    f.asset("sprite", sprite, AssetKind::Sprite);
    f("color", color);
    f("raycastTarget", raycastTarget);
    f("preserveAspect", preserveAspect);
}

void Text::fields(Fields& f) {
    f("text", text);
    f.asset("font", font, AssetKind::Font);
    f("fontSize", fontSize);
    f("color", color);
    f("outline", outline);
}

void Button::click() {
    World& w = world();
    GameObject& self = gameObject();
    w.lastClicked = Ref<GameObject>(&self);
    Trace::global().event("click", self.name());
    // Copy: a binding may destroy this very button's screen.
    const std::vector<Binding> bindings = onClick;
    for (const Binding& b : bindings) {
        w.deliver("click " + self.name() + " -> " + b.method, [&] {
            // A binding without a live target falls back to the button's own object.
            GameObject& target = b.target ? *b.target : self;
            if (b.component.empty()) {
                target.sendMessage(b.method);
                return;
            }
            // Matches are collected as handles before any method runs, because a method may remove
            // a component that is still to be called.
            std::vector<Ref<Component>> hits;
            for (auto& c : target.components())
                if (c->classInfo().name == b.component) hits.emplace_back(c.get());
            if (hits.empty()) throw MissingReference(target.path() + " has no " + b.component);
            for (auto& h : hits)
                if (Component* c = h.get()) c->classInfo().methods.at(b.method)(*c);
        });
    }
}

}  // namespace tb
