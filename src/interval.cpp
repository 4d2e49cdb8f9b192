// The interval notation reader and the integer count.
//
// The reader makes one pass to learn which ends are fractions, then matches
// the line against the one pattern that fits, with nothing but white space
// allowed to follow it before the closing character. It converts numbers
// itself, with the grammar of "%d" but a defined rule for overflow: a number
// beyond the 32-bit range saturates to the nearest bound, so that the range
// check turns it away instead of seeing a wrapped value. It never reads past the string
// terminator. Cost: linear in the line, at most 199 characters.
//
// The count takes the ceiling of the left end and the floor of the right end
// by truncating division and one correction step, then excludes an open end
// that is an integer. Cost: constant. `bash proof/run` proves this function
// and convert, extracted from this file as the preprocessor leaves it, with
// Frama-C's WP plug-in, z3 and cvc4: for the count no signed overflow, no
// division by zero, and the number of integers in the interval as
// proof/contracts.h states it without division; for convert the saturated
// value of the digits, read no further than the terminator. It runs the
// reader on every line of up to 8 characters over an alphabet of each class.
// `bash proof/run --reader` proves that the reader reads nothing past the
// line's terminator and writes nothing but the closing character, the slots
// and the interval, and that a line it accepts has only digits, signs, ',',
// '/' and white space between its brackets.
//
// Tested by tables of cases, a stress test against 64-bit floor and ceiling
// division and against enumeration, and a fuzz target over arbitrary lines.
#include "interval.hpp"

#include <algorithm>

namespace {

// Indexed by shape: bit 0 is set when the left end is a fraction, bit 1 when
// the right end is.
constexpr const char* patterns[4] = {"%d,%d", "%d/%d,%d", "%d,%d/%d", "%d/%d,%d/%d"};

// White space as "%d" skips it in the "C" locale, whatever locale is set: the
// blank, and '\t', '\n', '\v', '\f' and '\r', which C numbers 9 to 13. The
// first test alone turns away digits and signs.
bool is_space(char ch) { return ch <= ' ' && (ch == ' ' || (ch >= '\t' && ch <= '\r')); }

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Converts one number: optional white space, optional sign, at least one
// decimal digit. Returns where the number ends, or nullptr when there is none.
const char* convert(const char* text, std::int32_t& value) {
    while (is_space(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (!is_digit(*text)) {
        return nullptr;
    }
    // Held at 2^31 once reached, so that any number of digits cannot overflow.
    constexpr std::int64_t saturated = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; is_digit(*text); ++text) {
        magnitude = std::min(magnitude * 10 + (*text - '0'), saturated);
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, saturated - 1));
    return text;
}

// Matches the text against a pattern, filling one slot a conversion. Every
// pattern is a "%d" conversion followed, until it ends, by one literal
// character and another conversion, so a turn of the loop takes three of its
// characters. Returns whether the whole pattern matched with nothing but
// white space left over: text that "%d" would leave unread, such as the ".5"
// of "2.5" or the "e9" of "2e9", would otherwise be dropped and a different
// interval counted.
bool match(const char* text, const char* pattern, std::int32_t* slots) {
    for (;; pattern += 3) {
        text = convert(text, *slots++);
        if (text == nullptr) {
            return false;
        }
        if (pattern[2] == '\0') {
            while (is_space(*text)) {
                ++text;
            }
            return *text == '\0';
        }
        if (*text++ != pattern[2]) {
            return false;
        }
    }
}

}  // namespace

bool read_interval(char* line, Interval& interval) {
    if (line[0] == '\0') {
        return false;
    }
    // The first character is the opening one and is never scanned, so a
    // bracket there neither ends the scan nor becomes the closing character.
    int shape = 0;
    int weight = 1;
    char* end = line + 1;
    // A digit, the commonest character, sorts above '/', as do ']' and none
    // of the others the scan looks for, so it costs the scan a single test.
    for (; *end > '/' ? *end != ']' : *end != ')'; ++end) {
        if (*end <= '/') {
            if (*end == '\0') {
                return false;
            }
            if (*end == ',') {
                if (weight == 2) {
                    return false;
                }
                weight = 2;
            } else if (*end == '/') {
                // Before the comma shape is 0 or 1, after it below 2 until
                // the right end's '/': so it reaches the weight only when
                // this end already has one.
                if (shape >= weight) {
                    return false;
                }
                shape += weight;
            }
        }
    }
    const char close = *end;
    *end = '\0';

    std::int32_t slots[4] = {};
    if (!match(line + 1, patterns[shape], slots)) {
        return false;
    }
    const int left_is_fraction = shape & 1;
    const int right_is_fraction = shape >> 1;
    interval.a = slots[0];
    interval.b = left_is_fraction != 0 ? slots[1] : 1;
    interval.c = slots[1 + left_is_fraction];
    interval.d = right_is_fraction != 0 ? slots[shape] : 1;
    interval.open = line[0];
    interval.close = close;
    return true;
}

std::int32_t count_integers(const Interval& interval) {
    const auto [a, b, c, d, open, close] = interval;
    // Division truncates toward zero, which is already the ceiling for a <= 0
    // and the floor for c >= 0; one step mends the other sign. Within the
    // bounds lo*b stays in [a, a+b-1] and hi*d in [c-d+1, c], both in 32 bits.
    std::int32_t lo = a / b;
    if (lo * b < a) {
        ++lo;
    }
    std::int32_t hi = c / d;
    if (hi * d > c) {
        --hi;
    }
    // An end is an integer exactly when its numerator equals the product, so
    // 4/2 counts as the integer 2 without being reduced.
    if (open == '(' && lo * b == a) {
        ++lo;
    }
    if (close == ')' && hi * d == c) {
        --hi;
    }
    return hi < lo ? 0 : hi - lo + 1;
}
