// What a frame shows, written down so that the window can tell a frame that looks like the one
// on the screen from one that does not. A child's game spends most of its time waiting for a
// tap with nothing moving; drawing the same picture sixty times a second there only warms the
// tablet and empties its battery.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ui.h"
#include "platform/render/Render.h"

namespace tb {
namespace {

template <class T>
void put(std::string& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

void put(std::string& out, const std::string& text) {
    put(out, text.size());
    out.append(text);
}

}  // namespace

void FrameLook::take(const std::vector<Drawable>& drawables, const Viewport& v) {
    bytes_.clear();
    put(bytes_, v.outputWidth);
    put(bytes_, v.outputHeight);
    put(bytes_, v.scale);
    put(bytes_, v.offsetX);
    put(bytes_, v.offsetY);
    for (const Drawable& d : drawables) {
        if (!drawsSomething(d, v)) continue;
        // Only what decides the pixels: which object it is does not matter, so a pooled
        // particle handed to another burst at the same place is the same picture.
        put(bytes_, d.centre);
        put(bytes_, d.size);
        put(bytes_, d.scale);
        put(bytes_, d.angle);
        put(bytes_, static_cast<uint8_t>((d.flipX ? 1 : 0) | (d.flipY ? 2 : 0)));
        if (d.image) {
            put(bytes_, 'i');
            put(bytes_, d.image->color);
            put(bytes_, d.image->preserveAspect);
            put(bytes_, d.image->sprite);
        } else {
            put(bytes_, 't');
            put(bytes_, d.text->color);
            put(bytes_, d.text->fontSize);
            put(bytes_, d.text->outline);
            put(bytes_, d.text->font);
            put(bytes_, d.text->text);
        }
    }
}

}  // namespace tb
