// The logic that the contracts of interval.h and interval.c are written
// in: ACSL for Frama-C's WP plug-in, inside comments, so the compiler sees an
// empty file. Nothing here is code; `bash proof/run` proves the lemmas here in
// a run of their own, and each axiom carries its model in a comment.
#pragma once

/*@
 @ // The bound on denominators and on the magnitude of numerators.
 @ logic integer bound = 1000000000;

 @ // The left end is left out when the first character is '(', the right end
 @ // when the closing one is ')'; any other character takes the end in.

 @ // n is the least integer not below a/b, or above it when the end is left out.
 @ predicate first_integer(integer n, integer a, integer b, integer open) =
 @  (open == '(' ==> n*b > a >= (n-1)*b) &&
 @  (open != '(' ==> n*b >= a > (n-1)*b);

 @ // m is the greatest integer not above c/d, or below it when the end is left out.
 @ predicate last_integer(integer m, integer c, integer d, integer close) =
 @  (close == ')' ==> m*d < c <= (m+1)*d) &&
 @  (close != ')' ==> m*d <= c < (m+1)*d);

 @ // So "the first integer" names one integer, and the count one number.
 @ lemma first_integer_unique:
 @  \forall integer n, m, a, b, open;
 @    b >= 1 && first_integer(n, a, b, open) && first_integer(m, a, b, open) ==> n == m;
 @ lemma last_integer_unique:
 @  \forall integer n, m, c, d, close;
 @    d >= 1 && last_integer(n, c, d, close) && last_integer(m, c, d, close) ==> n == m;

 @ // Truncating division, as C and C++ both define it and ACSL's "/" does: the
 @ // remainder has the sign of the dividend and is smaller than the divisor.
 @ lemma quotient_of_nonnegative:
 @  \forall integer a, b; b >= 1 && a >= 0 ==> 0 <= a - (a / b) * b < b;
 @ lemma quotient_of_negative:
 @  \forall integer a, b; b >= 1 && a < 0 ==> -b < a - (a / b) * b <= 0;
 @ lemma quotient_magnitude:
 @  \forall integer a, b; b >= 1 ==> -a <= a / b <= a || a <= a / b <= -a;

 @ // The steps by which the count finds each end, proven once here, apart from
 @ // the code, so that each goal in the code has only to match them. They are
 @ // aids to the prover, not part of what is claimed.
 @ lemma ceiling_by_truncation:
 @  \forall integer a, b; b >= 1 ==>
 @    first_integer((a / b) * b < a ? a / b + 1 : a / b, a, b, '[');
 @ lemma floor_by_truncation:
 @  \forall integer c, d; d >= 1 ==>
 @    last_integer((c / d) * d > c ? c / d - 1 : c / d, c, d, ']');
 @ lemma left_end_step:
 @  \forall integer n, a, b, open; first_integer(n, a, b, '[') ==>
 @    first_integer(open == '(' && n * b == a ? n + 1 : n, a, b, open);
 @ lemma right_end_step:
 @  \forall integer m, c, d, close; last_integer(m, c, d, ']') ==>
 @    last_integer(close == ')' && m * d == c ? m - 1 : m, c, d, close);
*/

/* A string: `length` is where its first zero is. It is given by four axioms,
   each true of the one model that matters: for a pointer s into memory,
   length(s) is the least n >= 0 with s[n] == 0, or -1 when there is none. */
