#include "engine/input/InputSystem.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Ui.h"
#include "engine/scene/World.h"

namespace tb {
namespace {

bool live(const Component* c) {
    return c && !c->gameObject().destroyPending() && c->isActiveAndEnabled();
}

DragHandler* asDragHandler(Component* c) {
    return dynamic_cast<DragHandler*>(c);
}

}  // namespace

GameObject* hitTest(const World& world, Vec2 p) {
    // Only the canvas can be touched: a press in a letterbox bar, or a scripted press on
    // something parked off-screen, reaches nothing.
    if (p.x < 0 || p.y < 0 || p.x >= kCanvasWidth || p.y >= kCanvasHeight) return nullptr;
    const auto drawables = collectDrawables(world);
    for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) {
        if (!it->image || !it->image->raycastTarget) continue;
        if (it->contains(p)) return const_cast<GameObject*>(it->object);
    }
    return nullptr;
}

Button* findButton(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && live(b)) return b;
    return nullptr;
}

Component* findDragHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (asDragHandler(c.get()) && live(c.get())) return c.get();
    return nullptr;
}

bool canBeDragged(const GameObject& o) {
    if (!o.activeInHierarchy() || o.destroyPending()) return false;
    for (auto& c : o.components())
        if (asDragHandler(c.get()) && live(c.get())) return true;
    return false;
}

void InputSystem::pointer(World& w) {
    auto& pending = w.pointer().pending();
    bool dragMoved = false;
    while (!pending.empty()) {
        const PointerEvent e = pending.front();
        // The drop waits a frame: contacts are found before pointer events, so a tool moved and
        // released in one frame would otherwise be back at its start before it touched anything.
        if (e.kind == PointerEvent::Kind::Release && dragMoved) break;
        pending.pop_front();
        w.pointer().noteEvent(w.frame());
        switch (e.kind) {
            case PointerEvent::Kind::Press:
                press(w, e.position);
                break;
            case PointerEvent::Kind::Move:
                // A window reports many motions per frame; only where the pointer got to matters.
                if (!pending.empty() && pending.front().kind == PointerEvent::Kind::Move) break;
                dragMoved = move(w, e.position) || dragMoved;
                break;
            case PointerEvent::Kind::Release:
                release(w, e.position);
                break;
        }
    }
}

void InputSystem::press(World& w, Vec2 at) {
    if (press_) release(w, at);  // a lost release: end the old press first
    w.pointer().setState(at, true);
    GameObject* hit = hitTest(w, at);
    Press p;
    p.start = at;
    p.button = Ref<Component>(findButton(hit));
    p.dragHandler = Ref<Component>(findDragHandler(hit));
    press_ = p;
}

GameObject* InputSystem::draggedObject() const {
    if (!press_ || !press_->dragging) return nullptr;
    Component* handler = press_->dragHandler.get();
    return handler ? &handler->gameObject() : nullptr;
}

bool InputSystem::move(World& w, Vec2 at) {
    w.pointer().setState(at, press_.has_value());
    if (!press_) return false;
    Component* handler = press_->dragHandler.get();
    if (!press_->dragging) {
        if (!handler || std::hypot(at.x - press_->start.x, at.y - press_->start.y) < kDragThreshold)
            return false;
        press_->dragging = true;
        if (live(handler))
            w.deliver("drag begin on " + handler->gameObject().path(),
                      [&] { asDragHandler(handler)->onBeginDrag(); });
    }
    // Looked up again: the drag-begin handler may have destroyed or disabled it.
    handler = press_ ? press_->dragHandler.get() : nullptr;
    if (!live(handler)) return false;
    w.deliver("drag on " + handler->gameObject().path(),
              [&] { asDragHandler(handler)->onDrag(); });
    return true;
}

void InputSystem::release(World& w, Vec2 at) {
    w.pointer().setState(at, false);
    if (!press_) return;
    const Press p = *press_;
    press_.reset();
    if (p.dragging) {
        if (Component* handler = p.dragHandler.get(); live(handler))
            w.deliver("drag end on " + handler->gameObject().path(),
                      [&] { asDragHandler(handler)->onEndDrag(); });
        return;  // a drag is never a click
    }
    Component* pressed = p.button.get();
    if (!live(pressed)) return;
    // A click needs the release over the same button that took the press.
    if (findButton(hitTest(w, at)) != pressed) return;
    auto* button = static_cast<Button*>(pressed);
    w.deliver("click on " + button->gameObject().path(), [&] { button->click(); });
}

std::vector<PointerEvent> PrimaryPointer::mouseDown(Vec2 at) {
    if (finger_ || mouseDown_) return {};
    mouseDown_ = true;
    lastMouse_ = at;
    return {{PointerEvent::Kind::Press, at}};
}

std::vector<PointerEvent> PrimaryPointer::mouseMove(Vec2 at) {
    if (finger_) return {};
    lastMouse_ = at;
    return {{PointerEvent::Kind::Move, at}};
}

std::vector<PointerEvent> PrimaryPointer::mouseUp(Vec2 at) {
    if (finger_ || !mouseDown_) return {};
    mouseDown_ = false;
    return {{PointerEvent::Kind::Release, at}};
}

std::vector<PointerEvent> PrimaryPointer::fingerDown(int64_t finger, Vec2 at) {
    if (finger_) return {};
    std::vector<PointerEvent> out;
    if (mouseDown_) {
        // A touch takes over from a held mouse button.
        mouseDown_ = false;
        out.push_back({PointerEvent::Kind::Release, lastMouse_});
    }
    finger_ = finger;
    out.push_back({PointerEvent::Kind::Press, at});
    return out;
}

std::vector<PointerEvent> PrimaryPointer::fingerMove(int64_t finger, Vec2 at) {
    if (finger_ != finger) return {};
    return {{PointerEvent::Kind::Move, at}};
}

std::vector<PointerEvent> PrimaryPointer::fingerUp(int64_t finger, Vec2 at) {
    if (finger_ != finger) return {};
    finger_.reset();
    return {{PointerEvent::Kind::Release, at}};
}

}  // namespace tb
