#pragma once
// Where things lie on the canvas, for the contracts that check a screen's layout: what a finger
// presses, what a collider reaches, and what a tool carried in a straight line passes over. The
// boxes are in canvas pixels with y down, as the scenes place them.
#include <optional>

#include "engine/Engine.h"

namespace kit {

// A rectangle on the canvas, in canvas pixels with y down: where a finger or a collider is.
struct Box {
    tb::Vec2 centre;
    tb::Vec2 half;
    bool contains(tb::Vec2 p) const;
    bool overlaps(const Box& o) const;
};

// The object's rectangle at the scale the scene gives it.
Box rectOf(const tb::GameObject& o);
// The box the object's box or circle collider reaches (a circle's square), or nothing without one.
std::optional<Box> colliderBox(const tb::GameObject& o);
// Whether a box of half size `half` moved in a straight line from `from` to `to` touches `box`.
bool sweepTouches(tb::Vec2 from, tb::Vec2 to, tb::Vec2 half, const Box& box);

}  // namespace kit
