#pragma once
// Where each image and text lands on the 1024 x 768 canvas, and where the canvas lands on an
// output of some size: one answer shared by drawing and by hit testing, so that a tap always
// reaches what the child sees on top.
#include <vector>

#include "engine/core/Math.h"

namespace tb {

class World;
class GameObject;
class Image;
class Text;

// Where the canvas lands on an output of some pixel size: scaled evenly to fit, centred, with
// bars on the two sides that are left over.
struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    int outputWidth = static_cast<int>(kCanvasWidth),
        outputHeight = static_cast<int>(kCanvasHeight);

    static Viewport fit(int outputWidth, int outputHeight);
    // An output pixel as a canvas point.
    Vec2 toCanvas(Vec2 output) const;
    Vec2 toOutput(Vec2 canvas) const;
};

// One image or text to draw, with its placement on the canvas already worked out.
struct Drawable {
    const GameObject* object = nullptr;
    const Image* image = nullptr;  // exactly one of image and text is set
    const Text* text = nullptr;
    Vec2 centre;       // canvas pixels
    Vec2 size;         // drawn width and height, canvas pixels
    Vec2 scale{1, 1};  // how much the object's own rectangle is scaled on the canvas
    float angle = 0;   // degrees, clockwise on the screen
    bool flipX = false;
    bool flipY = false;
    int layer = 0;  // the sortOrder of the canvas that lifts it, 0 for most things

    bool rotated() const;
    // Whether a canvas point lies inside the drawn rectangle (rotation included).
    bool contains(Vec2 canvasPoint) const;
};

// Everything visible, back to front: depth-first in hierarchy order (a later sibling and a
// later root on top), with each subtree under a Canvas whose sortOrder is not 0 lifted to that
// layer, so an overlay such as an advertisement stays above every screen.
std::vector<Drawable> collectDrawables(const World& world);
// The same into `out`, reusing its room (the window asks every step).
void collectDrawables(const World& world, std::vector<Drawable>& out);

// Whether a drawable puts any pixel on an output of that viewport (a fully transparent image,
// such as an invisible touch area, or one smaller than half a pixel does not).
bool drawsSomething(const Drawable& d, const Viewport& v);

}  // namespace tb
