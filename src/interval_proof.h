// The proof's own steps for interval.c: predicates that name the premises
// its annotations repeat, and lemma functions, ghost functions whose
// contracts are the steps and whose bodies prove them, called in one line
// where a step is needed. ACSL inside comments, so the compiler sees an
// empty file; `bash proof/run` proves each lemma function with the code.
// Nothing here is claimed: the claims are the contracts of interval.h.
#pragma once

#include <stdint.h>

#include "interval_logic.h"

/*@
 @ // The pattern of n conversions reads the whole text p: its literal
 @ // characters at u0, u1, u2, its last number ending at t. The premise of
 @ // match's completeness.
 @ predicate pattern_line{L}(char* pat, char* p, integer n, char* u0, char* u1, char* u2,
 @                           char* t) =
 @  2 <= n <= 4 && pattern_of(pat, n) && pattern_text(pat, n, p, u0, u1, u2, t, p + length(p));
 @ // In such a reading, where the number of turn k starts and where it ends.
 @ logic char* turn_start(char* p, integer k, char* u0, char* u1, char* u2) =
 @  k == 0 ? p : k == 1 ? u0 + 1 : k == 2 ? u1 + 1 : u2 + 1;
 @ logic char* turn_end(integer n, integer k, char* u0, char* u1, char* u2, char* t) =
 @  k == n - 1 ? t : k == 0 ? u0 : k == 1 ? u1 : u2;
*/

/* A number of the grammar is made of notation characters. Its loop gives
   the prover each index in turn, which a lemma's quantifier would leave it
   to find. */
/*@ ghost
 @ /@ requires \exists char* p; number_from(s, p, e);
 @   requires n == e - s;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures notation_run(s, 0, n); @/
 @ static void number_run(const char* s, const char* e, int64_t n) {
 @  /@ loop invariant 0 <= i;
 @     loop invariant notation_run(s, 0, i);
 @     loop assigns i;
 @     loop variant n - i; @/
 @  for (int64_t i = 0; i < n; i++) {
 @    /@ assert notation_char(s[i]); @/
 @  }
 @ }
*/

/* The numbers that a pattern of n conversions read from p, with its
   literal characters at u0, u1, u2 and white space from the last number's
   end q to e, are the interval of the pattern's shape: each end a number or
   a fraction, as the pattern's literals say. */
/*@ ghost
 @ /@ requires 2 <= n <= 4 && pattern_of(pat, n);
 @   requires *u0 == pat[2] && number_is(p, u0, slots[0]);
 @   requires n >= 3 ==> *u1 == pat[5] && number_is(u0 + 1, u1, slots[1]);
 @   requires n >= 4 ==> *u2 == pat[8] && number_is(u1 + 1, u2, slots[2]);
 @   requires number_is(turn_start(p, n - 1, u0, u1, u2), q, slots[n - 1]) && blank_run(q, e);
 @   terminates \true;
 @   assigns \nothing;
 @   ensures n == 2 && pat[2] == ',' ==> interval_is(p, e, slots[0], 1, slots[1], 1);
 @   ensures n == 3 && pat[2] == '/' && pat[5] == ',' ==>
 @    interval_is(p, e, slots[0], slots[1], slots[2], 1);
 @   ensures n == 3 && pat[2] == ',' && pat[5] == '/' ==>
 @    interval_is(p, e, slots[0], 1, slots[1], slots[2]);
 @   ensures n == 4 && pat[2] == '/' && pat[5] == ',' && pat[8] == '/' ==>
 @    interval_is(p, e, slots[0], slots[1], slots[2], slots[3]); @/
 @ static void shape_read(const char* pat, int n, const char* p, const char* u0, const char* u1,
 @                        const char* u2, const char* q, const char* e, const int32_t* slots) {
 @  if (n == 2 && pat[2] == ',') {
 @    /@ assert end_is(p, u0, slots[0], 1) && end_is(u0 + 1, q, slots[1], 1); @/
 @  } else if (n == 3 && pat[2] == '/' && pat[5] == ',') {
 @    /@ assert end_is(p, u1, slots[0], slots[1]) && end_is(u1 + 1, q, slots[2], 1); @/
 @  } else if (n == 3 && pat[2] == ',' && pat[5] == '/') {
 @    /@ assert end_is(p, u0, slots[0], 1) && end_is(u0 + 1, q, slots[1], slots[2]); @/
 @  } else if (n == 4 && pat[2] == '/' && pat[5] == ',' && pat[8] == '/') {
 @    /@ assert end_is(p, u1, slots[0], slots[1]) && end_is(u1 + 1, q, slots[2], slots[3]); @/
 @  }
 @ }
*/

