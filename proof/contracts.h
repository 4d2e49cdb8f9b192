/* What the proof holds the code to: the contracts of count_integers and of the
   three checks of ratspan_qx.cpp, and the lemmas they rest on, in ACSL for
   Frama-C's WP plug-in. proof/run proves the C that proof/extract.py derives
   from the sources against these contracts with z3, WP adding its guards
   against signed overflow and division by zero to every operation.

   The count is stated without division and without the code's steps: the
   first integer of the interval is the one n with n*b >= a > (n-1)*b, or
   n*b > a >= (n-1)*b when the left end is left out; the last one is the one
   m with m*d <= c < (m+1)*d, or m*d < c <= (m+1)*d; the count is
   max(0, m - n + 1). Its one precondition is the bounds: the order of the
   ends and the brackets are not needed for it to be exact. */

/*@
  // The bound on denominators and on the magnitude of numerators.
  logic integer bound = 1000000000;

  predicate within_bounds(integer a, integer b, integer c, integer d) =
    1 <= b <= bound && 1 <= d <= bound &&
    -bound <= a <= bound && -bound <= c <= bound;

  // The left end is left out when the first character is '(', the right end
  // when the closing one is ')'; any other character takes the end in.

  // n is the least integer not below a/b, or above it when the end is left out.
  predicate first_integer(integer n, integer a, integer b, integer open) =
    (open == '(' ==> n*b > a >= (n-1)*b) &&
    (open != '(' ==> n*b >= a > (n-1)*b);

  // m is the greatest integer not above c/d, or below it when the end is left out.
  predicate last_integer(integer m, integer c, integer d, integer close) =
    (close == ')' ==> m*d < c <= (m+1)*d) &&
    (close != ')' ==> m*d <= c < (m+1)*d);

  // So "the first integer" names one integer, and the count one number.
  lemma first_integer_unique:
    \forall integer n, m, a, b, open;
      b >= 1 && first_integer(n, a, b, open) && first_integer(m, a, b, open) ==> n == m;
  lemma last_integer_unique:
    \forall integer n, m, c, d, close;
      d >= 1 && last_integer(n, c, d, close) && last_integer(m, c, d, close) ==> n == m;

  // Truncating division, as C and C++ both define it and ACSL's "/" does: the
  // remainder has the sign of the dividend and is smaller than the divisor.
  lemma quotient_of_nonnegative:
    \forall integer a, b; b >= 1 && a >= 0 ==> 0 <= a - (a / b) * b < b;
  lemma quotient_of_negative:
    \forall integer a, b; b >= 1 && a < 0 ==> -b < a - (a / b) * b <= 0;
  lemma quotient_magnitude:
    \forall integer a, b; b >= 1 ==> -a <= a / b <= a || a <= a / b <= -a;

  // The steps by which the code finds each end, proven once here, apart from
  // the code, so that each goal in the code has only to match them. They are
  // aids to the prover, not part of what is claimed: the contract below
  // mentions none of them.
  lemma ceiling_by_truncation:
    \forall integer a, b; b >= 1 ==>
      first_integer((a / b) * b < a ? a / b + 1 : a / b, a, b, '[');
  lemma floor_by_truncation:
    \forall integer c, d; d >= 1 ==>
      last_integer((c / d) * d > c ? c / d - 1 : c / d, c, d, ']');
  lemma left_end_step:
    \forall integer n, a, b, open; first_integer(n, a, b, '[') ==>
      first_integer(open == '(' && n * b == a ? n + 1 : n, a, b, open);
  lemma right_end_step:
    \forall integer m, c, d, close; last_integer(m, c, d, ']') ==>
      last_integer(close == ')' && m * d == c ? m - 1 : m, c, d, close);
*/

/*@
  requires within_bounds(interval.a, interval.b, interval.c, interval.d);
  assigns \nothing;
  ensures \exists integer lo, hi;
    first_integer(lo, interval.a, interval.b, interval.open) &&
    last_integer(hi, interval.c, interval.d, interval.close) &&
    // max(0, hi - lo + 1), written out: z3 is much slower with \max.
    \result == (hi - lo + 1 >= 0 ? hi - lo + 1 : 0);
*/
int32_t count_integers(const struct Interval interval);

