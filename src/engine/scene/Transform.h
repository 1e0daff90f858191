#pragma once
// Local placement of an object relative to its parent's centre, in canvas pixels, plus the size
// of its rectangle. World positions (in world units, 76.8 px each) are derived by GameObject.
#include "engine/core/Math.h"

namespace tb {

struct Transform {
    Vec3 localPosition;         // canvas pixels; x and y are the anchored position
    Vec3 localEuler;            // degrees about x, y, z
    Vec3 localScale{1, 1, 1};
    Vec2 size;                  // the object's rectangle, canvas pixels
};

}  // namespace tb