/*@
 @ // The conversions of the pattern of a shape, and where, in a layout, the
 @ // literal characters stand that this pattern meets in turn.
 @ logic integer conversions(integer shape) = shape == 0 ? 2 : shape == 3 ? 4 : 3;
 @ logic char* first_literal(integer shape, char* m, char* l) = shape % 2 == 1 ? l : m;
 @ logic char* second_literal(integer shape, char* m, char* r) = shape == 2 ? r : m;
 @ logic char* third_literal(integer shape, char* m, char* r) = shape >= 2 ? r : m;
*/

/* The table's pattern for the shape of a layout of [p, e) reads it: the
   shapes one case at a time. */
/*@ ghost
 @ /@ requires 0 <= shape <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures table: pattern_of(patterns[shape], conversions(shape));
 @   ensures text: \forall char *m, *l, *r, *t;
 @    layout(p, e, m, l, r, t) && !digit_char(*t) && shape == (l < e ? 1 : 0) + (r < e ? 2 : 0) ==>
 @    pattern_text(patterns[shape], conversions(shape), p, first_literal(shape, m, l),
 @      second_literal(shape, m, r), third_literal(shape, m, r), t, e); @/
 @ static void pattern_for(int shape, const char* p, const char* e) {
 @  if (shape == 0) {
 @    /@ assert pattern_of(patterns[0], 2) && \forall char *m, *l, *r, *t;
 @         layout(p, e, m, l, r, t) && !digit_char(*t) && l == e && r == e ==>
 @         pattern_text(patterns[0], 2, p, m, m, m, t, e); @/
 @  } else if (shape == 1) {
 @    /@ assert pattern_of(patterns[1], 3) && \forall char *m, *l, *r, *t;
 @         layout(p, e, m, l, r, t) && !digit_char(*t) && l < e && r == e ==>
 @         pattern_text(patterns[1], 3, p, l, m, m, t, e); @/
 @  } else if (shape == 2) {
 @    /@ assert pattern_of(patterns[2], 3) && \forall char *m, *l, *r, *t;
 @         layout(p, e, m, l, r, t) && !digit_char(*t) && l == e && r < e ==>
 @         pattern_text(patterns[2], 3, p, m, r, r, t, e); @/
 @  } else {
 @    /@ assert pattern_of(patterns[3], 4) && \forall char *m, *l, *r, *t;
 @         layout(p, e, m, l, r, t) && !digit_char(*t) && l < e && r < e ==>
 @         pattern_text(patterns[3], 4, p, l, m, r, t, e); @/
 @  }
 @ }
*/

/* The record that read_interval fills from the slots, by the table of
   shapes, holds the interval that match read: the shapes one case at a
   time. */
/*@ ghost
 @ /@ requires 0 <= shape <= 3;
 @   requires \valid_read(slots + (0 .. 3));
 @   requires shape == 0 ==> interval_is(p, e, slots[0], 1, slots[1], 1);
 @   requires shape == 1 ==> interval_is(p, e, slots[0], slots[1], slots[2], 1);
 @   requires shape == 2 ==> interval_is(p, e, slots[0], 1, slots[1], slots[2]);
 @   requires shape == 3 ==> interval_is(p, e, slots[0], slots[1], slots[2], slots[3]);
 @   requires a == slots[0] && b == ((shape & 1) != 0 ? slots[1] : 1);
 @   requires c == slots[1 + (shape & 1)] && d == ((shape >> 1) != 0 ? slots[shape] : 1);
 @   terminates \true;
 @   assigns \nothing;
 @   ensures interval_is(p, e, a, b, c, d); @/
 @ static void record_is(int shape, const char* p, const char* e, const int32_t* slots, int32_t a,
 @                       int32_t b, int32_t c, int32_t d) {
 @  if (shape == 0) {
 @    /@ assert interval_is(p, e, a, b, c, d); @/
 @  } else if (shape == 1) {
 @    /@ assert interval_is(p, e, a, b, c, d); @/
 @  } else if (shape == 2) {
 @    /@ assert interval_is(p, e, a, b, c, d); @/
 @  } else if (shape == 3) {
 @    /@ assert interval_is(p, e, a, b, c, d); @/
 @  }
 @ }
*/

