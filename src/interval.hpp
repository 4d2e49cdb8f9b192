// An interval of the number line with rational ends, as written on one line in
// bracket notation such as "(-7/2,3]", and the number of integers it holds.
//
// Written in the common subset of C and C++, so that the compiler and Frama-C
// read the same text; the contracts beside the declarations are the ones
// `bash proof/run` proves (proof/README.md says what and how).
#pragma once

#include <stdbool.h>
#include <stdint.h>

typedef struct Interval {
    int32_t a;   // left end a/b, as written: never reduced
    int32_t b;   // 1 where the left end is a plain integer
    int32_t c;   // right end c/d, as written: never reduced
    int32_t d;   // 1 where the right end is a plain integer
    char open;   // the line's first character, whatever it is
    char close;  // always ')' or ']'
} Interval;

// Decodes the terminated line in place: the closing character is overwritten
// with the string terminator. Returns false, leaving `interval` as it was,
// when the line is outside the notation: no ')' or ']' after the first
// character, more than one ',', more than one '/' in one end, a number that
// the line's shape calls for and that is missing or malformed, or anything but
// white space between the last number and the closing character. Numbers
// beyond the 32-bit range saturate to its nearest bound. Everything after the
// closing character is ignored.
bool read_interval(char* line, Interval* interval);

// The number of integers in the interval; never negative. Exact, and free of
// overflow, whenever 1 <= b, d <= 10^9 and |a|, |c| <= 10^9: the left end is
// left out when open is '(' and taken in for any other character, the right
// end left out when close is ')'. The ends need not be in order (the count is
// then 0), nor the characters be brackets.
int32_t count_integers(const Interval* interval);