/*@
  assigns \nothing;
  ensures \result != 0 <==> within_bounds(interval.a, interval.b, interval.c, interval.d);
*/
int check_range(const struct Interval interval);

// Over the integers, for all 32-bit values; that this is a/b <= c/d when b
// and d are positive is proven by proof/order_check.py, as WP cannot.
/*@
  assigns \nothing;
  ensures \result != 0 <==> interval.a * interval.d <= interval.c * interval.b;
*/
int check_order(const struct Interval interval);

/*@
  assigns \nothing;
  ensures \result != 0 <==>
    (interval.open == '(' || interval.open == '[') &&
    (interval.close == ')' || interval.close == ']');
*/
int check_brackets(const struct Interval interval);

/* What the extraction writes beside the code. std::min of two integers of
   one type is the smaller; the proof takes it in 64 bits, which holds every
   value of the types the extraction allows. */
/*@
  assigns \nothing;
  ensures \result == (a < b ? a : b);
*/
static int64_t proof_min(int64_t a, int64_t b) { return a < b ? a : b; }

/* A failed assertion: the C standard's assert writes its report and calls
   abort, which does not return (proof/assert_noreturn.cpp holds the real
   <cassert> to that). */
/*@
  assigns \nothing;
  ensures \false;
*/
void assertion_failed(void);

/* check: its three assertions in their order. It returns only when all
   three hold. */
/*@
  assigns \nothing;
  ensures within_bounds(interval.a, interval.b, interval.c, interval.d);
  ensures interval.a * interval.d <= interval.c * interval.b;
  ensures (interval.open == '(' || interval.open == '[') &&
          (interval.close == ')' || interval.close == ']');
*/
void check(const struct Interval interval);

/* main's sequence after the read, in the order main_order in
   proof/extract.py finds it: check, then the count. Its proof is that the
   count's precondition holds at the call. */
/*@
  assigns \nothing;
*/
int32_t checked_count(const struct Interval interval);

/* The reader's grammar, stated apart from the code's scan, shape and
   patterns.

   A string: `length` is where its first zero is. It is given by four axioms,
   each true of the one model that matters: for a pointer s into memory,
   length(s) is the least n >= 0 with s[n] == 0, or -1 when there is none. */
/*@
  axiomatic Length {
    logic integer length{L}(proof_char* s) reads s[0 ..];

    // Model: the least zero is a zero.
    axiom length_is_zero{L}: \forall proof_char* s; length(s) >= 0 ==> s[length(s)] == 0;

    // Model: nothing before the least zero is a zero.
    axiom length_is_first{L}: \forall proof_char* s, integer i;
      0 <= i < length(s) ==> s[i] != 0;

    // Model: t = s + k with no zero in s[0 .. k-1], so the zeros of t are
    // those of s at k or beyond, moved down by k, and the least one is too.
    axiom length_shift{L}: \forall proof_char* s, proof_char* t;
      \base_addr(t) == \base_addr(s) && 0 <= t - s <= length(s) ==>
        length(t) == length(s) - (t - s);

    // Model: a zero at z with none between s and z is the least zero.
    axiom length_of_first_zero{L}: \forall proof_char* s, proof_char* z;
      \base_addr(z) == \base_addr(s) && 0 <= z - s && *z == 0 &&
      (\forall integer i; 0 <= i < z - s ==> s[i] != 0) ==> length(s) == z - s;

  }

  // A terminated string that can be read up to its terminator.
  predicate string{L}(proof_char* s) = 0 <= length(s) && \valid_read(s + (0 .. length(s)));

  // White space as "%d" skips it in the "C" locale, and the decimal digits.
  predicate space_char(integer ch) =
    ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
  predicate digit_char(integer ch) = '0' <= ch <= '9';

  predicate spaces{L}(proof_char* s, integer from, integer to) =
    \forall integer i; from <= i < to ==> space_char(s[i]);
  predicate digits{L}(proof_char* s, integer from, integer to) =
    \forall integer i; from <= i < to ==> digit_char(s[i]);

  // Where a number's digits start when its sign, if any, is at p.
  logic integer after_sign{L}(proof_char* s, integer p) =
    s[p] == '-' || s[p] == '+' ? p + 1 : p;

  // The decimal value of the digits s[from .. to-1], by their places.
  logic integer decimal{L}(proof_char* s, integer from, integer to) =
    to <= from ? 0 : 10 * decimal(s, from, to - 1) + (s[to - 1] - '0');

  logic integer two_31 = 2147483648;

  // A number of the grammar at s: white space up to p, an optional sign at
  // p, then digits up to e, and no more digits.
  predicate number{L}(proof_char* s, integer p, integer e) =
    0 <= p && spaces(s, 0, p) && !space_char(s[p]) &&
    after_sign(s, p) < e && digits(s, after_sign(s, p), e) && !digit_char(s[e]);

  // Its value, saturated to the 32-bit range.
  logic integer number_value{L}(proof_char* s, integer p, integer e) =
    s[p] == '-' ?
      -(decimal(s, after_sign(s, p), e) < two_31 ? decimal(s, after_sign(s, p), e) : two_31) :
      (decimal(s, after_sign(s, p), e) < two_31 - 1 ? decimal(s, after_sign(s, p), e) : two_31 - 1);

  // No number at s: after the white space and the sign, no digit.
  predicate no_number{L}(proof_char* s) =
    \exists integer p; 0 <= p && spaces(s, 0, p) && !space_char(s[p]) &&
      !digit_char(s[after_sign(s, p)]);
*/

