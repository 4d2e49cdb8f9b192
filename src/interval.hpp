// An interval of the number line with rational ends, as written on one line in
// bracket notation such as "(-7/2,3]", and the number of integers it holds.
//
// Written in the common subset of C and C++, so that the compiler and Frama-C
// read the same text; the contracts beside the declarations are the ones
// `bash proof/run` proves (proof/README.md says what and how).
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "interval_logic.hpp"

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
/*@
 @ requires string(line) && length(line) <= 199;
 @ requires \valid(line + (0 .. length(line)));
 @ requires \valid(interval);
 @ requires \separated(interval, line + (0 .. length(line)));
 @ assigns line[1 .. length(line) - 1], *interval;
 @ ensures untouched: \result == 0 ==>
 @  interval->a == \old(interval->a) && interval->b == \old(interval->b) &&
 @  interval->c == \old(interval->c) && interval->d == \old(interval->d) &&
 @  interval->open == \old(interval->open) && interval->close == \old(interval->close);
 @ ensures alphabet: \result != 0 ==>
 @  (interval->close == ')' || interval->close == ']') && interval->open == \old(line[0]) &&
 @  \exists integer e; 1 <= e <= \old(length(line)) && char_at{Pre}(line, e, interval->close) &&
 @    notation_chars{Pre}(line, 1, e);
 @ ensures in_notation: \result != 0 ==> \exists char* e;
 @  \base_addr(e) == \base_addr(line) && line < e && closing_char(\old(*e)) &&
 @  interval->close == \old(*e) && interval->open == \old(line[0]) &&
 @  interval_is{Pre}(line + 1, e, interval->a, interval->b, interval->c, interval->d);
 @ ensures complete:
 @  (\exists char *e, *m, *l, *r, *t; notation_line{Pre}(line, e, m, l, r, t)) ==> \result != 0;
 @ ensures only_the_closing_character: \forall integer i; 0 <= i <= \old(length(line)) ==>
 @  line[i] == \old(line[i]) ||
 @  (line[i] == 0 && 1 <= i && (\old(line[i]) == ')' || \old(line[i]) == ']') &&
 @   \forall integer j; 1 <= j < i ==> \old(line[j]) != ')' && \old(line[j]) != ']');
*/
bool read_interval(char* line, Interval* interval);

// The number of integers in the interval; never negative. Exact, and free of
// overflow, whenever 1 <= b, d <= 10^9 and |a|, |c| <= 10^9: the left end is
// left out when open is '(' and taken in for any other character, the right
// end left out when close is ')'. The ends need not be in order (the count is
// then 0), nor the characters be brackets. Stated without division: the
// first integer is the one n with n*b >= a > (n-1)*b (n*b > a >= (n-1)*b when
// the left end is left out), the last the one m with m*d <= c < (m+1)*d
// (m*d < c <= (m+1)*d), and the count max(0, m - n + 1).
/*@
 @ requires \valid_read(interval);
 @ requires 1 <= interval->b <= 1000000000 && 1 <= interval->d <= 1000000000;
 @ requires -1000000000 <= interval->a <= 1000000000 && -1000000000 <= interval->c <= 1000000000;
 @ assigns \nothing;
 @ ensures \exists integer lo, hi;
 @  first_integer(lo, interval->a, interval->b, interval->open) &&
 @  last_integer(hi, interval->c, interval->d, interval->close) &&
 @  // max(0, hi - lo + 1), written out: z3 is much slower with \max.
 @  \result == (hi - lo + 1 >= 0 ? hi - lo + 1 : 0);
*/
int32_t count_integers(const Interval* interval);
