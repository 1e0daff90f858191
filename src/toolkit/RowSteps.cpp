#include "toolkit/RowSteps.h"

#include "engine/motion/Animator.h"
#include "engine/motion/Particles.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Physics.h"
#include "toolkit/ActionManager.h"
#include "toolkit/ApplicatorListener.h"

namespace kit {

namespace {

template <class T>
void enable(tb::GameObject& o, bool on) {
    o.getComponent<T>().setEnabled(on);
}

bool childShown(const tb::GameObject& parent, size_t i, bool grandchild) {
    const tb::GameObject& c = parent.child(i);
    return (grandchild ? c.child(0) : c).activeSelf();
}

bool allAre(const tb::GameObject& parent, size_t count, Lookup lookup, bool shown,
            bool grandchild) {
    if (lookup == Lookup::EveryFirst)
        for (size_t i = 0; i < count; ++i) (void)childShown(parent, i, grandchild);
    for (size_t i = 0; i < count; ++i)
        if (childShown(parent, i, grandchild) != shown) return false;
    return true;
}

}  // namespace

void enableAnimator(tb::GameObject& o, bool on) {
    enable<tb::Animator>(o, on);
}
void enableTool(tb::GameObject& o, bool on) {
    enable<ApplicatorListener>(o, on);
}
void enableImage(tb::GameObject& o, bool on) {
    enable<tb::Image>(o, on);
}
void enableButton(tb::GameObject& o, bool on) {
    enable<tb::Button>(o, on);
}
void enableAudio(tb::GameObject& o, bool on) {
    enable<tb::AudioSource>(o, on);
}
void enableIdle(tb::GameObject& o, bool on) {
    enable<ActionManager>(o, on);
}
void enableTweens(tb::GameObject& o, bool on) {
    enable<tb::TweenRunner>(o, on);
}
void enableCollider(tb::GameObject& o, bool on) {
    enable<tb::Collider2D>(o, on);
}
void enableAnimator(const tb::Ref<tb::GameObject>& o, bool on) {
    enableAnimator(*o, on);
}
void enableButton(const tb::Ref<tb::GameObject>& o, bool on) {
    enableButton(*o, on);
}

void setAlpha(tb::GameObject& o, uint8_t alpha) {
    o.getComponent<tb::Image>().color = {255, 255, 255, alpha};
}

void playParticles(tb::GameObject& o, bool on) {
    auto& particles = o.getComponent<tb::ParticleSystem>();
    if (on)
        particles.play();
    else
        particles.stop();
}

void burst(tb::World& world, tb::TemplateRef part, tb::Vec2 point) {
    if (!part) throw tb::MissingReference("no particle template to burst");
    world.instantiateAt(*part, {point.x, point.y, 0});
}

tb::GameObject& item(const std::vector<tb::Ref<tb::GameObject>>& set, size_t i) {
    if (i >= set.size()) throw tb::MissingReference("no item " + std::to_string(i));
    return *set[i];
}

void showOnly(const std::vector<tb::Ref<tb::GameObject>>& set, size_t i, size_t count) {
    item(set, i).setActive(true);
    for (size_t j = 0; j < count; ++j)
        if (j != i) item(set, j).setActive(false);
}

bool allChildrenShown(const tb::GameObject& parent, size_t count, Lookup lookup) {
    return allAre(parent, count, lookup, true, false);
}
bool allChildrenHidden(const tb::GameObject& parent, size_t count, Lookup lookup) {
    return allAre(parent, count, lookup, false, false);
}
bool allGrandchildrenShown(const tb::GameObject& parent, size_t count, Lookup lookup) {
    return allAre(parent, count, lookup, true, true);
}
bool allGrandchildrenHidden(const tb::GameObject& parent, size_t count, Lookup lookup) {
    return allAre(parent, count, lookup, false, true);
}

bool allItemsHidden(const std::vector<tb::Ref<tb::GameObject>>& set, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (item(set, i).activeSelf()) return false;
    return true;
}

}  // namespace kit
