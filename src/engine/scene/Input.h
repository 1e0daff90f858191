#pragma once
// Pointer input shared by the window, the headless scripts and the game's drag handlers.
// Positions are canvas pixels from the top-left corner of the 1024 x 768 canvas.
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"

namespace tb {

// What the pointer did; the window or a script queues these, the input system plays them back
// one frame at a time in frame phase 3.
struct PointerEvent {
    enum class Kind { Press, Move, Release } kind;
    Vec2 position;
};

class PointerInput {
public:
    void queue(PointerEvent e) { pending_.push_back(e); }
    std::deque<PointerEvent>& pending() { return pending_; }

    // The primary pointer now (the first touch, else the mouse).
    Vec2 position() const { return position_; }
    bool down() const { return down_; }
    // The input system keeps these current as it plays the events back.
    void setState(Vec2 position, bool down) {
        position_ = position;
        down_ = down;
    }
    // The frame in which the input system last played an event back (-1 before the first), so
    // a screen can tell how long the child has been still.
    int64_t lastEventFrame() const { return lastEventFrame_; }
    void noteEvent(int64_t frame) { lastEventFrame_ = frame; }

private:
    std::deque<PointerEvent> pending_;
    int64_t lastEventFrame_ = -1;
    Vec2 position_{kCanvasWidth / 2, kCanvasHeight / 2};
    bool down_ = false;
};

// A canvas point as a world point through the main camera (z = 0).
inline Vec3 canvasToWorld(Vec2 c) {
    return {(c.x - kCanvasWidth / 2) / kPixelsPerUnit, (kCanvasHeight / 2 - c.y) / kPixelsPerUnit, 0};
}
inline Vec2 worldToCanvas(Vec3 w) {
    return {kCanvasWidth / 2 + w.x * kPixelsPerUnit, kCanvasHeight / 2 - w.y * kPixelsPerUnit};
}

// Components that react to dragging implement this. The input system looks for the handler from
// the pressed object up through its parents and delivers the events only while the handler's
// component is enabled on an active object.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag() = 0;
    virtual void onDrag() = 0;
    virtual void onEndDrag() = 0;
};

}  // namespace tb
