// An interval of the number line with rational ends, as written on one line in
// bracket notation such as "(-7/2,3]", and the number of integers it holds.
//
// read_interval decodes a line in place; count_integers counts exactly, in
// 32-bit integer arithmetic, in constant time. count_integers is proven by
// `bash proof/run` (Frama-C's WP plug-in with z3 and cvc4, on the text as
// the preprocessor leaves it) for every input within the bounds: no signed
// overflow, no division by zero, and the number of integers in the interval.
// The same run proves the reader's conversion of a number exact and
// enumerates the reader on every short line. Both are also tested by tables
// of cases, the count by a stress test against 64-bit floor and ceiling
// division and against enumeration, and the reader is fuzzed with arbitrary
// bytes and judged against a regular expression of the notation.
#pragma once

#include <cstdint>

struct Interval {
    std::int32_t a;  // left end a/b, as written: never reduced
    std::int32_t b;  // 1 where the left end is a plain integer
    std::int32_t c;  // right end c/d, as written: never reduced
    std::int32_t d;  // 1 where the right end is a plain integer
    char open;       // the line's first character, whatever it is
    char close;      // always ')' or ']'
};

// Decodes the terminated line in place: the closing character is overwritten
// with the string terminator. Returns false, leaving `interval` as it was,
// when the line is outside the notation: no ')' or ']' after the first
// character, more than one ',', more than one '/' in one end, a number that
// the line's shape calls for and that is missing or malformed, or anything but
// white space between the last number and the closing character. Numbers
// beyond the 32-bit range saturate to its nearest bound. Everything after the
// closing character is ignored.
bool read_interval(char* line, Interval& interval);

// The number of integers in the interval; never negative. Exact, and free of
// overflow, whenever 1 <= b, d <= 10^9 and |a|, |c| <= 10^9 (proof/run proves
// it): the left end is left out when open is '(' and taken in for any other
// character, the right end left out when close is ')'. The ends need not be
// in order (the count is then 0), nor the characters be brackets.
std::int32_t count_integers(const Interval& interval);