/*@
 @ // What the walk has passed of a line, by index: the left end, a number or
 @ // a fraction with its '/' at l, up to the ',' at m; the right end, with its
 @ // '/' at r, up to the last number's end at t. No '/' at 0, which the walk
 @ // never reads as one.
 @ predicate left_walked{L}(char* line, integer l, integer m) =
 @  (l == 0 && number_in(line + 1, line + m)) ||
 @  (1 <= l < m && line[l] == '/' && number_in(line + 1, line + l) &&
 @   number_in(line + l + 1, line + m));
 @ predicate right_walked{L}(char* line, integer m, integer r, integer t) =
 @  (r == 0 && number_in(line + m + 1, line + t)) ||
 @  (m < r < t && line[r] == '/' && number_in(line + m + 1, line + r) &&
 @   number_in(line + r + 1, line + t));
 @ // The left end that the walk passed is an end, as the automaton says it.
 @ lemma left_walked_end{L}: \forall char* line, integer l, m;
 @  left_walked(line, l, m) ==> end_before(line, m);
 @ // The walk passes the line: it closes at e before the walk's end, with
 @ // no NUL byte before, and is in the notation up to there, its first
 @ // character aside.
 @ predicate walk_passes{L}(char* line, integer end) =
 @  \exists integer e; 1 <= e < end && closing_char(line[e]) && notation_chars(line, 1, e) &&
 @   \exists char *m, *l, *r, *t; layout(line + 1, line + e, m, l, r, t);
 @ // The scan leaves a line it refuses as it came, byte by byte: so the
 @ // walk's reading of it after the scan holds of it on entry. Each lemma
 @ // below has same_bytes among its premises, which no other goal names, so
 @ // that none of them joins the search of another function's goal.
 @ predicate same_bytes{L1, L2}(char* s, integer n) =
 @  \forall integer i; 0 <= i < n ==> \at(s[i], L1) == \at(s[i], L2);
 @ lemma walk_text_each{L1, L2}: \forall char* line, integer e, end; 1 <= e < end &&
 @  same_bytes{L1, L2}(line, end) ==>
 @    \forall char* r; \base_addr{L1}(r) == \base_addr{L1}(line) && line + 1 <= r < line + e ==>
 @      \at(*(line + (r - line)), L1) == \at(*(line + (r - line)), L2);
 @ lemma walk_chars_frame{L1, L2}: \forall char* line, integer e, end; 1 <= e < end &&
 @  same_bytes{L1, L2}(line, end) && notation_chars{L1}(line, 1, e) &&
 @  closing_char(\at(line[e], L1)) ==>
 @    notation_chars{L2}(line, 1, e) && closing_char(\at(line[e], L2));
 @ lemma walk_text_frame{L1, L2}: \forall char* line, integer e, end; 1 <= e < end &&
 @  same_bytes{L1, L2}(line, end) ==> unchanged{L1, L2}(line + 1, line + e);
 @ lemma walk_frame{L1, L2}: \forall char* line, integer end; 1 <= end &&
 @  walk_passes{L1}(line, end) && same_bytes{L1, L2}(line, end) ==>
 @    walk_passes{L2}(line, end);
*/

/* The places that the walk passed are a layout of the line up to its
   closing character: the four forms one case at a time. */
/*@ ghost
 @ /@ requires 1 <= m < t && line[m] == ',';
 @   requires left_walked(line, l, m) && right_walked(line, m, r, t);
 @   requires notation_chars(line, 1, t);
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer e; t <= e < end && closing_char(line[e]) &&
 @    notation_chars(line, t, e) && blank_run(line + t, line + e) ==> walk_passes(line, end); @/
 @ static void walk_layout(const char* line, int l, int m, int r, int t, int end) {
 @  if (l == 0 && r == 0) {
 @    /@ assert \forall integer e; t <= e && blank_run(line + t, line + e) ==>
 @         layout(line + 1, line + e, line + m, line + e, line + e, line + t); @/
 @    /@ assert \forall integer e; t <= e < end && closing_char(line[e]) &&
 @         notation_chars(line, t, e) && blank_run(line + t, line + e) ==>
 @         walk_passes(line, end); @/
 @  } else if (r == 0) {
 @    /@ assert \forall integer e; t <= e && blank_run(line + t, line + e) ==>
 @         layout(line + 1, line + e, line + m, line + l, line + e, line + t); @/
 @    /@ assert \forall integer e; t <= e < end && closing_char(line[e]) &&
 @         notation_chars(line, t, e) && blank_run(line + t, line + e) ==>
 @         walk_passes(line, end); @/
 @  } else if (l == 0) {
 @    /@ assert \forall integer e; t <= e && blank_run(line + t, line + e) ==>
 @         layout(line + 1, line + e, line + m, line + e, line + r, line + t); @/
 @    /@ assert \forall integer e; t <= e < end && closing_char(line[e]) &&
 @         notation_chars(line, t, e) && blank_run(line + t, line + e) ==>
 @         walk_passes(line, end); @/
 @  } else {
 @    /@ assert \forall integer e; t <= e && blank_run(line + t, line + e) ==>
 @         layout(line + 1, line + e, line + m, line + l, line + r, line + t); @/
 @    /@ assert \forall integer e; t <= e < end && closing_char(line[e]) &&
 @         notation_chars(line, t, e) && blank_run(line + t, line + e) ==>
 @         walk_passes(line, end); @/
 @  }
 @ }
*/

/*@
 @ // The phase of a part's number where number_end stops it, from `from`: in
 @ // its digits, after a sign, or before either.
 @ logic integer number_phase{L}(char* line, integer from, integer i, integer digits) =
 @  digits != 0 ? 2 : from < i && (line[i - 1] == '+' || line[i - 1] == '-') ? 1 : 0;

*/