/*@
 @ axiomatic Length {
 @  logic integer length{L}(char* s) reads s[0 ..];

 @  // Model: the least zero is a zero.
 @  axiom length_is_zero{L}: \forall char* s; length(s) >= 0 ==> s[length(s)] == 0;

 @  // Model: nothing before the least zero is a zero.
 @  axiom length_is_first{L}: \forall char* s, integer i;
 @    0 <= i < length(s) ==> s[i] != 0;

 @  // Model: t = s + k with no zero in s[0 .. k-1], so the zeros of t are
 @  // those of s at k or beyond, moved down by k, and the least one is too.
 @  axiom length_shift{L}: \forall char* s, char* t;
 @    \base_addr(t) == \base_addr(s) && 0 <= t - s <= length(s) ==>
 @      length(t) == length(s) - (t - s);

 @  // Model: a zero at z with none between s and z is the least zero.
 @  axiom length_of_first_zero{L}: \forall char* s, char* z;
 @    \base_addr(z) == \base_addr(s) && 0 <= z - s && *z == 0 &&
 @    (\forall integer i; 0 <= i < z - s ==> s[i] != 0) ==> length(s) == z - s;
 @ }

 @ // A terminated string that can be read up to its terminator.
 @ predicate string{L}(char* s) = 0 <= length(s) && \valid_read(s + (0 .. length(s)));

 @ // White space as "%d" skips it in the "C" locale, and the decimal digits.
 @ predicate space_char(integer ch) =
 @  ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
 @ predicate digit_char(integer ch) = '0' <= ch <= '9';
 @ predicate closing_char(integer ch) = ch == ')' || ch == ']';

 @ // The code reads each byte as an unsigned char, so that it compares the
 @ // same values whether char is signed or not; every character it looks for
 @ // lies below 128, where the two readings of a byte agree.
 @ lemma ascii_byte: \forall char c; (unsigned char)c < 128 ==> (unsigned char)c == c;

 @ // The grammar of the notation, over address ranges [p, q) of one string:
 @ // stated on addresses, not indices, so that ranges read through different
 @ // pointers into one string meet without an index to find.
 @ predicate within(char* r, char* p, char* q) = \base_addr(r) == \base_addr(p) && p <= r < q;
 @ // [p, q) is white space, possibly none.
 @ predicate blank_run{L}(char* p, char* q) =
 @  \base_addr(q) == \base_addr(p) && p <= q && \forall char* r; within(r, p, q) ==> space_char(*r);
 @ // [p, q) is one digit or more.
 @ predicate digit_run{L}(char* p, char* q) =
 @  \base_addr(q) == \base_addr(p) && p < q && \forall char* r; within(r, p, q) ==> digit_char(*r);
 @ // Where a number's digits start when its sign, if any, is at s.
 @ logic char* unsigned_at{L}(char* s) = *s == '-' || *s == '+' ? s + 1 : s;
 @ // [p, q) is a number: white space up to s, an optional sign at s, digits up to q.
 @ predicate number_from{L}(char* p, char* s, char* q) =
 @  blank_run(p, s) && digit_run(unsigned_at(s), q);
 @ // No number at p: after the white space and the sign, no digit.
 @ predicate no_number{L}(char* p) =
 @  \exists char* s; blank_run(p, s) && !space_char(*s) && !digit_char(*unsigned_at(s));

 @ // Two states agree on [p, q).
 @ predicate unchanged{L1, L2}(char* p, char* q) =
 @  \forall char* r; within{L1}(r, p, q) ==> \at(*r, L1) == \at(*r, L2);
*/

/* The decimal value of the digits [p, q). Given by axioms, each true of the
   one model: decimal(p, q) = 10 * decimal(p, q - 1) + (q[-1] - '0') when p < q
   in one string, else 0. WP reads the model's `reads` clause as "any char",
   so the last axiom states what the clause says: the value depends only on
   the characters of [p, q). */
