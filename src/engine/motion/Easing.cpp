/*
 * Turns curve names into Ease values and back, and evaluates a curve for a given progress. Both
 * name lookups scan one constant table, and applyEase switches on the value they yield. Apart from
 * the spring formula, tweeny computes the curves over the range 0 to 1, so its output is the eased
 * progress itself. No state is kept between calls, so they may come in any order.
 */
#include "engine/motion/Easing.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tb {
namespace {

// Each number must equal the position of its enumerator in Ease, because the lookups cast between
// the two: easeInSine is 14 here and fifteenth in the enum. An enumerator inserted in the middle
// shifts every later number.
constexpr EnumName kEaseNames[] = {
    {"linear", 0},          {"spring", 1},
    {"easeInQuad", 2},      {"easeOutQuad", 3},
    {"easeInOutQuad", 4},   {"easeInCubic", 5},
    {"easeOutCubic", 6},    {"easeInOutCubic", 7},
    {"easeInQuart", 8},     {"easeOutQuart", 9},
    {"easeInOutQuart", 10}, {"easeInQuint", 11},
    {"easeOutQuint", 12},   {"easeInOutQuint", 13},
    {"easeInSine", 14},     {"easeOutSine", 15},
    {"easeInOutSine", 16},  {"easeInExpo", 17},
    {"easeOutExpo", 18},    {"easeInOutExpo", 19},
    {"easeInCirc", 20},     {"easeOutCirc", 21},
    {"easeInOutCirc", 22},  {"easeInBounce", 23},
    {"easeOutBounce", 24},  {"easeInOutBounce", 25},
    {"easeInBack", 26},     {"easeOutBack", 27},
    {"easeInOutBack", 28},  {"easeInElastic", 29},
    {"easeOutElastic", 30}, {"easeInOutElastic", 31},
};

// These numbers follow the order of LoopType in the same way.
constexpr EnumName kLoopNames[] = {{"none", 0}, {"loop", 1}, {"pingPong", 2}};

// The spring curve tweeny does not ship: overshoots, then settles on the end value.
float spring(float p) {
    // Beyond 1 the base of the pow below would be negative, and a fractional power of it is not a
    // number.
    p = std::clamp(p, 0.0f, 1.0f);
    const float pi = std::numbers::pi_v<float>;
    // At p = 0 both terms of the sum vanish, and at p = 1 the pow factor is 0 and the last factor
    // 1, so the ends are 0 and 1. At p = 0.5 the result is already about 1.05.
    return (std::sin(p * pi * (0.2f + 2.5f * p * p * p)) * std::pow(1.0f - p, 2.2f) + p) *
           (1.0f + 1.2f * (1.0f - p));
}

}  // namespace

std::span<const EnumName> easeNames() {
    return kEaseNames;
}
std::span<const EnumName> loopTypeNames() {
    return kLoopNames;
}

// The match is exact and case-sensitive; an unknown name gives nullopt, leaving the caller to
// choose a fallback.
std::optional<Ease> easeFromName(std::string_view name) {
    for (const EnumName& e : kEaseNames)
        if (name == e.name) return static_cast<Ease>(e.value);
    return std::nullopt;
}

std::string_view easeName(Ease e) {
    for (const EnumName& n : kEaseNames)
        if (n.value == static_cast<int>(e)) return n.name;
    // Reached only by a value cast from outside the enum.
    return "?";
}

// Only spring clamps p here, so callers keep it within 0 to 1 themselves.
float applyEase(Ease e, float p) {
    using E = tweeny::easing;
    constexpr float a = 0.0f, b = 1.0f;
    switch (e) {
        case Ease::linear:
            return E::linear.run(p, a, b);
        case Ease::spring:
            return spring(p);
        case Ease::easeInQuad:
            return E::quadraticIn.run(p, a, b);
        case Ease::easeOutQuad:
            return E::quadraticOut.run(p, a, b);
        case Ease::easeInOutQuad:
            return E::quadraticInOut.run(p, a, b);
        case Ease::easeInCubic:
            return E::cubicIn.run(p, a, b);
        case Ease::easeOutCubic:
            return E::cubicOut.run(p, a, b);
        case Ease::easeInOutCubic:
            return E::cubicInOut.run(p, a, b);
        case Ease::easeInQuart:
            return E::quarticIn.run(p, a, b);
        case Ease::easeOutQuart:
            return E::quarticOut.run(p, a, b);
        case Ease::easeInOutQuart:
            return E::quarticInOut.run(p, a, b);
        case Ease::easeInQuint:
            return E::quinticIn.run(p, a, b);
        case Ease::easeOutQuint:
            return E::quinticOut.run(p, a, b);
        case Ease::easeInOutQuint:
            return E::quinticInOut.run(p, a, b);
        case Ease::easeInSine:
            return E::sinusoidalIn.run(p, a, b);
        case Ease::easeOutSine:
            return E::sinusoidalOut.run(p, a, b);
        case Ease::easeInOutSine:
            return E::sinusoidalInOut.run(p, a, b);
        // The exponential curves never quite reach their ends; pin them so a finished request sits
        // exactly on its target.
        case Ease::easeInExpo:
            return p <= 0 ? 0 : E::exponentialIn.run(p, a, b);
        case Ease::easeOutExpo:
            return p >= 1 ? 1 : E::exponentialOut.run(p, a, b);
        case Ease::easeInOutExpo:
            return p <= 0 ? 0 : p >= 1 ? 1 : E::exponentialInOut.run(p, a, b);
        case Ease::easeInCirc:
            return E::circularIn.run(p, a, b);
        case Ease::easeOutCirc:
            return E::circularOut.run(p, a, b);
        case Ease::easeInOutCirc:
            return E::circularInOut.run(p, a, b);
        case Ease::easeInBounce:
            return E::bounceIn.run(p, a, b);
        case Ease::easeOutBounce:
            return E::bounceOut.run(p, a, b);
        case Ease::easeInOutBounce:
            return E::bounceInOut.run(p, a, b);
        case Ease::easeInBack:
            return E::backIn.run(p, a, b);
        case Ease::easeOutBack:
            return E::backOut.run(p, a, b);
        case Ease::easeInOutBack:
            return E::backInOut.run(p, a, b);
        case Ease::easeInElastic:
            return E::elasticIn.run(p, a, b);
        case Ease::easeOutElastic:
            return E::elasticOut.run(p, a, b);
        case Ease::easeInOutElastic:
            return E::elasticInOut.run(p, a, b);
    }
    // The switch has no default, which lets a compiler warn about an unhandled enumerator. A value
    // outside the enum ends up here and behaves as linear.
    return p;
}

}  // namespace tb
