// An interval of the number line with rational ends, as written on one line in
// bracket notation such as "(-7/2,3]", and the number of integers it holds.
//
// interval.cpp is compiled as C, the language Frama-C proves it in; this
// header is read by C and C++ alike, and C++ calls the two functions through
// C linkage. The contracts beside the declarations are the ones
// `bash proof/run` proves (proof/README.md says what and how).
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "interval_logic.hpp"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Interval {
    int32_t a;   // left end a/b, as written: never reduced
    int32_t b;   // 1 where the left end is a plain integer
    int32_t c;   // right end c/d, as written: never reduced
    int32_t d;   // 1 where the right end is a plain integer
    char open;   // the line's first character, whatever it is
    char close;  // always ')' or ']'
} Interval;

// What the reader finds: the line in the notation, or the first thing wrong
// with it, in the order in which the reader looks. The marks come first, as
// a line that starts with one looks right on screen; then the scan for the
// closing character, the ',' and the '/'s, which finds the line's shape;
// then each number of that shape in turn, and what follows the last one.
typedef enum Fault {
    no_fault,               // in the notation: the interval is read
    empty_line,             // nothing but a line end
    utf16_text,             // starts FF FE or FE FF: the file is UTF-16
    utf8_mark,              // starts EF BB BF: a UTF-8 byte-order mark
    text_before_opening,    // the second character is '(' or '['
    no_closing,             // no ')' or ']' after the first character
    second_comma,           // a second ',' before the closing character
    second_slash_left,      // a second '/' in the left end
    second_slash_right,     // a second '/' in the right end
    no_comma,               // no ',' before the closing character
    bad_left_numerator,     // the left end's first number, or the '/' or ',' after it
    bad_left_denominator,   // the number after the left end's '/', or the ',' after it
    bad_right_numerator,    // the right end's first number, or the '/' after it
    bad_right_denominator,  // the number after the right end's '/'
    text_before_closing     // more than white space after the last number
} Fault;

// Decodes the terminated line in place: the closing character is overwritten
// with the string terminator. Returns no_fault for a line of the notation,
// or else the first fault it finds, leaving `interval` as it was. Numbers
// beyond the 32-bit range saturate to its nearest bound. Everything after
// the closing character is ignored.
/*@
 @ requires string(line) && length(line) <= 199;
 @ requires \valid(line + (0 .. length(line)));
 @ requires \valid(interval);
 @ requires \separated(interval, line + (0 .. length(line)));
 @ terminates \true;
 @ assigns line[1 .. length(line) - 1], *interval;
 @ ensures untouched: \result != no_fault ==>
 @  interval->a == \old(interval->a) && interval->b == \old(interval->b) &&
 @  interval->c == \old(interval->c) && interval->d == \old(interval->d) &&
 @  interval->open == \old(interval->open) && interval->close == \old(interval->close);
 @ ensures alphabet: \result == no_fault ==>
 @  (interval->close == ')' || interval->close == ']') && interval->open == \old(line[0]) &&
 @  \exists integer e; 1 <= e <= \old(length(line)) && char_at{Pre}(line, e, interval->close) &&
 @    notation_chars{Pre}(line, 1, e);
 @ ensures in_notation: \result == no_fault ==> \exists char* e;
 @  \base_addr(e) == \base_addr(line) && line < e && closing_char(\old(*e)) &&
 @  interval->close == \old(*e) && interval->open == \old(line[0]) &&
 @  interval_is{Pre}(line + 1, e, interval->a, interval->b, interval->c, interval->d);
 @ ensures complete:
 @  (\exists char *e, *m, *l, *r, *t; notation_line{Pre}(line, e, m, l, r, t)) ==>
 @  \result == no_fault;
 @ ensures empty_line: \result == empty_line ==> empty_text{Pre}(line);
 @ ensures utf16_text: \result == utf16_text ==> !empty_text{Pre}(line) && utf16_start{Pre}(line);
 @ ensures utf8_mark: \result == utf8_mark ==>
 @  !empty_text{Pre}(line) && !utf16_start{Pre}(line) && utf8_start{Pre}(line);
 @ ensures text_before_opening: \result == text_before_opening ==>
 @  unmarked{Pre}(line) && opening_char(\old(line[1]));
 @ ensures no_closing: \result == no_closing ==> opens_plainly{Pre}(line) &&
 @  \forall integer j; 1 <= j < \old(length(line)) ==> !closing_char(\old(line[j]));
 @ ensures second_comma: \result == second_comma ==> opens_plainly{Pre}(line) &&
 @  \exists integer i, j; 1 <= i < j < \old(length(line)) &&
 @    \old(line[i]) == ',' && \old(line[j]) == ',' && unclosed{Pre}(line, j + 1);
 @ ensures second_slash_left: \result == second_slash_left ==> opens_plainly{Pre}(line) &&
 @  \exists integer i, j; 1 <= i < j < \old(length(line)) &&
 @    \old(line[i]) == '/' && \old(line[j]) == '/' && unclosed{Pre}(line, j + 1) &&
 @    \forall integer k; 1 <= k <= j ==> \old(line[k]) != ',';
 @ ensures second_slash_right: \result == second_slash_right ==> opens_plainly{Pre}(line) &&
 @  \exists integer c, i, j; 1 <= c < i < j < \old(length(line)) && \old(line[c]) == ',' &&
 @    \old(line[i]) == '/' && \old(line[j]) == '/' && unclosed{Pre}(line, j + 1);
 @ ensures no_comma: \result == no_comma ==> opens_plainly{Pre}(line) &&
 @  \exists integer e; 1 <= e < \old(length(line)) && closing_char(\old(line[e])) &&
 @    unclosed{Pre}(line, e) && \forall integer k; 1 <= k < e ==> \old(line[k]) != ',';
 @ ensures numbers: (\result == bad_left_numerator || \result == bad_left_denominator ||
 @   \result == bad_right_numerator || \result == bad_right_denominator ||
 @   \result == text_before_closing) ==>
 @  opens_plainly{Pre}(line) && \exists integer m, e; 1 <= m < e < \old(length(line)) &&
 @    \old(line[m]) == ',' && closing_char(\old(line[e])) && unclosed{Pre}(line, e) &&
 @    \forall integer k; 1 <= k < e && \old(line[k]) == ',' ==> k == m;
 @ ensures only_the_closing_character: \forall integer i; 0 <= i <= \old(length(line)) ==>
 @  line[i] == \old(line[i]) ||
 @  (line[i] == 0 && 1 <= i && (\old(line[i]) == ')' || \old(line[i]) == ']') &&
 @   \forall integer j; 1 <= j < i ==> \old(line[j]) != ')' && \old(line[j]) != ']');
*/
Fault read_interval(char* line, Interval* interval);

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
 @ terminates \true;
 @ assigns \nothing;
 @ ensures \exists integer lo, hi;
 @  first_integer(lo, interval->a, interval->b, interval->open) &&
 @  last_integer(hi, interval->c, interval->d, interval->close) &&
 @  // max(0, hi - lo + 1), written out: z3 is much slower with \max.
 @  \result == (hi - lo + 1 >= 0 ? hi - lo + 1 : 0);
*/
int32_t count_integers(const Interval* interval);

#ifdef __cplusplus
}
#endif
