#pragma once
// The small steps every level is made of, on plain scene objects: switch a component on or off,
// fade an image, burst particles, show one item of a set, ask whether all of an object's children
// are shown or hidden. A step that meets a missing object, child or component throws
// MissingReference, which ends the current event (the failure rule), so callers never check.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace kit {

// --- components, switched on (or off with `false`) ---
void enableAnimator(tb::GameObject& o, bool on = true);
void enableTool(tb::GameObject& o, bool on = true);  // the draggable tool (ApplicatorListener)
void enableImage(tb::GameObject& o, bool on = true);
void enableButton(tb::GameObject& o, bool on = true);
void enableCollider(tb::GameObject& o, bool on = true);  // box or circle
void enableAudio(tb::GameObject& o, bool on = true);
void enableIdle(tb::GameObject& o, bool on = true);    // the idle action (ActionManager)
void enableTweens(tb::GameObject& o, bool on = true);  // the tween runner: off freezes its tweens
// The same through a field's handle; an empty handle throws like a missing object.
void enableAnimator(const tb::Ref<tb::GameObject>& o, bool on = true);
void enableButton(const tb::Ref<tb::GameObject>& o, bool on = true);

// The image's colour becomes white with this alpha byte (0 invisible .. 255 opaque).
void setAlpha(tb::GameObject& o, uint8_t alpha);
// Plays or stops the object's particle system.
void playParticles(tb::GameObject& o, bool on = true);

// A burst: the template copied at the world point (point.x, point.y, 0), unrotated, at the scene
// root, so it outlives the screen that made it. An empty template throws.
void burst(tb::World& world, tb::TemplateRef part, tb::Vec2 point);

// Item i of a set; MissingReference when the set is shorter or the item is empty.
tb::GameObject& item(const std::vector<tb::Ref<tb::GameObject>>& set, size_t i);
// Shows item i and hides the other items of the first `count` (item i first, then the others in
// order; a missing item among them ends the step there).
void showOnly(const std::vector<tb::Ref<tb::GameObject>>& set, size_t i, size_t count);

// How an "are they all shown / hidden" test meets a missing child. Both orders occur and the
// difference shows when the scene has fewer children than the test reads:
//  - EveryFirst: all children are looked up before any is tested, so a missing one ends the
//    step before the test, even when an earlier child already decides it;
//  - InOrder: children are tested in index order and the first that fails the test decides;
//    a missing child after it is never reached.
enum class Lookup { EveryFirst, InOrder };

// Whether children 0..count-1 of `parent` are all shown (their own active flag), or all hidden.
bool allChildrenShown(const tb::GameObject& parent, size_t count, Lookup lookup);
bool allChildrenHidden(const tb::GameObject& parent, size_t count, Lookup lookup);
// The same for child 0 of each of those children (a spot and the foam on it).
bool allGrandchildrenShown(const tb::GameObject& parent, size_t count, Lookup lookup);
bool allGrandchildrenHidden(const tb::GameObject& parent, size_t count, Lookup lookup);
// Whether items 0..count-1 of a set are all hidden (items looked up in order, InOrder).
bool allItemsHidden(const std::vector<tb::Ref<tb::GameObject>>& set, size_t count);

}  // namespace kit
