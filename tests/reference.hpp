// The test's own exact answers, computed another way than the tool does:
// floor and ceiling division in 64 bits, with the remainder deciding whether
// an end is an integer, and an open end moved to the next integer strictly
// inside it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "interval.h"

namespace reference {

// The bound on denominators and on the magnitude of numerators.
constexpr std::int64_t inf = 1000000000;

inline std::int64_t floor_div(std::int64_t n, std::int64_t d) {
    return n / d - (n % d != 0 && n < 0 ? 1 : 0);
}

inline std::int64_t ceil_div(std::int64_t n, std::int64_t d) { return -floor_div(-n, d); }

// Needs positive denominators.
inline std::int64_t count(const Interval& iv) {
    const std::int64_t lo = iv.open == '(' ? floor_div(iv.a, iv.b) + 1 : ceil_div(iv.a, iv.b);
    const std::int64_t hi = iv.close == ')' ? ceil_div(iv.c, iv.d) - 1 : floor_div(iv.c, iv.d);
    return std::max<std::int64_t>(0, hi - lo + 1);
}

// Whether the interval is one the tool must count: ends within the bounds,
// brackets at both ends, and the left end not beyond the right, compared by
// integer part first and then by the fractional parts.
inline bool countable(const Interval& iv) {
    const auto within = [](std::int64_t value, std::int64_t lo, std::int64_t hi) {
        return lo <= value && value <= hi;
    };
    if (!within(iv.a, -inf, inf) || !within(iv.b, 1, inf) || !within(iv.c, -inf, inf) ||
        !within(iv.d, 1, inf) || (iv.open != '(' && iv.open != '[') ||
        (iv.close != ')' && iv.close != ']')) {
        return false;
    }
    const std::int64_t left_whole = floor_div(iv.a, iv.b);
    const std::int64_t right_whole = floor_div(iv.c, iv.d);
    const std::int64_t left_part = iv.a - left_whole * iv.b;    // in [0, b)
    const std::int64_t right_part = iv.c - right_whole * iv.d;  // in [0, d)
    return left_whole < right_whole ||
           (left_whole == right_whole && left_part * iv.d <= right_part * iv.b);
}

}  // namespace reference
