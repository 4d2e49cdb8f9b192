// The logic that the contracts of interval.hpp and interval.cpp are written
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

 @ predicate spaces{L}(char* s, integer from, integer to) =
 @  \forall integer i; from <= i < to ==> space_char(s[i]);
 @ predicate digits{L}(char* s, integer from, integer to) =
 @  \forall integer i; from <= i < to ==> digit_char(s[i]);

 @ // Where a number's digits start when its sign, if any, is at p.
 @ logic integer after_sign{L}(char* s, integer p) =
 @  s[p] == '-' || s[p] == '+' ? p + 1 : p;

 @ // The decimal value of the digits s[from .. to-1], by their places.
 @ logic integer decimal{L}(char* s, integer from, integer to) =
 @  to <= from ? 0 : 10 * decimal(s, from, to - 1) + (s[to - 1] - '0');

 @ logic integer two_31 = 2147483648;

 @ // A number of the grammar at s: white space up to p, an optional sign at
 @ // p, then digits up to e, and no more digits.
 @ predicate number{L}(char* s, integer p, integer e) =
 @  0 <= p && spaces(s, 0, p) && !space_char(s[p]) &&
 @  after_sign(s, p) < e && digits(s, after_sign(s, p), e) && !digit_char(s[e]);

 @ // Its value, saturated to the 32-bit range.
 @ logic integer number_value{L}(char* s, integer p, integer e) =
 @  s[p] == '-' ?
 @    -(decimal(s, after_sign(s, p), e) < two_31 ? decimal(s, after_sign(s, p), e) : two_31) :
 @    (decimal(s, after_sign(s, p), e) < two_31 - 1 ? decimal(s, after_sign(s, p), e) : two_31 - 1);

 @ // No number at s: after the white space and the sign, no digit.
 @ predicate no_number{L}(char* s) =
 @  \exists integer p; 0 <= p && spaces(s, 0, p) && !space_char(s[p]) &&
 @    !digit_char(s[after_sign(s, p)]);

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
*/
