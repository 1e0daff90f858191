#pragma once
// Pointer events for the scene: hit testing, button clicks and drags (frame phase 3), the rule
// that picks the primary pointer out of mouse and touch, and the pacing of the fixed clock by
// real time.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Input.h"
#include "engine/scene/System.h"

namespace tb {

class World;
class GameObject;
class Component;
class Button;

// A drag begins once the pressed pointer has moved this far (canvas pixels) from the press.
inline constexpr float kDragThreshold = 10.0f;

// The topmost active object whose enabled Image is a raycast target and lies under the point,
// or nullptr. What a press there reaches, overlays included.
GameObject* hitTest(const World& world, Vec2 canvasPoint);
// The first enabled Button, on the object or up through its parents (nullptr when none).
Button* findButton(GameObject* from);
// The first enabled component that handles drags, on the object or up through its parents.
Component* findDragHandler(GameObject* from);
// Whether the object itself carries an enabled drag handler and is active (it can be dragged now).
bool canBeDragged(const GameObject& o);

// Plays the queued pointer events back in frame phase 3: press, drag begin, drag, drag end and
// click. Handlers are looked up again at every event, so one that was disabled or hidden in the
// meantime gets nothing, and a destroyed one is simply gone. A release that comes in the same
// frame as the drag move before it (a quick flick) waits for the next frame, so the contact step
// sees the tool where it was dropped before the release sends it back.
class InputSystem : public System {
  public:
    void pointer(World& world) override;
    // Whether a press is being held (by the window's pointer or a script).
    bool held() const { return press_.has_value(); }
    bool dragging() const { return press_ && press_->dragging; }
    // The object whose drag handler is being dragged now, or nullptr.
    GameObject* draggedObject() const;

  private:
    struct Press {
        Vec2 start;
        Ref<Component> button;
        Ref<Component> dragHandler;
        bool dragging = false;
    };
    void press(World& w, Vec2 at);
    // Returns whether a drag handler followed the pointer.
    bool move(World& w, Vec2 at);
    void release(World& w, Vec2 at);
    std::optional<Press> press_;
};

// The primary pointer is the first finger that touches while no other finger does; otherwise
// the mouse (left button). Other fingers are ignored, and so is the mouse while a finger leads.
class PrimaryPointer {
  public:
    std::vector<PointerEvent> mouseDown(Vec2 at);
    std::vector<PointerEvent> mouseMove(Vec2 at);
    std::vector<PointerEvent> mouseUp(Vec2 at);
    std::vector<PointerEvent> fingerDown(int64_t finger, Vec2 at);
    std::vector<PointerEvent> fingerMove(int64_t finger, Vec2 at);
    std::vector<PointerEvent> fingerUp(int64_t finger, Vec2 at);
    bool touching() const { return finger_.has_value(); }

  private:
    std::optional<int64_t> finger_;
    bool mouseDown_ = false;
    Vec2 lastMouse_;
};

// Paces the fixed 60 Hz clock by real time: how many steps are due since the last call. At most
// four at once; after a stall (the window dragged, a slow disk, a page in the background) the
// game resumes where it was instead of racing to catch up.
class RealTimeStepper {
  public:
    using Clock = std::chrono::steady_clock;
    explicit RealTimeStepper(Clock::time_point start) : last_(start) {}
    // The steps to run now; the caller runs every one of them.
    int stepsDue(Clock::time_point now);
    // Real time not yet stepped, in seconds (less than one step once caught up).
    double behind() const { return behind_.count(); }

  private:
    Clock::time_point last_;
    std::chrono::duration<double> behind_{0};
};

}  // namespace tb
