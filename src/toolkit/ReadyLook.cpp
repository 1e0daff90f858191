/*
 * Dims a tool that cannot be dragged and makes a draggable one swell, by comparing the drag state
 * with the last one seen on every update.
 */
#include "toolkit/ReadyLook.h"

#include <cmath>
#include <numbers>

#include "engine/input/InputSystem.h"

namespace kit {

void ReadyLook::fields(tb::Fields& f) {
    f("resting", resting);
    f("swell", swell);
    f("period", period);
}

void ReadyLook::awake() {
    if (const auto* image = gameObject().findComponent<tb::Image>()) readyColor_ = image->color;
    restScale_ = gameObject().transform().localScale;
}

void ReadyLook::update() {
    tb::GameObject& tool = gameObject();
    const bool now = tb::canBeDragged(tool);
    const int64_t frame = world().frame();
    // The first update always applies a look, since no state is known yet.
    if (!known_ || now != ready_) {
        known_ = true;
        ready_ = now;
        readySince_ = frame;
        if (auto* image = tool.findComponent<tb::Image>())
            image->color = ready_ ? readyColor_ : resting;
        // A tool switched off in mid-swell would otherwise stay enlarged.
        tool.transform().localScale = restScale_;
    }
    // No swelling while a finger is down: the drag sets the tool's size itself.
    if (!ready_ || swell <= 0 || world().pointer().down()) return;
    const double t = static_cast<double>(frame - readySince_) * tb::kFrameSeconds;
    // Starts at rest size: with the defaults, k is 1 at t = 0, 1.06 at 0.7 s and 1 again at 1.4 s.
    const float k =
        1 + swell * static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / period));
    tool.transform().localScale = {restScale_.x * k, restScale_.y * k, restScale_.z};
}

}  // namespace kit
