// The interval notation reader and the integer count.
//
// The reader makes one pass to learn which ends are fractions, then matches
// the line against the one pattern that fits, with nothing but white space
// allowed to follow it before the closing character. It converts numbers
// itself, with the grammar of "%d" but a defined rule for overflow: a number
// beyond the 32-bit range saturates to the nearest bound, so that the range
// check turns it away instead of seeing a wrapped value. It never reads past
// the string terminator, and it reads each byte as an unsigned char, so that
// it decodes alike where char is signed and where it is not. Cost: linear in
// the line, at most 199 characters.
//
// The count takes the ceiling of the left end and the floor of the right end
// by truncating division and one correction step, then excludes an open end
// that is an integer. Cost: constant.
#include "interval.hpp"

#include <stddef.h>

// Indexed by shape: bit 0 is set when the left end is a fraction, bit 1 when
// the right end is.
static const char* const patterns[4] = {"%d,%d", "%d/%d,%d", "%d,%d/%d", "%d/%d,%d/%d"};

// White space as "%d" skips it in the "C" locale, whatever locale is set.
static bool is_space(unsigned char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

static bool is_digit(unsigned char ch) { return ch >= '0' && ch <= '9'; }

static bool is_closing(unsigned char ch) { return ch == ')' || ch == ']'; }

// Converts one number: optional white space, optional sign, at least one
// decimal digit. Returns where the number ends, or NULL when there is none.
static const char* convert(const char* text, int32_t* value) {
    while (is_space((unsigned char)*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (!is_digit((unsigned char)*text)) {
        return NULL;
    }
    // Held at 2^31 once reached, so that any number of digits cannot overflow.
    const int64_t saturated = (int64_t)INT32_MAX + 1;
    int64_t magnitude = 0;
    while (is_digit((unsigned char)*text)) {
        magnitude = magnitude * 10 + ((unsigned char)*text - '0');
        if (magnitude > saturated) {
            magnitude = saturated;
        }
        ++text;
    }
    if (negative) {
        *value = (int32_t)-magnitude;
    } else if (magnitude < saturated) {
        *value = (int32_t)magnitude;
    } else {
        *value = INT32_MAX;
    }
    return text;
}

// Matches the text against a pattern, filling one slot a conversion. Every
// pattern is a "%d" conversion followed, until it ends, by one literal
// character and another conversion, so a turn of the loop takes three of its
// characters. Returns whether the whole pattern matched with nothing but
// white space left over: text that "%d" would leave unread, such as the ".5"
// of "2.5" or the "e9" of "2e9", would otherwise be dropped and a different
// interval counted.
static bool match(const char* text, const char* pattern, int32_t* slots) {
    for (;; pattern += 3) {
        text = convert(text, slots);
        if (text == NULL) {
            return false;
        }
        ++slots;
        if (pattern[2] == '\0') {
            while (is_space((unsigned char)*text)) {
                ++text;
            }
            return *text == '\0';
        }
        if (*text != pattern[2]) {
            return false;
        }
        ++text;
    }
}

bool read_interval(char* line, Interval* interval) {
    if (line[0] == '\0') {
        return false;
    }
    // The first character is the opening one and is never scanned, so a
    // bracket there neither ends the scan nor becomes the closing character.
    int shape = 0;
    int weight = 1;
    char* end = line + 1;
    while (!is_closing((unsigned char)*end)) {
        if (*end == '\0') {
            return false;
        }
        if (*end == ',') {
            if (weight == 2) {
                return false;
            }
            weight = 2;
        } else if (*end == '/') {
            // Before the comma shape is 0 or 1, after it below 2 until the
            // right end's '/': so it reaches the weight only when this end
            // already has one.
            if (shape >= weight) {
                return false;
            }
            shape += weight;
        }
        ++end;
    }
    const char close = *end;
    *end = '\0';

    int32_t slots[4] = {0, 0, 0, 0};
    if (!match(line + 1, patterns[shape], slots)) {
        return false;
    }
    const int left_is_fraction = shape & 1;
    const int right_is_fraction = shape >> 1;
    interval->a = slots[0];
    interval->b = left_is_fraction != 0 ? slots[1] : 1;
    interval->c = slots[1 + left_is_fraction];
    interval->d = right_is_fraction != 0 ? slots[shape] : 1;
    interval->open = line[0];
    interval->close = close;
    return true;
}

int32_t count_integers(const Interval* interval) {
    const int32_t a = interval->a;
    const int32_t b = interval->b;
    const int32_t c = interval->c;
    const int32_t d = interval->d;
    // Division truncates toward zero, which is already the ceiling for a <= 0
    // and the floor for c >= 0; one step mends the other sign. Within the
    // bounds lo*b stays in [a, a+b-1] and hi*d in [c-d+1, c], both in 32 bits.
    int32_t lo = a / b;
    if (lo * b < a) {
        ++lo;
    }
    int32_t hi = c / d;
    if (hi * d > c) {
        --hi;
    }
    // An end is an integer exactly when its numerator equals the product, so
    // 4/2 counts as the integer 2 without being reduced.
    if (interval->open == '(' && lo * b == a) {
        ++lo;
    }
    if (interval->close == ')' && hi * d == c) {
        --hi;
    }
    return hi < lo ? 0 : hi - lo + 1;
}
