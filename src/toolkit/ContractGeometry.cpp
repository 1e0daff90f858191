/*
 * Turns scene objects into canvas boxes and tests points, boxes and straight-line moves against
 * them. The tests are strict: edges that merely meet do not count as touching.
 */
#include "toolkit/ContractGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace kit {

bool Box::contains(tb::Vec2 p) const {
    return std::abs(p.x - centre.x) < half.x && std::abs(p.y - centre.y) < half.y;
}

bool Box::overlaps(const Box& o) const {
    return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
           std::abs(centre.y - o.centre.y) < half.y + o.half.y;
}

Box rectOf(const tb::GameObject& o) {
    const tb::Vec3 s = o.worldScale();
    const tb::Vec2 size = o.transform().size;
    return {o.canvasCentre(), {size.x * std::abs(s.x) / 2, size.y * std::abs(s.y) / 2}};
}

// A box collider wins over a circle when the object has both.
std::optional<Box> colliderBox(const tb::GameObject& o) {
    const tb::Collider2D* c = o.findComponent<tb::BoxCollider2D>();
    if (!c) c = o.findComponent<tb::CircleCollider2D>();
    if (!c) return std::nullopt;
    const tb::Vec2 e = c->worldExtents();
    const tb::Vec3 s = o.worldScale();
    const tb::Vec2 half = c->isCircle() ? tb::Vec2{e.x, e.x} : e;
    const tb::Vec2 at = o.canvasCentre();
    // The extents are converted from world units to pixels, while the offset only needs the
    // object's scale; its y is subtracted because canvas y runs down.
    return Box{{at.x + c->offset.x * s.x, at.y - c->offset.y * s.y},
               {half.x * tb::kPixelsPerUnit, half.y * tb::kPixelsPerUnit}};
}

bool sweepTouches(tb::Vec2 from, tb::Vec2 to, tb::Vec2 half, const Box& box) {
    float enter = 0, leave = 1;
    const float start[2] = {from.x, from.y}, move[2] = {to.x - from.x, to.y - from.y};
    // Growing the box by the moving half size lets the mover be treated as a point.
    const float lo[2] = {box.centre.x - box.half.x - half.x, box.centre.y - box.half.y - half.y};
    const float hi[2] = {box.centre.x + box.half.x + half.x, box.centre.y + box.half.y + half.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Without movement on this axis the division below would blow up, so the start alone
        // decides.
        if (std::abs(move[axis]) < 1e-6f) {
            if (start[axis] <= lo[axis] || start[axis] >= hi[axis]) return false;
            continue;
        }
        // Shares of the path at which the grown box is entered and left: moving x from 0 to 100
        // with half 5 past a box at 50 with half 10 gives 0.35 and 0.65.
        float a = (lo[axis] - start[axis]) / move[axis], b = (hi[axis] - start[axis]) / move[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter >= leave) return false;
    }
    return true;
}

}  // namespace kit
