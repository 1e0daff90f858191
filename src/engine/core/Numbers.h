#pragma once
// Numbers typed by people (command-line options, script lines): written in full, finite and in
// range, or refused. A number that parses but means nothing sensible (inf, 1e39 pixels) would
// otherwise run forever or overflow where it is used.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tb {

// A decimal number with nothing before or after it, finite and within [lo, hi].
std::optional<double> parseNumber(std::string_view text, double lo, double hi);
// A whole number with nothing before or after it, within [lo, hi].
std::optional<int64_t> parseWholeNumber(std::string_view text, int64_t lo, int64_t hi);

}  // namespace tb
