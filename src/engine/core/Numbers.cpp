#include "engine/core/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tb {

std::optional<double> parseNumber(std::string_view text, double lo, double hi) {
    // Plain decimal notation only: a sign, digits, a point, an exponent. strtod alone would also
    // take leading blanks, "+", hexadecimal, "inf" and "nan". (Not std::from_chars: the web
    // build's C++ library has it for whole numbers only.) The game never changes the C locale,
    // so the point is always ".".
    if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string_view::npos ||
        text.front() == '+')
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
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