/*@
  assigns \nothing;
  ensures \result != 0 <==> space_char(ch);
*/
static _Bool is_space(proof_char ch);

/*@
  assigns \nothing;
  ensures \result != 0 <==> digit_char(ch);
*/
static _Bool is_digit(proof_char ch);

/*@
  requires string(text);
  requires \valid(value);
  assigns *value;
  ensures read_within: \result == \null ||
    (\base_addr(\result) == \base_addr(text) && 0 < \result - text <= length(text));
  ensures found_number: \result != \null ==> \exists integer p;
    number(text, p, \result - text) && *value == number_value(text, p, \result - text);
  ensures not_found: \result == \null ==> no_number(text) && *value == \old(*value);
*/
static const proof_char* convert(const proof_char* text, int32_t* value);

/* The alphabet of the notation: the characters that may stand between the
   brackets of a line that the reader accepts. */
/*@
  // The literal characters of the notation between its numbers.
  predicate literal_char(integer ch) = ch == ',' || ch == '/';
  // The characters that may stand between the brackets of a line of the
  // notation.
  predicate notation_char(integer ch) =
    space_char(ch) || digit_char(ch) || ch == '+' || ch == '-' || literal_char(ch);

  // Each of s[from .. to-1] is one.
  predicate notation_chars{L}(proof_char* s, integer from, integer to) =
    \forall integer i; from <= i < to ==> notation_char(s[i]);
  // The same, said of the characters' addresses. Runs read through
  // different pointers into one string then meet without the prover having
  // to find an index: it cannot find i - a for a read of (s + a)[i - a].
  predicate notation_run{L}(proof_char* s, integer from, integer to) =
    \forall proof_char* p; \base_addr(p) == \base_addr(s) && s + from <= p < s + to ==>
      notation_char(*p);
  // Two runs, one after the other, are one.
  lemma notation_run_join{L}: \forall proof_char* s, integer from, a, b;
    notation_run(s, from, a) && notation_run(s + a, 0, b - a) ==> notation_run(s, from, b);
  // A run seen from one character further on.
  lemma notation_run_shift{L}: \forall proof_char* s, integer a, b;
    notation_run(s + 1, a, b) ==> notation_run(s, a + 1, b + 1);
  // And so one by index.
  lemma notation_run_chars{L}: \forall proof_char* s, integer a, b;
    notation_run(s, a, b) ==> notation_chars(s, a, b);
  // s[i] is ch at the label L: a contract can name a local's value at a
  // label this way, where \at cannot.
  predicate char_at{L}(proof_char* s, integer i, integer ch) = s[i] == ch;
*/

