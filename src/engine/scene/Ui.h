#pragma once
// Screen components: the canvas a screen is drawn on, images, buttons and text. The drawing and
// input layers read them; game code switches them on and off and changes their pictures.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace tb {

// Marks the root of a screen: its images and buttons are drawn on the 1024 x 768 canvas.
class Canvas : public Component {
public:
    void fields(Fields& f) override { f("sortOrder", sortOrder); }
    int sortOrder = 0;
    // The camera the canvas is drawn through; there is one main camera, so this is a flag.
    bool cameraSet = false;
};

class Image : public Component {
public:
    void fields(Fields& f) override;
    std::string sprite;          // path under assets/, empty draws nothing
    Color color;                 // tint; alpha 0..255
    bool raycastTarget = true;   // takes part in hit testing
    bool preserveAspect = false;
};

// A button: a click (press and release over it while enabled) makes its object the last
// clicked one and then runs its bindings, each as its own event.
class Button : public Component {
public:
    void fields(Fields& f) override { f("onClick", onClick); }
    void click();
    std::vector<Binding> onClick;
};

// The font a Text uses unless its data names another; the engine's own overlays use it too, so
// `--check` requires it.
constexpr const char* kDefaultFont = "fonts/default.ttf";

class Text : public Component {
public:
    void fields(Fields& f) override;
    std::string text;
    std::string font = kDefaultFont;
    float fontSize = 48;
    Color color{59, 44, 53, 255};
    bool outline = false;
};

}  // namespace tb
