// An interval of the number line with rational ends, as written on one line in
// bracket notation such as "(-7/2,3]", and the number of integers it holds.
//
// interval.c is compiled as C, the language Frama-C proves it in; this
// header is read by C and C++ alike, and C++ calls the two functions through
// C linkage. The contracts beside the declarations are the ones
// `bash proof/run` proves (proof/README.md says what and how).
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "interval_logic.h"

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
// with it, from the left: the first character at which the line stops being
// the beginning of a line of the notation, or its end where it ends too
// early. Its end is its line end, the final '\n' with the '\r's right before
// it, or the end of the file. What the first characters alone tell comes
// first: a line end alone, a mark that Windows editors and shells write, a
// NUL byte; then a first character that is not '(' or '[' in a line that the
// rest does not make a line of the notation: a byte outside ASCII there is
// named as such.
typedef enum Fault {
    no_fault,               // in the notation: the interval is read
    empty_line,             // nothing but a line end
    utf16_text,             // starts FF FE or FE FF: the file is UTF-16
    utf8_mark,              // starts EF BB BF: a UTF-8 byte-order mark
    nul_byte,               // a NUL byte before the closing character
    non_ascii,              // a byte outside ASCII where the line stops, or first
    text_before_opening,    // the first character is not '(' or '[', and one follows
    no_opening,             // the first character is not '(' or '[', and none follows
    no_closing,             // the line ends before a ')' or ']' closes it
    closing_before_comma,   // a ')' or ']' in the left end, and a ',' after it
    no_comma,               // a ')' or ']' in the left end, and no ',' after it
    second_comma,           // a second ',': one in the right end
    second_slash_left,      // a second '/' in the left end
    second_slash_right,     // a second '/' in the right end
    decimal_point,          // a '.' where the line stops being in the notation
    bad_left_numerator,     // the left end's first number, or what follows it
    bad_left_denominator,   // the number after the left end's '/', or what follows it
    bad_right_numerator,    // the right end's first number, or a '/' after white space
    bad_right_denominator,  // the number after the right end's '/'
    text_before_closing     // more than white space after the last number
} Fault;

// Fills the line buffer with a byte that is not zero, before fgets reads into
// it, so that the reader can tell the terminator fgets writes, the last zero
// of the buffer, from a NUL byte that the line holds.
/*@
 @ requires \valid(line + (0 .. 199));
 @ terminates \true;
 @ assigns line[0 .. 199];
 @ ensures filled: \forall integer i; 0 <= i <= 199 ==> line[i] != 0;
*/
void prepare_line(char* line);

// Decodes the line in place, as fgets left it in a buffer of 200 bytes that
// prepare_line filled: the closing character is overwritten with the string
// terminator. Returns no_fault for a line of the notation, or else its first
// fault from the left, leaving `interval` as it was. Numbers beyond the
// 32-bit range saturate to their nearest bound. Everything after the closing
// character is ignored, NUL bytes included.
/*@
 @ requires string(line) && length(line) <= 199;
 @ requires \valid(line + (0 .. 199));
 @ requires \valid(interval);
 @ requires \separated(interval, line + (0 .. 199));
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
 @ ensures nul_byte: \result == nul_byte ==> \exists integer n, i;
 @  line_end{Pre}(line, n) && 0 <= i < n && \old(line[i]) == 0;
 @ ensures text_before_opening: \result == text_before_opening ==> \exists integer n, i;
 @  line_end{Pre}(line, n) && 1 <= i < n && opening_char(\old(line[i]));
 @ ensures no_opening: \result == no_opening ==> !opening_char(\old(line[0])) &&
 @  \forall integer n, i; line_end{Pre}(line, n) && 1 <= i < n ==> !opening_char(\old(line[i]));
 @ ensures non_ascii: \result == non_ascii ==>
 @  (\exists integer n, i; line_end{Pre}(line, n) && 1 <= i < n &&
 @    notation_chars{Pre}(line, 1, i) && (unsigned char)\old(line[i]) >= 0x80) ||
 @  (!utf16_start{Pre}(line) && !utf8_start{Pre}(line) && (unsigned char)\old(line[0]) >= 0x80);
 @ ensures decimal_point: \result == decimal_point ==> \exists integer n, i;
 @  line_end{Pre}(line, n) && 1 <= i < n && notation_chars{Pre}(line, 1, i) &&
 @  \old(line[i]) == '.';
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
