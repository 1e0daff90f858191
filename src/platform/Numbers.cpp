#include "platform/Numbers.h"

#include <charconv>
#include <cmath>

namespace tb {

std::optional<double> parseNumber(std::string_view text, double lo, double hi) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<int64_t> parseWholeNumber(std::string_view text, int64_t lo, int64_t hi) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace tb
