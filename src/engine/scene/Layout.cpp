#include "engine/scene/Layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ui.h"
#include "engine/scene/World.h"

namespace tb {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// A 2D affine map in pixels relative to the screen centre, y up: p' = L p + t.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    Affine then(const Affine& local) const {
        Affine r;
        r.a = a * local.a + b * local.c;
        r.b = a * local.b + b * local.d;
        r.c = c * local.a + d * local.c;
        r.d = c * local.b + d * local.d;
        r.tx = a * local.tx + b * local.ty + tx;
        r.ty = c * local.tx + d * local.ty + ty;
        return r;
    }
};

// The same mapping GameObject uses for positions: rotations about x or y squash the other axis.
Affine localAffine(const Transform& t) {
    const float sx = t.localScale.x * std::cos(t.localEuler.y * kDegrees);
    const float sy = t.localScale.y * std::cos(t.localEuler.x * kDegrees);
    const float cz = std::cos(t.localEuler.z * kDegrees), sz = std::sin(t.localEuler.z * kDegrees);
    Affine m;
    m.a = cz * sx;
    m.b = -sz * sy;
    m.c = sz * sx;
    m.d = cz * sy;
    m.tx = t.localPosition.x;
    m.ty = t.localPosition.y;
    return m;
}

// Splits the linear part into a screen angle, a scale per axis and a flip, keeping the angle 0
// whenever the object is only mirrored: an unrotated copy is far cheaper to draw.
void place(Drawable& out, const Affine& m, Vec2 rect) {
    const float sx = std::hypot(m.a, m.c);
    const float det = m.a * m.d - m.b * m.c;
    const float sy = sx > 0 ? det / sx : 0;
    float angle =
        sx > 0 ? -std::atan2(m.c, m.a) / kDegrees : 0;  // y-up turn -> clockwise on screen
    bool flipY = sy < 0;
    bool flipX = false;
    if (std::abs(std::abs(angle) - 180.0f) < 0.01f) {
        // Turned half way round: the same as flipping both axes.
        angle = 0;
        flipX = true;
        flipY = !flipY;
    }
    if (std::abs(angle) < 0.01f) angle = 0;
    out.scale = {sx, std::abs(sy)};
    out.size = {rect.x * sx, rect.y * std::abs(sy)};
    out.angle = angle;
    out.flipX = flipX;
    out.flipY = flipY;
    out.centre = {kCanvasWidth / 2 + m.tx, kCanvasHeight / 2 - m.ty};
}

void collect(const GameObject& o, const Affine& parent, int layer, std::vector<Drawable>& out,
             bool& layered) {
    if (!o.activeSelf() || o.destroyPending()) return;
    const Affine m = parent.then(localAffine(o.transform()));
    if (const auto* canvas = o.findComponent<Canvas>(); canvas && canvas->sortOrder != 0) {
        layer = canvas->sortOrder;
        layered = true;
    }
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        Drawable d;
        // Asked of every component of every object, every frame the window looks for a change:
        // the exact type is a cheaper question than a cast (nothing derives from either).
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        if (type == typeid(Image)) {
            d.image = static_cast<const Image*>(c.get());
        } else if (type == typeid(Text)) {
            const auto* text = static_cast<const Text*>(c.get());
            if (text->text.empty()) continue;
            d.text = text;
        } else {
            continue;
        }
        d.object = &o;
        d.layer = layer;
        place(d, m, o.transform().size);
        out.push_back(d);
    }
    for (const auto& child : o.children()) collect(*child, m, layer, out, layered);
}

}  // namespace

Viewport Viewport::fit(int outputWidth, int outputHeight) {
    Viewport v;
    v.outputWidth = std::max(1, outputWidth);
    v.outputHeight = std::max(1, outputHeight);
    v.scale = std::min(v.outputWidth / kCanvasWidth, v.outputHeight / kCanvasHeight);
    v.offsetX = (v.outputWidth - kCanvasWidth * v.scale) / 2;
    v.offsetY = (v.outputHeight - kCanvasHeight * v.scale) / 2;
    return v;
}

Vec2 Viewport::toCanvas(Vec2 output) const {
    return {(output.x - offsetX) / scale, (output.y - offsetY) / scale};
}

Vec2 Viewport::toOutput(Vec2 canvas) const {
    return {canvas.x * scale + offsetX, canvas.y * scale + offsetY};
}

bool Drawable::rotated() const {
    return angle != 0;
}

bool Drawable::contains(Vec2 p) const {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    // Undo the clockwise screen turn.
    const float c = std::cos(angle * kDegrees), s = std::sin(angle * kDegrees);
    const float lx = dx * c + dy * s, ly = -dx * s + dy * c;
    return std::abs(lx) <= size.x / 2 && std::abs(ly) <= size.y / 2 && size.x > 0 && size.y > 0;
}

void collectDrawables(const World& world, std::vector<Drawable>& out) {
    out.clear();
    bool layered = false;
    for (const auto& root : world.roots()) collect(*root, Affine{}, 0, out, layered);
    if (layered)
        std::stable_sort(out.begin(), out.end(),
                         [](const Drawable& a, const Drawable& b) { return a.layer < b.layer; });
}

std::vector<Drawable> collectDrawables(const World& world) {
    std::vector<Drawable> out;
    collectDrawables(world, out);
    return out;
}

bool drawsSomething(const Drawable& d, const Viewport& v) {
    if (d.image) {
        if (d.image->color.a == 0) return false;
        return d.size.x * v.scale >= 0.5f && d.size.y * v.scale >= 0.5f;
    }
    return d.text && d.text->color.a != 0;
}

}  // namespace tb