/* The table's moves to a state agree with what walk_at says of the line one
   byte further: lemma functions, which nothing calls, proven so that every
   cell of the table is held to something. Its stops are held to the walk's
   returns, and through them to the enumeration. A part's number in each of
   its phases, one class at a time, then the white space after the right
   end. */
/*@ ghost
 @ // Before a number's digits: white space, a sign or a digit.
 @ /@ requires 1 <= i < text && 0 <= part <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures move(3 * part + 0, class_at(line, text, i)) <= T_RD ==>
 @    \forall integer q; q <= i && part_from(line, part, q) && number_so_far(line, q, 0, i) ==>
 @      walk_at(line, i + 1, move(3 * part + 0, class_at(line, text, i))); @/
 @ static void blank_moves(const char* line, int text, int i, int part) {
 @  /@ assert move(3 * part, class_at(line, text, i)) <= T_RD ==>
 @    class_at(line, text, i) == space_class || class_at(line, text, i) == sign_class ||
 @    class_at(line, text, i) == digit_class; @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 0, i) &&
 @      class_at(line, text, i) == space_class ==>
 @      number_so_far(line, q, 0, i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 0, i) &&
 @      class_at(line, text, i) == space_class ==>
 @      walk_at(line, i + 1, 3 * part); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 0, i) &&
 @      class_at(line, text, i) == sign_class ==>
 @      number_so_far(line, q, 1, i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 0, i) &&
 @      class_at(line, text, i) == sign_class ==>
 @      walk_at(line, i + 1, 3 * part + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 0, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      digit_char(line[i]) && number_from(line + q, line + i, line + i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 0, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      number_so_far(line, q, 2, i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 0, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      walk_at(line, i + 1, 3 * part + 2); @/
 @ }

 @ // After a sign: a digit.
 @ /@ requires 1 <= i < text && 0 <= part <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures move(3 * part + 1, class_at(line, text, i)) <= T_RD ==>
 @    \forall integer q; q <= i && part_from(line, part, q) && number_so_far(line, q, 1, i) ==>
 @      walk_at(line, i + 1, move(3 * part + 1, class_at(line, text, i))); @/
 @ static void sign_moves(const char* line, int text, int i, int part) {
 @  /@ assert move(3 * part + 1, class_at(line, text, i)) <= T_RD ==>
 @    class_at(line, text, i) == digit_class; @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 1, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      digit_char(line[i]) && number_from(line + q, line + i - 1, line + i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 1, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      number_so_far(line, q, 2, i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 1, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      walk_at(line, i + 1, 3 * part + 2); @/
 @ }

 @ // In the digits: another, then what each part allows.
 @ /@ requires 1 <= i < text && 0 <= part <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures move(3 * part + 2, class_at(line, text, i)) <= T_RD ==>
 @    \forall integer q; q <= i && part_from(line, part, q) && number_so_far(line, q, 2, i) ==>
 @      walk_at(line, i + 1, move(3 * part + 2, class_at(line, text, i))); @/
 @ static void digit_moves(const char* line, int text, int i, int part) {
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == digit_class ==> digit_char(line[i]); @/
 @  /@ assert \forall integer q, char* s; number_from(line + q, s, line + i) &&
 @      digit_char(line[i]) ==> number_from(line + q, s, line + i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      number_so_far(line, q, 2, i + 1); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == digit_class ==>
 @      walk_at(line, i + 1, 3 * part + 2); @/
 @  if (part == 0) {
 @    /@ assert move(3 * part + 2, class_at(line, text, i)) <= T_RD ==>
 @      class_at(line, text, i) == digit_class || class_at(line, text, i) == slash_class ||
 @      class_at(line, text, i) == comma_class; @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == slash_class ==>
 @      part_from(line, 1, i + 1); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == slash_class ==>
 @      walk_at(line, i + 1, LD_B); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == comma_class ==>
 @      part_from(line, 2, i + 1); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == comma_class ==>
 @      walk_at(line, i + 1, RN_B); @/
 @  } else if (part == 1) {
 @    /@ assert move(3 * part + 2, class_at(line, text, i)) <= T_RD ==>
 @      class_at(line, text, i) == digit_class || class_at(line, text, i) == comma_class; @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == comma_class ==>
 @      part_from(line, 2, i + 1); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == comma_class ==>
 @      walk_at(line, i + 1, RN_B); @/
 @  } else if (part == 2) {
 @    /@ assert move(3 * part + 2, class_at(line, text, i)) <= T_RD ==>
 @      class_at(line, text, i) == digit_class || class_at(line, text, i) == space_class ||
 @      class_at(line, text, i) == slash_class; @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == space_class ==>
 @      q < i && number_in(line + q, line + i) && blank_run(line + i, line + i + 1); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == space_class ==>
 @      walk_at(line, i + 1, T_RN); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == slash_class ==>
 @      part_from(line, 3, i + 1); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == slash_class ==>
 @      walk_at(line, i + 1, RD_B); @/
 @  } else {
 @    /@ assert move(3 * part + 2, class_at(line, text, i)) <= T_RD ==>
 @      class_at(line, text, i) == digit_class || class_at(line, text, i) == space_class; @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == space_class ==>
 @      q < i && number_in(line + q, line + i) && blank_run(line + i, line + i + 1); @/
 @    /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @      number_so_far(line, q, 2, i) &&
 @      class_at(line, text, i) == space_class ==>
 @      walk_at(line, i + 1, T_RD); @/
 @  }
 @ }

 @ // After the right end's last number: more white space.
 @ /@ requires 1 <= i < text && (state == T_RN || state == T_RD);
 @   terminates \true;
 @   assigns \nothing;
 @   ensures walk_at(line, i, state) && move(state, class_at(line, text, i)) <= T_RD ==>
 @    walk_at(line, i + 1, move(state, class_at(line, text, i))); @/
 @ static void after_moves(const char* line, int text, int i, int state) {
 @  /@ assert move(state, class_at(line, text, i)) <= T_RD ==>
 @    class_at(line, text, i) == space_class; @/
 @ }

 @ // Each move of the table to a state.
 @ /@ requires 1 <= i < text && LN_B <= state <= T_RD;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures walk_at(line, i, state) && move(state, class_at(line, text, i)) <= T_RD ==>
 @    walk_at(line, i + 1, move(state, class_at(line, text, i))); @/
 @ static void table_moves(const char* line, int text, int i, int state) {
 @  if (state < 12 && state % 3 == 0) {
 @    blank_moves(line, text, i, state / 3);
 @  } else if (state < 12 && state % 3 == 1) {
 @    sign_moves(line, text, i, state / 3);
 @  } else if (state < 12) {
 @    digit_moves(line, text, i, state / 3);
 @  } else {
 @    after_moves(line, text, i, state);
 @  }
 @ }

 @ // Every move of the table to a state, at i.
 @ /@ requires 1 <= i < text;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer state; walk_at(line, i, state) &&
 @    move(state, class_at(line, text, i)) <= T_RD ==>
 @      walk_at(line, i + 1, move(state, class_at(line, text, i))); @/
 @ static void forward_all(const char* line, int text, int i) {
 @  /@ loop invariant 0 <= state <= 14;
 @    loop invariant \forall integer s; 0 <= s < state && walk_at(line, i, s) &&
 @      move(s, class_at(line, text, i)) <= T_RD ==>
 @        walk_at(line, i + 1, move(s, class_at(line, text, i)));
 @    loop assigns state;
 @    loop variant 14 - state; @/
 @  for (int state = 0; state < 14; ++state) {
 @    table_moves(line, text, i, state);
 @  }
 @  /@ assert \forall integer s; walk_at(line, i, s) ==> 0 <= s <= 13; @/
 @ }
*/