/*@
 @ axiomatic Decimal {
 @  logic integer decimal{L}(char* p, char* q) reads p[0 .. q - p - 1];

 @  // Model: no digit, no value.
 @  axiom decimal_empty{L}: \forall char* p; decimal(p, p) == 0;

 @  // Model: one more digit, ten times the value and the digit.
 @  axiom decimal_digit{L}: \forall char *p, *q; \base_addr(q) == \base_addr(p) && p <= q ==>
 @    decimal(p, q + 1) == 10 * decimal(p, q) + (*q - '0');

 @  // Model: the definition reads no character outside [p, q).
 @  axiom decimal_frame{L1, L2}: \forall char *p, *q;
 @    unchanged{L1, L2}(p, q) ==> decimal{L1}(p, q) == decimal{L2}(p, q);
 @ }

 @ logic integer two_31 = 2147483648;

 @ // The value of the number whose sign, or first digit, is at s and whose
 @ // digits end at q, saturated to the 32-bit range.
 @ logic integer number_value{L}(char* s, char* q) =
 @  *s == '-' ?
 @    -(decimal(unsigned_at(s), q) < two_31 ? decimal(unsigned_at(s), q) : two_31) :
 @    (decimal(unsigned_at(s), q) < two_31 - 1 ? decimal(unsigned_at(s), q) : two_31 - 1);

 @ // A line of the notation, from its second character p up to its closing
 @ // character at e, and its values: a number, with value v, in [p, q).
 @ predicate number_is{L}(char* p, char* q, integer v) =
 @  \exists char* s; number_from(p, s, q) && v == number_value(s, q);
 @ // An end n/d in [p, q): a number, with d = 1, or a number, '/' and a number.
 @ predicate end_is{L}(char* p, char* q, integer n, integer d) =
 @  (number_is(p, q, n) && d == 1) ||
 @  (\exists char* l; number_is(p, l, n) && *l == '/' && number_is(l + 1, q, d));
 @ // Both ends with the ',' between them, then white space up to e.
 @ predicate interval_is{L}(char* p, char* e, integer a, integer b, integer c, integer d) =
 @  \exists char *m, *t; end_is(p, m, a, b) && *m == ',' && end_is(m + 1, t, c, d) &&
 @    blank_run(t, e);

 @ // The grammar reads nothing outside [p, e): a state that agrees there
 @ // agrees on the line and its values. For the closing character's and the
 @ // record's writes, which lie outside. Each part is carried within any
 @ // range [x, y) around it that the two states agree on.
 @ predicate around{L}(char* x, char* y, char* p, char* q) =
 @  \base_addr(p) == \base_addr(x) && \base_addr(q) == \base_addr(x) &&
 @  \base_addr(y) == \base_addr(x) && x <= p && q <= y;
 @ // Where each part lies: a number and an end are never empty.
 @ lemma number_order{L}: \forall char *p, *q, integer v;
 @  number_is(p, q, v) ==> \base_addr(q) == \base_addr(p) && p < q;
 @ lemma end_order{L}: \forall char *p, *q, integer n, d;
 @  end_is(p, q, n, d) ==> \base_addr(q) == \base_addr(p) && p < q;
 @ lemma unchanged_part{L1, L2}: \forall char *p, *q, *x, *y;
 @  unchanged{L1, L2}(x, y) && around{L1}(x, y, p, q) ==> unchanged{L1, L2}(p, q);
 @ lemma blank_frame{L1, L2}: \forall char *p, *q, *x, *y;
 @  blank_run{L1}(p, q) && unchanged{L1, L2}(x, y) && around{L1}(x, y, p, q) ==>
 @    blank_run{L2}(p, q);
 @ lemma syntax_frame{L1, L2}: \forall char *p, *s, *q;
 @  number_from{L1}(p, s, q) && unchanged{L1, L2}(p, q) ==>
 @    number_from{L2}(p, s, q) && unsigned_at{L1}(s) == unsigned_at{L2}(s) &&
 @    \at(*s, L1) == \at(*s, L2) && unchanged{L1, L2}(unsigned_at{L1}(s), q);
 @ lemma value_frame{L1, L2}: \forall char *p, *s, *q;
 @  number_from{L1}(p, s, q) && unchanged{L1, L2}(p, q) ==>
 @    number_value{L1}(s, q) == number_value{L2}(s, q);
 @ lemma number_frame{L1, L2}: \forall char *p, *q, *x, *y, integer v;
 @  number_is{L1}(p, q, v) && unchanged{L1, L2}(x, y) && around{L1}(x, y, p, q) ==>
 @    number_is{L2}(p, q, v);
 @ lemma end_frame{L1, L2}: \forall char *p, *q, *x, *y, integer n, d;
 @  end_is{L1}(p, q, n, d) && unchanged{L1, L2}(x, y) && around{L1}(x, y, p, q) ==>
 @    end_is{L2}(p, q, n, d);
 @ lemma interval_frame{L1, L2}: \forall char *p, *e, integer a, b, c, d;
 @  \base_addr{L1}(e) == \base_addr{L1}(p) && interval_is{L1}(p, e, a, b, c, d) &&
 @  unchanged{L1, L2}(p, e) ==>
 @    interval_is{L2}(p, e, a, b, c, d);

 @ // The literal characters of the notation between its numbers.
 @ predicate literal_char(integer ch) = ch == ',' || ch == '/';
 @ // The characters that may stand between the brackets of a line of the
 @ // notation.
 @ predicate notation_char(integer ch) =
 @  space_char(ch) || digit_char(ch) || ch == '+' || ch == '-' || literal_char(ch);

 @ // Each of s[from .. to-1] is one.
 @ predicate notation_chars{L}(char* s, integer from, integer to) =
 @  \forall integer i; from <= i < to ==> notation_char(s[i]);
 @ // The same, said of the characters' addresses. Runs read through
 @ // different pointers into one string then meet without the prover having
 @ // to find an index: it cannot find i - a for a read of (s + a)[i - a].
 @ predicate notation_run{L}(char* s, integer from, integer to) =
 @  \forall char* p; \base_addr(p) == \base_addr(s) && s + from <= p < s + to ==>
 @    notation_char(*p);
 @ // Two runs, one after the other, are one.
 @ lemma notation_run_join{L}: \forall char* s, integer from, a, b;
 @  notation_run(s, from, a) && notation_run(s + a, 0, b - a) ==> notation_run(s, from, b);
 @ // A run seen from one character further on.
 @ lemma notation_run_shift{L}: \forall char* s, integer a, b;
 @  notation_run(s + 1, a, b) ==> notation_run(s, a + 1, b + 1);
 @ // And so one by index, the form in which the contracts state it.
 @ lemma notation_run_chars{L}: \forall char* s, integer a, b;
 @  notation_run(s, a, b) ==> notation_chars(s, a, b);
 @ // s[i] is ch at the label L: a contract can name a local's value at a
 @ // label this way, where \at cannot.
 @ predicate char_at{L}(char* s, integer i, integer ch) = s[i] == ch;

 @ // The form of a pattern that match reads: n conversions, for n from 2 to 4,
 @ // each "%d" followed by one literal character but the last, which ends the
 @ // string. match looks only at the character two places after each '%'.
 @ predicate pattern_of{L}(char* p, integer n) =
 @  \valid_read(p + (0 .. 3 * n - 1)) && p[3 * n - 1] == 0 &&
 @  literal_char(p[2]) && (n >= 3 ==> literal_char(p[5])) && (n >= 4 ==> literal_char(p[8]));
 @ predicate a_pattern{L}(char* p) =
 @  pattern_of(p, 2) || pattern_of(p, 3) || pattern_of(p, 4);

 @ // The line without its values, for the converse: a number in [p, q).
 @ predicate number_in{L}(char* p, char* q) = \exists char* s; number_from(p, s, q);
 @ // A line of the notation has one: each number, without its value.
 @ lemma number_in_is{L}: \forall char *p, *q, integer v; number_is(p, q, v) ==> number_in(p, q);

 @ // The places of a line's ',' and '/': the ',' at m; the left end's '/' at
 @ // l, or l == e when it has none; the right end's at r, or r == e; the last
 @ // number ends at t, and white space follows up to e.
 @ predicate layout{L}(char* p, char* e, char* m, char* l, char* r, char* t) =
 @  *m == ',' && blank_run(t, e) &&
 @  (l == e ? number_in(p, m) : number_in(p, l) && *l == '/' && number_in(l + 1, m)) &&
 @  (r == e ? number_in(m + 1, t) : number_in(m + 1, r) && *r == '/' && number_in(r + 1, t));

 @ // The two grammars meet: each end of interval_is is a number or a
 @ // fraction, and each of the four forms, without its values, is a layout.
 @ lemma end_in{L}: \forall char *p, *q, integer n, d; end_is(p, q, n, d) ==>
 @  number_in(p, q) || \exists char* l; number_in(p, l) && *l == '/' && number_in(l + 1, q);
 @ lemma layout_of_ends{L}: \forall char *p, *e, *m, *t;
 @  number_in(p, m) && *m == ',' && number_in(m + 1, t) && blank_run(t, e) ==>
 @    layout(p, e, m, e, e, t);
 @ lemma layout_of_left{L}: \forall char *p, *e, *m, *l, *t;
 @  number_in(p, l) && *l == '/' && number_in(l + 1, m) && *m == ',' && number_in(m + 1, t) &&
 @  blank_run(t, e) ==> layout(p, e, m, l, e, t);
 @ lemma layout_of_right{L}: \forall char *p, *e, *m, *r, *t;
 @  number_in(p, m) && *m == ',' && number_in(m + 1, r) && *r == '/' && number_in(r + 1, t) &&
 @  blank_run(t, e) ==> layout(p, e, m, e, r, t);
 @ lemma layout_of_both{L}: \forall char *p, *e, *m, *l, *r, *t;
 @  number_in(p, l) && *l == '/' && number_in(l + 1, m) && *m == ',' && number_in(m + 1, r) &&
 @  *r == '/' && number_in(r + 1, t) && blank_run(t, e) ==> layout(p, e, m, l, r, t);

 @ // Where the layout's places lie.
 @ lemma layout_order{L}: \forall char *p, *e, *m, *l, *r, *t;
 @  layout(p, e, m, l, r, t) ==>
 @    \base_addr(m) == \base_addr(p) && \base_addr(e) == \base_addr(p) &&
 @    \base_addr(t) == \base_addr(p) && p < m < t <= e &&
 @    (l == e || (\base_addr(l) == \base_addr(p) && p < l < m)) &&
 @    (r == e || (\base_addr(r) == \base_addr(p) && m < r < t));
 @ // Every other character of the line is white space, a digit or a sign: the
 @ // scan passes over it.
 @ predicate plain_char(integer ch) = space_char(ch) || digit_char(ch) || ch == '+' || ch == '-';
 @ lemma number_plain{L}: \forall char *p, *q, *x;
 @  number_in(p, q) && within(x, p, q) ==> plain_char(*x);
 @ lemma layout_plain{L}: \forall char *p, *e, *m, *l, *r, *t, *x;
 @  layout(p, e, m, l, r, t) && within(x, p, e) && x != m && x != l && x != r ==>
 @    plain_char(*x);
 @ // So a line of the notation starts, after its first character, with one.
 @ lemma layout_starts_plain{L}: \forall char *p, *e, *m, *l, *r, *t;
 @  layout(p, e, m, l, r, t) ==> plain_char(*p);
 @ // The layout reads nothing outside [p, e).
 @ lemma number_in_frame{L1, L2}: \forall char *p, *q, *x, *y;
 @  number_in{L1}(p, q) && unchanged{L1, L2}(x, y) && around{L1}(x, y, p, q) ==>
 @    number_in{L2}(p, q);
 @ lemma layout_frame{L1, L2}: \forall char *p, *e, *m, *l, *r, *t;
 @  layout{L1}(p, e, m, l, r, t) && unchanged{L1, L2}(p, e) ==> layout{L2}(p, e, m, l, r, t);

 @ // [p, e) as a pattern of n conversions reads it: a number before each of
 @ // the n - 1 literal characters at u0, u1, u2, the pattern's literal
 @ // there, the last number up to t, then white space, no digit at t.
 @ predicate pattern_text{L}(char* pat, integer n, char* p, char* u0, char* u1, char* u2,
 @                           char* t, char* e) =
 @  number_in(p, u0) && *u0 == pat[2] &&
 @  (n == 2 ? number_in(u0 + 1, t) :
 @   number_in(u0 + 1, u1) && *u1 == pat[5] &&
 @   (n == 3 ? number_in(u1 + 1, t) :
 @    number_in(u1 + 1, u2) && *u2 == pat[8] && number_in(u2 + 1, t))) &&
 @  blank_run(t, e) && !digit_char(*t);
 @ // The line is in the notation up to its closing character at e, which
 @ // lies before its terminator, with the layout m, l, r, t.
 @ predicate notation_line{L}(char* line, char* e, char* m, char* l, char* r, char* t) =
 @  \base_addr(e) == \base_addr(line) && line < e && e - line < length(line) &&
 @  closing_char(*e) && layout(line + 1, e, m, l, r, t);

 @ // What the reader finds wrong, before and during the scan, as it was on
 @ // entry. The real end of a line that fgets read into a buffer of 200 bytes
 @ // that prepare_line filled: the terminator fgets wrote, the buffer's last
 @ // zero.
 @ predicate line_end{L}(char* line, integer n) =
 @  0 <= n <= 199 && line[n] == 0 && \forall integer k; n < k <= 199 ==> line[k] != 0;
 @ // The text of a line that ends at n is line[0 .. t): the line end, the
 @ // final '\n' and the '\r's right before it, stands after the text. Windows'
 @ // text mode reads CR LF as '\n' alone, and "\r\r\n" as "\r\n", so a run of
 @ // them is the line end on every system alike. A read of all 199
 @ // characters without a '\n' may end inside a CR LF, which Windows reads as
 @ // its '\n': the '\r's that end it are its line end. Any other line without
 @ // a final '\n' has no line end.
 @ predicate line_text{L}(char* line, integer n, integer t) =
 @  ((n == 0 || line[n - 1] != '\n') && n != 199 ==> t == n) &&
 @  ((n >= 1 && line[n - 1] == '\n') ==>
 @   0 <= t <= n - 1 && (\forall integer k; t <= k < n - 1 ==> line[k] == '\r') &&
 @   (t == 0 || line[t - 1] != '\r')) &&
 @  (n == 199 && line[n - 1] != '\n' ==>
 @   0 <= t <= n && (\forall integer k; t <= k < n ==> line[k] == '\r') &&
 @   (t == 0 || line[t - 1] != '\r'));
 @ // The line is nothing but a line end, or a '\r' alone.
 @ predicate empty_text{L}(char* line) = \exists integer n, t;
 @  line_end(line, n) && line_text(line, n, t) && (t == 0 || (n == 1 && line[0] == '\r'));
 @ // The marks that editors and shells on Windows put in front of the text.
 @ predicate utf16_start{L}(char* line) =
 @  ((unsigned char)line[0] == 0xFF && (unsigned char)line[1] == 0xFE) ||
 @  ((unsigned char)line[0] == 0xFE && (unsigned char)line[1] == 0xFF);
 @ predicate utf8_start{L}(char* line) =
 @  (unsigned char)line[0] == 0xEF && (unsigned char)line[1] == 0xBB &&
 @  (unsigned char)line[2] == 0xBF;
 @ predicate unmarked{L}(char* line) = !utf16_start(line) && !utf8_start(line);
 @ predicate opening_char(integer ch) = ch == '(' || ch == '[';
 @ // Nothing that the reader refuses before its scan: the scan starts after
 @ // the first character.
 @ predicate opens_plainly{L}(char* line) =
 @  line[0] != 0 && unmarked(line) && !opening_char(line[1]);
 @ // No closing character among line[1 .. n-1].
 @ predicate unclosed{L}(char* line, integer n) =
 @  \forall integer k; 1 <= k < n ==> !closing_char(line[k]);
*/