/* The form of a pattern that match reads: n conversions, for n from 2 to 4,
   each "%d" followed by one literal character but the last, which ends the
   string. match looks only at the character two places after each '%'. */
/*@
  predicate pattern_of{L}(proof_char* p, integer n) =
    \valid_read(p + (0 .. 3 * n - 1)) && p[3 * n - 1] == 0 &&
    literal_char(p[2]) && (n >= 3 ==> literal_char(p[5])) && (n >= 4 ==> literal_char(p[8]));
  predicate a_pattern{L}(proof_char* p) =
    pattern_of(p, 2) || pattern_of(p, 3) || pattern_of(p, 4);
*/

/* What the table of patterns holds, as proof/extract.py reads it from the
   sources: claims that read_interval's proof proves, not assumptions. */
#include "table_facts.h"

/* A number of the grammar is made of notation characters. A lemma with a
   body: its loop gives the prover each index in turn, which a lemma's
   quantifier would leave it to find. */
/*@ ghost
  /@ requires \exists integer p; number(s, p, e);
     assigns \nothing;
     ensures notation_run(s, 0, e); @/
  static void number_run(const proof_char* s, int64_t e) {
    /@ loop invariant 0 <= i;
       loop invariant notation_run(s, 0, i);
       loop assigns i;
       loop variant e - i; @/
    for (int64_t i = 0; i < e; i++) {
      /@ assert notation_char(s[i]); @/
    }
  }
*/

/* match, for memory safety: it reads nothing past the terminator of the
   text, nor past a pattern's, and writes no slot but the four. And when it
   matches, the text is of the notation's alphabet. */
/*@
  requires string(text);
  requires pattern_form: a_pattern((proof_char*)pattern);
  requires \valid(slots + (0 .. 3));
  assigns slots[0 .. 3];
  ensures alphabet: \result != 0 ==> notation_run((proof_char*)text, 0, length((proof_char*)text));
*/
static _Bool match(const proof_char* text, const proof_char* pattern, int32_t* slots);

/* read_interval, for every buffer with a terminator at index 199 at the
   latest, as fgets leaves the 200-byte line: it reads nothing past the
   terminator, writes nothing but the first closing character after the
   opening one (with the terminator), and leaves the interval as it was when
   it returns false. When it returns true, the interval's brackets are the
   line's first character and a closing one at some index e, and the line
   between them, as it was on entry, is of the notation's alphabet. */
/*@
  requires string(line) && length(line) <= 199;
  requires \valid(line + (0 .. length(line)));
  requires \valid(interval);
  requires \separated(interval, line + (0 .. length(line)));
  // The line is main's own buffer, and the table is static storage: no
  // character of the line is one of the table's.
  requires \forall integer i; 0 <= i <= length(line) ==> apart_from_table(line + i);
  assigns line[1 .. length(line) - 1], *interval;
  ensures untouched: \result == 0 ==>
    interval->a == \old(interval->a) && interval->b == \old(interval->b) &&
    interval->c == \old(interval->c) && interval->d == \old(interval->d) &&
    interval->open == \old(interval->open) && interval->close == \old(interval->close);
  ensures alphabet: \result != 0 ==>
    (interval->close == ')' || interval->close == ']') && interval->open == \old(line[0]) &&
    \exists integer e; 1 <= e <= \old(length(line)) && char_at{Pre}(line, e, interval->close) &&
      notation_chars{Pre}(line, 1, e);
  ensures only_the_closing_character: \forall integer i; 0 <= i <= \old(length(line)) ==>
    line[i] == \old(line[i]) ||
    (line[i] == 0 && 1 <= i && (\old(line[i]) == ')' || \old(line[i]) == ']') &&
     \forall integer j; 1 <= j < i ==> \old(line[j]) != ')' && \old(line[j]) != ']');
*/
_Bool read_interval(proof_char* line, struct Interval* interval);
