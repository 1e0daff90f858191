#pragma once
// Easing curves by their standard names. The equations are tweeny's; a name tweeny lacks
// (`spring`) is written once in Easing.cpp beside them, so every curve in the game comes from one
// table and scene data can name any of them.
#include <optional>
#include <span>
#include <string_view>

#include "engine/scene/Fields.h"

namespace tb {

enum class Ease : int {
    linear,
    spring,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
};

// How a request repeats: once, from the first value again at each end, or back and forth.
enum class LoopType : int { none, loop, pingPong };

// The names scene data and traces use.
std::span<const EnumName> easeNames();
std::span<const EnumName> loopTypeNames();
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease e);

// Eased progress for a linear progress p in [0, 1]: 0 at p = 0 and 1 at p = 1 (back, elastic and
// spring overshoot on the way).
float applyEase(Ease e, float p);

}  // namespace tb
