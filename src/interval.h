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

// Which fault a refused line gets, as the automaton of the notation reads the
// line after its opening character: a table of states and classes of bytes.
// The states are those of each of the four numbers, before its digits (where
// white space may stand), after its sign and in its digits, then the white
// space after the right end's last digit; each is said in the grammar's own
// terms, by what the line up to there is (walk_at). A line stops at the first
// position, from the left, where the line up to it is the beginning of a line
// of the notation and the byte there, or the end of its text, ends that; the
// table says with which fault (stops_with).
/*@
 @ logic integer LN_B = 0;  logic integer LN_S = 1;  logic integer LN_D = 2;
 @ logic integer LD_B = 3;  logic integer LD_S = 4;  logic integer LD_D = 5;
 @ logic integer RN_B = 6;  logic integer RN_S = 7;  logic integer RN_D = 8;
 @ logic integer RD_B = 9;  logic integer RD_S = 10; logic integer RD_D = 11;
 @ logic integer T_RN = 12; logic integer T_RD = 13;

 @ // What the table does besides going to a state: stop with a fault,
 @ // no_fault (ACC) where the line is in the notation, or, at a ')' or ']' in
 @ // the left end (LCL), stop with the fault that a later ',' decides.
 @ logic integer stop(integer fault) = 100 + fault;
 @ logic integer LCL = 99;
 @ logic integer ACC = stop(no_fault);
 @ logic integer SCM = stop(second_comma);
 @ logic integer SSL = stop(second_slash_left);
 @ logic integer SSR = stop(second_slash_right);
 @ logic integer BLN = stop(bad_left_numerator);
 @ logic integer BLD = stop(bad_left_denominator);
 @ logic integer BRN = stop(bad_right_numerator);
 @ logic integer BRD = stop(bad_right_denominator);
 @ logic integer TBC = stop(text_before_closing);

 @ // The classes of a byte, read as an unsigned char, and of the end of the
 @ // line's text.
 @ logic integer space_class = 0;  logic integer sign_class = 1;   logic integer digit_class = 2;
 @ logic integer slash_class = 3;  logic integer comma_class = 4;  logic integer closing_class = 5;
 @ logic integer other_class = 6;  logic integer nul_class = 7;    logic integer end_class = 8;
 @ logic integer dot_class = 9;    logic integer high_class = 10;
 @ logic integer class_of(integer ch) =
 @  ch == ' ' || ('\t' <= ch && ch <= '\r') ? space_class :
 @  ch == '+' || ch == '-' ? sign_class :
 @  '0' <= ch && ch <= '9' ? digit_class :
 @  ch == '/' ? slash_class :
 @  ch == ',' ? comma_class :
 @  ch == ')' || ch == ']' ? closing_class :
 @  ch == 0 ? nul_class :
 @  ch == '.' ? dot_class :
 @  ch >= 0x80 ? high_class : other_class;
 @ // The class at i of a line whose text ends at text.
 @ logic integer class_at{L}(char* line, integer text, integer i) =
 @  i >= text ? end_class : class_of((unsigned char)line[i]);

 @ // A row of the table: what a byte of each of the first seven classes does.
 @ logic integer row(integer k, integer on_space, integer on_sign, integer on_digit,
 @                   integer on_slash, integer on_comma, integer on_closing, integer on_other) =
 @  k == space_class ? on_space : k == sign_class ? on_sign : k == digit_class ? on_digit :
 @  k == slash_class ? on_slash : k == comma_class ? on_comma :
 @  k == closing_class ? on_closing : on_other;

 @ // The table, one row a state. A NUL byte, the end of the text, a '.' and a
 @ // byte outside ASCII stop the line in every state, each with its fault.
 @ logic integer move(integer state, integer k) =
 @  k == nul_class ? stop(nul_byte) : k == end_class ? stop(no_closing) :
 @  k == dot_class ? stop(decimal_point) : k == high_class ? stop(non_ascii) :
 @  //                     space sign  digit slash comma closing other
 @  state == LN_B ? row(k, LN_B, LN_S, LN_D, BLN,  BLN,  LCL,    BLN) :
 @  state == LN_S ? row(k, BLN,  BLN,  LN_D, BLN,  BLN,  LCL,    BLN) :
 @  state == LN_D ? row(k, BLN,  BLN,  LN_D, LD_B, RN_B, LCL,    BLN) :
 @  state == LD_B ? row(k, LD_B, LD_S, LD_D, SSL,  BLD,  LCL,    BLD) :
 @  state == LD_S ? row(k, BLD,  BLD,  LD_D, SSL,  BLD,  LCL,    BLD) :
 @  state == LD_D ? row(k, BLD,  BLD,  LD_D, SSL,  RN_B, LCL,    BLD) :
 @  state == RN_B ? row(k, RN_B, RN_S, RN_D, BRN,  SCM,  BRN,    BRN) :
 @  state == RN_S ? row(k, BRN,  BRN,  RN_D, BRN,  SCM,  BRN,    BRN) :
 @  state == RN_D ? row(k, T_RN, TBC,  RN_D, RD_B, SCM,  ACC,    TBC) :
 @  state == RD_B ? row(k, RD_B, RD_S, RD_D, SSR,  SCM,  BRD,    BRD) :
 @  state == RD_S ? row(k, BRD,  BRD,  RD_D, SSR,  SCM,  BRD,    BRD) :
 @  state == RD_D ? row(k, T_RD, TBC,  RD_D, SSR,  SCM,  ACC,    TBC) :
 @  state == T_RN ? row(k, T_RN, TBC,  TBC,  BRN,  SCM,  ACC,    TBC) :
 @                  row(k, T_RD, TBC,  TBC,  SSR,  SCM,  ACC,    TBC);

 @ // line[1 .. m) is an end: a number, or a number, '/' and a number.
 @ predicate end_before{L}(char* line, integer m) =
 @  number_in(line + 1, line + m) ||
 @  \exists integer l; 1 <= l < m && line[l] == '/' && number_in(line + 1, line + l) &&
 @    number_in(line + l + 1, line + m);
 @ // The number of a part starts at q, and the line before it is in the
 @ // notation: part 0 is the left numerator, 1 the left denominator, 2 the
 @ // right numerator and 3 the right denominator.
 @ predicate part_from{L}(char* line, integer part, integer q) =
 @  (part == 0 && q == 1) ||
 @  (part == 1 && 2 <= q && line[q - 1] == '/' && number_in(line + 1, line + q - 1)) ||
 @  (part == 2 && 2 <= q && line[q - 1] == ',' && end_before(line, q - 1)) ||
 @  (part == 3 && 2 <= q && line[q - 1] == '/' && \exists integer m; 1 <= m < q - 1 &&
 @    line[m] == ',' && end_before(line, m) && number_in(line + m + 1, line + q - 1));
 @ // line[q .. i) is as much of a number as the phase says: white space (0),
 @ // white space and a sign (1), white space, a sign or none, and digits (2).
 @ predicate number_so_far{L}(char* line, integer q, integer phase, integer i) =
 @  (phase == 0 && blank_run(line + q, line + i)) ||
 @  (phase == 1 && q < i && blank_run(line + q, line + i - 1) &&
 @   (line[i - 1] == '+' || line[i - 1] == '-')) ||
 @  (phase == 2 && number_in(line + q, line + i));
 @ // The line up to i, after its opening character, is the beginning of a
 @ // line of the notation that leaves the automaton in the state: a part's
 @ // number so far (the state 3 * part + phase), or the right end's last
 @ // number and white space after it.
 @ predicate walk_at{L}(char* line, integer i, integer state) =
 @  (\exists integer part, phase, q; 0 <= part <= 3 && 0 <= phase <= 2 &&
 @    state == 3 * part + phase && q <= i && part_from(line, part, q) &&
 @    number_so_far(line, q, phase, i)) ||
 @  ((state == T_RN || state == T_RD) && \exists integer q, t; q < t < i &&
 @    part_from(line, state == T_RN ? 2 : 3, q) && number_in(line + q, line + t) &&
 @    blank_run(line + t, line + i));

 @ // The table stops the line at i, in the state, with the fault.
 @ predicate step_stops{L}(char* line, integer text, integer i, integer state, integer fault) =
 @  move(state, class_at(line, text, i)) == stop(fault) ||
 @  (move(state, class_at(line, text, i)) == LCL &&
 @   ((\exists integer k; i < k < text && line[k] == ',') ?
 @      fault == closing_before_comma : fault == no_comma));
 @ // The line, whose text ends at text, stops with the fault: no_fault where
 @ // it is in the notation up to its closing character.
 @ predicate stops_with{L}(char* line, integer text, integer fault) =
 @  \exists integer i, state; 1 <= i <= text && walk_at(line, i, state) &&
 @    step_stops(line, text, i, state, fault);

 @ // The first fault of a refused line whose terminator is at n and whose
 @ // text ends at t: what its first characters alone tell (a line end alone,
 @ // a mark, a NUL byte first); then, after an opening character, where the
 @ // automaton stops it; after any other first character, that character's
 @ // fault: a byte outside ASCII, or whether a '(' or '[' follows.
 @ predicate first_fault_of{L}(char* line, integer n, integer t, integer fault) =
 @  t == 0 || (n == 1 && line[0] == '\r') ? fault == empty_line :
 @  utf16_start(line) ? fault == utf16_text :
 @  utf8_start(line) ? fault == utf8_mark :
 @  line[0] == 0 ? fault == nul_byte :
 @  opening_char(line[0]) ? stops_with(line, t, fault) :
 @  (unsigned char)line[0] >= 0x80 ? fault == non_ascii :
 @  (\exists integer i; 1 <= i < n && opening_char(line[i])) ? fault == text_before_opening :
 @  fault == no_opening;
*/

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
 @ ensures first_fault: \result != no_fault ==> \exists integer n, t;
 @  line_end{Pre}(line, n) && line_text{Pre}(line, n, t) &&
 @  first_fault_of{Pre}(line, n, t, \result);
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