/* And back: where the line one byte further is in a state, the line up to
   that byte is in one from which the table moves there. */
/*@
 @ // The line up to i is in some state.
 @ predicate in_a_state{L}(char* line, integer i) = \exists integer s; walk_at(line, i, s);
 @ // The line up to i is in a state from which the byte at i moves the table
 @ // to the state.
 @ predicate came_from{L}(char* line, integer text, integer i, integer state) =
 @  \exists integer before; LN_B <= before <= T_RD && walk_at(line, i, before) &&
 @    move(before, class_at(line, text, i)) == state;
*/
/*@ ghost
 @ // A part's number that starts after the byte at i: the byte ends the part before.
 @ /@ requires 1 <= i < text && 1 <= part <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures part_from(line, part, i + 1) ==> came_from(line, text, i, 3 * part); @/
 @ static void start_before(const char* line, int text, int i, int part) {
 @  if (part == 1) {
 @    /@ assert part_from(line, 1, i + 1) ==> number_in(line + 1, line + i) && line[i] == '/'; @/
 @    /@ assert number_in(line + 1, line + i) ==>
 @      part_from(line, 0, 1) && number_so_far(line, 1, 2, i); @/
 @    /@ assert number_in(line + 1, line + i) ==> walk_at(line, i, LN_D); @/
 @    /@ assert line[i] == '/' ==> class_at(line, text, i) == slash_class; @/
 @  } else if (part == 2) {
 @    /@ assert number_in(line + 1, line + i) ==>
 @      part_from(line, 0, 1) && number_so_far(line, 1, 2, i); @/
 @    /@ assert number_in(line + 1, line + i) ==> walk_at(line, i, LN_D); @/
 @    /@ assert line[i] == ',' ==> class_at(line, text, i) == comma_class; @/
 @    /@ assert \forall integer l; part_from(line, 2, i + 1) && 1 <= l < i && line[l] == '/' &&
 @      number_in(line + 1, line + l) && number_in(line + l + 1, line + i) ==>
 @        part_from(line, 1, l + 1); @/
 @    /@ assert \forall integer l; part_from(line, 2, i + 1) && 1 <= l < i && line[l] == '/' &&
 @      number_in(line + 1, line + l) && number_in(line + l + 1, line + i) ==>
 @        walk_at(line, i, LD_D) && class_at(line, text, i) == comma_class; @/
 @  } else {
 @    /@ assert \forall integer m; part_from(line, 3, i + 1) && 1 <= m < i && line[m] == ',' &&
 @      end_before(line, m) && number_in(line + m + 1, line + i) ==>
 @        part_from(line, 2, m + 1); @/
 @    /@ assert \forall integer m; part_from(line, 3, i + 1) && 1 <= m < i && line[m] == ',' &&
 @      end_before(line, m) && number_in(line + m + 1, line + i) ==>
 @        walk_at(line, i, RN_D) && class_at(line, text, i) == slash_class; @/
 @  }
 @ }
*/
/*@ ghost
 @ // White space so far, after white space so far or at the number's start.
 @ /@ requires 1 <= i < text && 0 <= part <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer q; q <= i && part_from(line, part, q) &&
 @    number_so_far(line, q, 0, i + 1) ==> came_from(line, text, i, 3 * part); @/
 @ static void blank_before(const char* line, int text, int i, int part) {
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @    number_so_far(line, q, 0, i + 1) ==> number_so_far(line, q, 0, i) && space_char(line[i]); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @    number_so_far(line, q, 0, i) ==> walk_at(line, i, 3 * part); @/
 @  /@ assert space_char(line[i]) ==> class_at(line, text, i) == space_class; @/
 @  /@ assert move(3 * part, space_class) == 3 * part; @/
 @ }

 @ // A sign so far, after white space so far.
 @ /@ requires 1 <= i < text && 0 <= part <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer q; q <= i + 1 && part_from(line, part, q) &&
 @    number_so_far(line, q, 1, i + 1) ==> came_from(line, text, i, 3 * part + 1); @/
 @ static void sign_before(const char* line, int text, int i, int part) {
 @  /@ assert \forall integer q; q <= i + 1 && part_from(line, part, q) &&
 @    number_so_far(line, q, 1, i + 1) ==>
 @      q <= i && number_so_far(line, q, 0, i) && (line[i] == '+' || line[i] == '-'); @/
 @  /@ assert \forall integer q; q <= i && part_from(line, part, q) &&
 @    number_so_far(line, q, 0, i) ==> walk_at(line, i, 3 * part); @/
 @  /@ assert line[i] == '+' || line[i] == '-' ==> class_at(line, text, i) == sign_class; @/
 @  /@ assert move(3 * part, sign_class) == 3 * part + 1; @/
 @ }

 @ // Digits so far: the first after white space or after a sign, or another.
 @ /@ requires 1 <= i < text && 0 <= part <= 3;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer q; q <= i + 1 && part_from(line, part, q) &&
 @    number_so_far(line, q, 2, i + 1) ==> came_from(line, text, i, 3 * part + 2); @/
 @ static void digits_before(const char* line, int text, int i, int part) {
 @  /@ assert digit_char(line[i]) ==> class_at(line, text, i) == digit_class; @/
 @  /@ assert move(3 * part, digit_class) == 3 * part + 2 &&
 @    move(3 * part + 1, digit_class) == 3 * part + 2 &&
 @    move(3 * part + 2, digit_class) == 3 * part + 2; @/
 @  /@ assert \forall integer q; number_in(line + q, line + i + 1) ==> digit_char(line[i]); @/
 @  /@ assert \forall integer q; number_from(line + q, line + i, line + i + 1) ==>
 @    number_so_far(line, q, 0, i); @/
 @  /@ assert \forall integer q; q < i && number_from(line + q, line + i - 1, line + i + 1) &&
 @    (line[i - 1] == '+' || line[i - 1] == '-') ==> number_so_far(line, q, 1, i); @/
 @  /@ assert \forall integer q, char* s; number_from(line + q, s, line + i + 1) &&
 @    unsigned_at(s) < line + i ==> number_from(line + q, s, line + i); @/
 @  /@ assert \forall integer q; number_in(line + q, line + i + 1) ==>
 @    number_from(line + q, line + i, line + i + 1) ||
 @    (q < i && number_from(line + q, line + i - 1, line + i + 1) &&
 @     (line[i - 1] == '+' || line[i - 1] == '-')) ||
 @    number_in(line + q, line + i); @/
 @  /@ assert \forall integer q, phase; q <= i && 0 <= phase <= 2 && part_from(line, part, q) &&
 @    number_so_far(line, q, phase, i) ==> walk_at(line, i, 3 * part + phase); @/
 @ }

 @ // White space after the right end's last number, after its digits or more.
 @ /@ requires 1 <= i < text;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures walk_at(line, i + 1, T_RN) ==> came_from(line, text, i, T_RN);
 @   ensures walk_at(line, i + 1, T_RD) ==> came_from(line, text, i, T_RD); @/
 @ static void after_before(const char* line, int text, int i) {
 @  /@ assert walk_at(line, i + 1, T_RN) || walk_at(line, i + 1, T_RD) ==>
 @    space_char(line[i]) && class_at(line, text, i) == space_class; @/
 @  /@ assert \forall integer part, q; part_from(line, part, q) && q < i &&
 @    number_in(line + q, line + i) ==> walk_at(line, i, 3 * part + 2); @/
 @  /@ assert \forall integer part, q, t; part_from(line, part, q) && q < t < i &&
 @    number_in(line + q, line + t) && blank_run(line + t, line + i + 1) ==>
 @      blank_run(line + t, line + i); @/
 @  /@ assert \forall integer q, t; part_from(line, 2, q) && q < t < i &&
 @    number_in(line + q, line + t) && blank_run(line + t, line + i) ==> walk_at(line, i, T_RN); @/
 @  /@ assert \forall integer q, t; part_from(line, 3, q) && q < t < i &&
 @    number_in(line + q, line + t) && blank_run(line + t, line + i) ==> walk_at(line, i, T_RD); @/
 @  /@ assert move(RN_D, space_class) == T_RN && move(T_RN, space_class) == T_RN &&
 @    move(RD_D, space_class) == T_RD && move(T_RD, space_class) == T_RD; @/
 @ }
*/
/*@ ghost
 @ // Each state of the line one byte further.
 @ /@ requires 1 <= i < text && LN_B <= state <= T_RD;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures walk_at(line, i + 1, state) ==> came_from(line, text, i, state); @/
 @ static void table_backward(const char* line, int text, int i, int state) {
 @  if (state >= 12) {
 @    after_before(line, text, i);
 @  } else if (state % 3 == 0) {
 @    blank_before(line, text, i, state / 3);
 @    if (state >= 3) {
 @      start_before(line, text, i, state / 3);
 @    }
 @    /@ assert walk_at(line, i + 1, state) ==> \exists integer q; q <= i + 1 &&
 @      part_from(line, state / 3, q) && number_so_far(line, q, 0, i + 1); @/
 @  } else if (state % 3 == 1) {
 @    sign_before(line, text, i, state / 3);
 @    /@ assert walk_at(line, i + 1, state) ==> \exists integer q; q <= i + 1 &&
 @      part_from(line, state / 3, q) && number_so_far(line, q, 1, i + 1); @/
 @  } else {
 @    digits_before(line, text, i, state / 3);
 @    /@ assert walk_at(line, i + 1, state) ==> \exists integer q; q <= i + 1 &&
 @      part_from(line, state / 3, q) && number_so_far(line, q, 2, i + 1); @/
 @  }
 @ }
*/
/*@ ghost
 @ // Every state of the line one byte further.
 @ /@ requires 1 <= i < text;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer state; walk_at(line, i + 1, state) ==>
 @    came_from(line, text, i, state); @/
 @ static void backward_all(const char* line, int text, int i) {
 @  /@ loop invariant 0 <= state <= 14;
 @    loop invariant \forall integer s; 0 <= s < state && walk_at(line, i + 1, s) ==>
 @      came_from(line, text, i, s);
 @    loop assigns state;
 @    loop variant 14 - state; @/
 @  for (int state = 0; state < 14; ++state) {
 @    table_backward(line, text, i, state);
 @  }
 @  /@ assert \forall integer s; walk_at(line, i + 1, s) ==> 0 <= s <= 13; @/
 @ }

 @ // One state at a position: the line up to 1 is in LN_B alone, and each
 @ // state further comes by the table from the one before.
 @ /@ requires 1 <= i <= 199;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer s, s2; walk_at(line, i, s) && walk_at(line, i, s2) ==> s == s2; @/
 @ static void one_state(const char* line, int i) {
 @  /@ assert \forall integer s; walk_at(line, 1, s) ==> s == LN_B; @/
 @  /@ loop invariant 1 <= j <= i;
 @    loop invariant \forall integer s, s2; walk_at(line, j, s) && walk_at(line, j, s2) ==>
 @      s == s2;
 @    loop assigns j;
 @    loop variant i - j; @/
 @  for (int j = 1; j < i; ++j) {
 @    backward_all(line, 200, j);
 @  }
 @ }
 @ // The line up to any position before one that is in a state is in one.
 @ /@ requires 1 <= text <= 199;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer m, k; 1 <= m <= k <= text && in_a_state(line, k) ==>
 @    in_a_state(line, m); @/
 @ static void walk_prefix(const char* line, int text) {
 @  /@ loop invariant 1 <= j <= text + 1;
 @    loop invariant \forall integer m, k; 1 <= m <= k < j && in_a_state(line, k) ==>
 @      in_a_state(line, m);
 @    loop assigns j;
 @    loop variant text + 1 - j; @/
 @  for (int j = 1; j <= text; ++j) {
 @    if (j >= 2) {
 @      backward_all(line, 200, j - 1);
 @      /@ assert in_a_state(line, j) ==> in_a_state(line, j - 1); @/
 @    }
 @  }
 @ }

 @ // Where the table stops a line before the end of its text, the line up to
 @ // the next byte is in no state.
 @ /@ requires 1 <= text <= 199;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer i, s, f; 1 <= i < text && walk_at(line, i, s) &&
 @    no_fault <= f <= text_before_closing && step_stops(line, text, i, s, f) ==>
 @      !in_a_state(line, i + 1); @/
 @ static void stop_ends(const char* line, int text) {
 @  /@ loop invariant 1 <= i <= text;
 @    loop invariant \forall integer k, s, f; 1 <= k < i && walk_at(line, k, s) &&
 @      no_fault <= f <= text_before_closing && step_stops(line, text, k, s, f) ==>
 @        !in_a_state(line, k + 1);
 @    loop assigns i;
 @    loop variant text - i; @/
 @  for (int i = 1; i < text; ++i) {
 @    backward_all(line, text, i);
 @    one_state(line, i);
 @    /@ assert \forall integer s, f; no_fault <= f <= text_before_closing &&
 @      step_stops(line, text, i, s, f) ==> move(s, class_at(line, text, i)) >= LCL; @/
 @    /@ assert \forall integer x; walk_at(line, i + 1, x) ==> x <= T_RD; @/
 @    /@ assert \forall integer s, x; walk_at(line, i, s) && walk_at(line, i + 1, x) ==>
 @      move(s, class_at(line, text, i)) == x; @/
 @    /@ assert \forall integer s, f; walk_at(line, i, s) &&
 @      no_fault <= f <= text_before_closing && step_stops(line, text, i, s, f) ==>
 @        !in_a_state(line, i + 1); @/
 @  }
 @ }

 @ // So a line stops at one position, the first from the left at which the
 @ // line up to it is in a state and the table stops it, and with one fault.
 @ /@ requires 0 <= text <= 199;
 @   terminates \true;
 @   assigns \nothing;
 @   ensures \forall integer f, f2; no_fault <= f <= text_before_closing &&
 @    no_fault <= f2 <= text_before_closing &&
 @    stops_with(line, text, f) && stops_with(line, text, f2) ==> f == f2; @/
 @ static void one_stop(const char* line, int text) {
 @  if (text >= 1) {
 @    walk_prefix(line, text);
 @    stop_ends(line, text);
 @    /@ loop invariant 1 <= i <= text + 1;
 @      loop invariant \forall integer k, s, s2; 1 <= k < i && walk_at(line, k, s) &&
 @        walk_at(line, k, s2) ==> s == s2;
 @      loop assigns i;
 @      loop variant text + 1 - i; @/
 @    for (int i = 1; i <= text; ++i) {
 @      one_state(line, i);
 @      if (i < text) {
 @        forward_all(line, text, i);
 @      }
 @    }
 @    /@ assert \forall integer i, s, f, f2; no_fault <= f <= text_before_closing &&
 @      no_fault <= f2 <= text_before_closing && step_stops(line, text, i, s, f) &&
 @      step_stops(line, text, i, s, f2) ==> f == f2; @/
 @    /@ assert \forall integer i2, s2; walk_at(line, i2, s2) ==> in_a_state(line, i2); @/
 @    /@ assert \forall integer i, i2; 1 <= i < i2 <= text && in_a_state(line, i2) ==>
 @      in_a_state(line, i + 1); @/
 @    /@ assert \forall integer i, s, f; 1 <= i < text && walk_at(line, i, s) &&
 @      no_fault <= f <= text_before_closing && step_stops(line, text, i, s, f) ==>
 @        !in_a_state(line, i + 1); @/
 @    /@ assert \forall integer i, i2, s, s2, f; 1 <= i < i2 <= text &&
 @      walk_at(line, i, s) && walk_at(line, i2, s2) && no_fault <= f <= text_before_closing &&
 @      step_stops(line, text, i, s, f) ==> \false; @/
 @    /@ assert \forall integer i, i2, s, s2, f, f2; 1 <= i <= text && 1 <= i2 <= text &&
 @      walk_at(line, i, s) && walk_at(line, i2, s2) && no_fault <= f <= text_before_closing &&
 @      no_fault <= f2 <= text_before_closing && step_stops(line, text, i, s, f) &&
 @      step_stops(line, text, i2, s2, f2) ==> i == i2; @/
 @    /@ assert \forall integer i, s, s2; 1 <= i <= text && walk_at(line, i, s) &&
 @      walk_at(line, i, s2) ==> s == s2; @/
 @  }
 @ }
*/
