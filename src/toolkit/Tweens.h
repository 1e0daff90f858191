#pragma once
// The tween shortcuts: each turns a few arguments into one tween request. Game classes carry the
// ones they use by inheriting these small mix-ins (MoveShortcut for MoveAction, and so on), so
// every caller writes `MoveAction(hammer, hammerEndPoint, 0.8f, tb::Ease::linear)` the same way.
// Objects may be passed as a GameObject& or as a field's Ref; an empty Ref ends the calling event
// (MissingReference), like any missing scene reference.
#include "engine/Engine.h"
#include "engine/motion/Tween.h"

namespace kit {

// An object argument: a live object, or a handle that must not be empty.
class ObjArg {
  public:
    ObjArg(tb::GameObject& o) : object_(&o) {}                  // NOLINT: implicit on purpose
    ObjArg(const tb::Ref<tb::GameObject>& r) : object_(&*r) {}  // NOLINT: throws when empty
    tb::GameObject& operator*() const { return *object_; }
    tb::GameObject* operator->() const { return object_; }

  private:
    tb::GameObject* object_;
};

class MoveShortcut {
  public:
    // Moves `obj` so its world x and y become those of the marker `pos` (read now); z stays.
    void MoveAction(ObjArg obj, ObjArg pos, float time, tb::Ease actionType);
};

class RotateShortcut {
  public:
    // Turns `obj` until its world Euler z is `rotationAmout` degrees; x and y stay.
    void RotateAction(ObjArg obj, float rotationAmout, float time, tb::Ease actionType);
};

// The extra shortcuts the title animation carries.
class TitleShortcuts {
  public:
    void MoveActionLoop(ObjArg obj, ObjArg pos, float time, tb::Ease actionType,
                        tb::LoopType loopType);
    // Scales `obj` to (scaleval, scaleval, 0).
    void ScaleAction(ObjArg obj, float scaleval, float time, tb::Ease actionType);
    void ScaleActionLoop(ObjArg obj, float scaleval, float time, tb::Ease actionType,
                         tb::LoopType loopType);
};

class ScaleToShortcut {
  public:
    // Scales `obj` to (scaleLevel, scaleLevel, 0) at `speed` (scale units per second); `time` is
    // carried with the request but the speed decides the duration.
    void ScaleToFunction(ObjArg obj, float speed, float time, float scaleLevel, tb::Ease easeType,
                         tb::LoopType loopType);
};

// What the eight level scripts with tween steps carry: MoveAction and RotateAction.
class LevelShortcuts : public MoveShortcut, public RotateShortcut {};

}  // namespace kit
