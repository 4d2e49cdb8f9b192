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
