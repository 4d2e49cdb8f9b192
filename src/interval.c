// The interval notation reader and the integer count.
//
// The reader looks at the first characters, makes one pass to learn which
// ends are fractions, then matches the line against the one pattern that
// fits, with nothing but white space allowed to follow it before the closing
// character; on the way it names the first fault it meets. It converts numbers
// itself, with the grammar of "%d" but a defined rule for overflow: a number
// beyond the 32-bit range saturates to the nearest bound, so that the range
// check turns it away instead of seeing a wrapped value. It never reads past
// the string terminator, and it reads each byte as an unsigned char, so that
// it decodes alike where char is signed and where it is not. Cost: linear in
// the line, at most 199 characters.
//
// The count takes the ceiling of the left end and the floor of the right end
// by truncating division and one correction step, then excludes an open end
// that is an integer. Cost: constant.
//
// Checked by `bash proof/run`: WP proves each function against the contract
// above it (the count exact, the reader whole: no_fault exactly for a line
// of the notation, with its values, and for a refused line its first fault,
// where the automaton of interval.h stops it), as proof/README.md says.
// Tested by tables of cases, a stress test against the values each line was
// written from, and the enumeration of every short line and a fuzz target,
// both of which hold each fault to an independent classifier.
#include "interval.h"

#include <limits.h>
#include <stddef.h>

// The widths the proof reads the code with, Frama-C's gcc_x86_64 machine
// model, which every compiler that builds the reader must share, for every
// target: Frama-C evaluates these assertions too. No other width enters the
// code: the proof refuses the types whose width differs among targets.
_Static_assert(CHAR_BIT == 8 && sizeof(int) == 4 && sizeof(long long) == 8,
               "char is 8 bits, int 32 and long long 64");
_Static_assert(sizeof(int32_t) == sizeof(int) && sizeof(int64_t) == 8,
               "int32_t is 32 bits and int64_t 64");
_Static_assert(sizeof(Fault) == sizeof(int), "a Fault is passed as an int is");

// The largest 32-bit value, written out: <stdint.h>'s INT32_MAX is spelt
// differently by each C library, and the proof compares the text that each
// compiler compiles.
static const int32_t int32_max = 2147483647;

// Indexed by shape: bit 0 is set when the left end is a fraction, bit 1 when
// the right end is.
static const char* const patterns[4] = {"%d,%d", "%d/%d,%d", "%d,%d/%d", "%d/%d,%d/%d"};

// What is wrong where match stops, by shape and by the part it stopped in:
// each number of the pattern in turn, then the text after the last one. A
// shape's row ends with its last part; the slots after it are never reached.
static const Fault part_faults[4][5] = {
    {bad_left_numerator, bad_right_numerator, text_before_closing, text_before_closing,
     text_before_closing},
    {bad_left_numerator, bad_left_denominator, bad_right_numerator, text_before_closing,
     text_before_closing},
    {bad_left_numerator, bad_right_numerator, bad_right_denominator, text_before_closing,
     text_before_closing},
    {bad_left_numerator, bad_left_denominator, bad_right_numerator, bad_right_denominator,
     text_before_closing},
};

// The proof's own steps, some of which read the tables above.
#include "interval_proof.h"

// White space as "%d" skips it in the "C" locale, whatever locale is set: the
// blank, and '\t', '\n', '\v', '\f' and '\r', which C numbers 9 to 13.
/*@ terminates \true;
 @  assigns \nothing;
 @  ensures \result <==> space_char(ch); */
static bool is_space(unsigned char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

/*@ terminates \true;
 @  assigns \nothing;
 @  ensures \result <==> digit_char(ch); */
static bool is_digit(unsigned char ch) { return ch >= '0' && ch <= '9'; }

/*@ terminates \true;
 @  assigns \nothing;
 @  ensures \result <==> closing_char(ch); */
static bool is_closing(unsigned char ch) { return ch == ')' || ch == ']'; }

// Converts one number: optional white space, optional sign, at least one
// decimal digit. Returns where the number ends, or NULL when there is none.
/*@
 @ requires string(text);
 @ requires \valid(value);
 @ terminates \true;
 @ assigns *value;
 @ ensures read_within: \result == \null ||
 @  (\base_addr(\result) == \base_addr(text) && 0 < \result - text <= length(text));
 @ ensures found_number: \result != \null ==> \exists char* s;
 @  number_from(text, s, \result) && !digit_char(*\result) &&
 @  *value == number_value(s, \result);
 @ ensures not_found: \result == \null ==> no_number(text) && *value == \old(*value);
 @ ensures complete: \forall char *s, *q;
 @  number_from(text, s, q) && !digit_char(*q) ==> \result == q;
*/
static const char* convert(const char* text, int32_t* value) {
    const char* at = text;
    /*@ loop invariant \base_addr(at) == \base_addr(text);
     @  loop invariant 0 <= at - text <= length(text);
     @  loop invariant blank_run(text, at);
     @  loop invariant \forall char *s, *q; number_from(text, s, q) ==> at <= s;
     @  loop assigns at;
     @  loop variant text + length(text) - at; */
    while (is_space((unsigned char)*at)) {
        ++at;
    }
    //@ ghost const char* number_at = at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') {
        ++at;
    }
    //@ assert unsigned: at == unsigned_at(number_at);
    if (!is_digit((unsigned char)*at)) {
        return NULL;
    }
    // Held at 2^31 once reached, so that any number of digits cannot overflow.
    //@ ghost const char* digits_at = at;
    //@ assert complete_sign: \forall char *s, *q; number_from(text, s, q) ==> s == number_at;
    const int64_t saturated = (int64_t)int32_max + 1;
    int64_t magnitude = 0;
    /*@ loop invariant \base_addr(at) == \base_addr(text);
     @  loop invariant digits_at <= at;
     @  loop invariant at - text <= length(text);
     @  loop invariant digits_at < at ==> digit_run(digits_at, at);
     @  loop invariant \forall char* r; within(r, digits_at, at) ==> digit_char(*r);
     @  loop invariant 0 <= decimal(digits_at, at);
     @  loop invariant magnitude ==
     @    (decimal(digits_at, at) < two_31 ? decimal(digits_at, at) : two_31);
     @  loop invariant \forall char* q; digit_run(digits_at, q) && !digit_char(*q) ==> at <= q;
     @  loop assigns at, magnitude;
     @  loop variant text + length(text) - at; */
    while (is_digit((unsigned char)*at)) {
        magnitude = magnitude * 10 + ((unsigned char)*at - '0');
        if (magnitude > saturated) {
            magnitude = saturated;
        }
        ++at;
    }
    if (negative) {
        *value = (int32_t)-magnitude;
    } else if (magnitude < saturated) {
        *value = (int32_t)magnitude;
    } else {
        *value = int32_max;
    }
    //@ assert number_here: number_from(text, number_at, at);
    return at;
}

// Matches the text against a pattern, filling one slot a conversion. Every
// pattern is a "%d" conversion followed, until it ends, by one literal
// character and another conversion, so a turn of the loop takes three of its
// characters. Returns whether the whole pattern matched with nothing but
// white space left over: text that "%d" would leave unread, such as the ".5"
// of "2.5" or the "e9" of "2e9", would otherwise be dropped and a different
// interval counted. `part` tells where it stopped: the number of the
// conversion that failed or was not followed by its literal character, or
// the number of conversions when only white space may follow.
/*@
 @ requires string(text);
 @ requires pattern_form: a_pattern(pattern);
 @ requires \valid(slots + (0 .. 3));
 @ requires \valid(part) && \separated(part, slots + (0 .. 3));
 @ terminates \true;
 @ assigns slots[0 .. 3], *part;
 @ ensures part: 0 <= *part <= 4;
 @ ensures alphabet: \result ==> notation_run(text, 0, length(text));
 @ ensures shape_0: \result && pattern[2] == ',' && pattern[5] == 0 ==>
 @  interval_is(text, text + length(text), slots[0], 1, slots[1], 1);
 @ ensures shape_1: \result && pattern[2] == '/' && pattern[5] == ',' && pattern[8] == 0 ==>
 @  interval_is(text, text + length(text), slots[0], slots[1], slots[2], 1);
 @ ensures shape_2: \result && pattern[2] == ',' && pattern[5] == '/' && pattern[8] == 0 ==>
 @  interval_is(text, text + length(text), slots[0], 1, slots[1], slots[2]);
 @ ensures shape_3: \result && pattern[2] == '/' && pattern[5] == ',' && pattern[8] == '/' &&
 @  pattern[11] == 0 ==>
 @  interval_is(text, text + length(text),
 @    slots[0], slots[1], slots[2], slots[3]);
 @ ensures complete: \forall integer n, char *u0, *u1, *u2, *t;
 @  pattern_line(pattern, text, n, u0, u1, u2, t) ==> \result;
*/
static bool match(const char* text, const char* pattern, int32_t* slots, int* part) {
    const char* at = text;
    // Where each literal character met so far stands: what the grammar's
    // parts are made of.
    //@ ghost const char *lit0 = text, *lit1 = text, *lit2 = text;
    /*@ loop invariant \base_addr(at) == \base_addr(text) && 0 <= at - text <= length(text);
     @  loop invariant notation_run(text, 0, at - text);
     @  loop invariant 0 <= turn && ((pattern_of(pattern, 2) && turn <= 1) ||
     @    (pattern_of(pattern, 3) && turn <= 2) || (pattern_of(pattern, 4) && turn <= 3));
     @  loop invariant at == turn_start(text, turn, lit0, lit1, lit2);
     @  loop invariant turn >= 1 ==> *lit0 == pattern[2] && number_is(text, lit0, slots[0]);
     @  loop invariant turn >= 2 ==> *lit1 == pattern[5] && number_is(lit0 + 1, lit1, slots[1]);
     @  loop invariant turn >= 3 ==> *lit2 == pattern[8] && number_is(lit1 + 1, lit2, slots[2]);
     @  loop invariant complete: \forall integer n, char *u0, *u1, *u2, *t;
     @    pattern_line(pattern, text, n, u0, u1, u2, t) ==>
     @    turn < n && (turn == 0 ==> at == text) && (turn == 1 ==> at == u0 + 1) &&
     @    (turn == 2 ==> at == u1 + 1) && (turn == 3 ==> at == u2 + 1);
     @  loop assigns at, turn, slots[0 .. 3], lit0, lit1, lit2;
     @  loop variant 3 - turn; */
    for (int turn = 0;; ++turn) {
        //@ ghost const char* number_at = at;
        /*@ assert next_number: \forall integer n, char *u0, *u1, *u2, *t;
         @    pattern_line(pattern, text, n, u0, u1, u2, t) ==>
         @    number_in(at, (turn == n - 1 ? t : turn == 0 ? u0 : turn == 1 ? u1 : u2)) &&
         @    !digit_char(*(turn == n - 1 ? t : turn == 0 ? u0 : turn == 1 ? u1 : u2)); */
        at = convert(at, &slots[turn]);
        /*@ assert found: \forall integer n, char *u0, *u1, *u2, *t;
         @    pattern_line(pattern, text, n, u0, u1, u2, t) ==>
         @    at != \null && at == (turn == n - 1 ? t : turn == 0 ? u0 : turn == 1 ? u1 : u2); */
        if (at == NULL) {
            *part = turn;
            return false;
        }
        //@ ghost number_run(number_at, at, at - number_at);
        //@ assert read_chars: notation_run(text, 0, at - text);
        if (pattern[3 * turn + 2] == '\0') {
            // Only white space may follow the last number.
            //@ ghost const char* number_end = at;
            /*@ loop invariant \base_addr(at) == \base_addr(text) && 0 <= at - text <= length(text);
             @  loop invariant notation_run(text, 0, at - text) && blank_run(number_end, at);
             @  loop invariant \forall integer n, char *u0, *u1, *u2, *t;
             @    pattern_line(pattern, text, n, u0, u1, u2, t) ==> at <= text + length(text);
             @  loop assigns at;
             @  loop variant length(text) - (at - text); */
            while (is_space((unsigned char)*at)) {
                ++at;
            }
            /*@ assert tail_end: \forall integer n, char *u0, *u1, *u2, *t;
             @    pattern_line(pattern, text, n, u0, u1, u2, t) ==> *at == 0; */
            //@ assert at_end: *at == 0 ==> at == text + length(text);
            //@ ghost shape_read(pattern, turn + 1, text, lit0, lit1, lit2, number_end, at, slots);
            *part = turn + 1;
            return *at == '\0';
        }
        /*@ assert not_last: \forall integer n, char *u0, *u1, *u2, *t;
         @    pattern_line(pattern, text, n, u0, u1, u2, t) ==> turn < n - 1; */
        /*@ assert literal_found: \forall integer n, char *u0, *u1, *u2, *t;
         @    pattern_line(pattern, text, n, u0, u1, u2, t) ==> *at == pattern[3 * turn + 2]; */
        if (*at != pattern[3 * turn + 2]) {
            // The number just read is not followed by its literal.
            *part = turn;
            return false;
        }
        //@ assert with_literal: notation_run(text, 0, at + 1 - text);
        //@ ghost if (turn == 0) lit0 = at; else if (turn == 1) lit1 = at; else lit2 = at;
        ++at;
    }
}

// What the first characters alone tell the scan: no first character, a
// mark that Windows editors and shells write in front of the text (the line
// then looks right on screen, so it is named as such), or text before the
// opening character; no_fault when they tell nothing. Which fault a refused
// line has is the walk's to say, below: an empty line among them.
/*@
 @ requires string(line);
 @ terminates \true;
 @ assigns \nothing;
 @ ensures one_of_them: \result == no_fault || \result == empty_line || \result == utf16_text ||
 @  \result == utf8_mark || \result == text_before_opening;
 @ ensures plain: \result == no_fault ==> opens_plainly(line) && length(line) >= 1;
 @ ensures empty_line: \result == empty_line ==> line[0] == 0;
 @ ensures utf16_text: \result == utf16_text ==> line[0] != 0 && utf16_start(line);
 @ ensures utf8_mark: \result == utf8_mark ==>
 @  line[0] != 0 && !utf16_start(line) && utf8_start(line);
 @ ensures text_before_opening: \result == text_before_opening ==>
 @  line[0] != 0 && unmarked(line) && opening_char(line[1]);
 @ ensures refused: \result != no_fault ==> \forall char *e, *m, *l, *r, *t;
 @  !notation_line(line, e, m, l, r, t);
*/
static Fault front_fault(const char* line) {
    // The scan starts after the first character, which must be there.
    const unsigned char first = (unsigned char)line[0];
    if (first == '\0') {
        return empty_line;
    }
    if ((first == 0xFF && (unsigned char)line[1] == 0xFE) ||
        (first == 0xFE && (unsigned char)line[1] == 0xFF)) {
        return utf16_text;
    }
    if (first == 0xEF && (unsigned char)line[1] == 0xBB && (unsigned char)line[2] == 0xBF) {
        return utf8_mark;
    }
    if (line[1] == '(' || line[1] == '[') {
        return text_before_opening;
    }
    return no_fault;
}

// The reader's scan and patterns: no_fault exactly for a line of the
// notation, with its values, or else a fault of the scan's own order, which
// read_interval never passes on: the walk below names the first fault from
// the left instead.
/*@
 @ requires string(line) && length(line) <= 199;
 @ requires \valid(line + (0 .. length(line)));
 @ requires \valid(interval);
 @ requires \separated(interval, line + (0 .. length(line)));
 @ terminates \true;
 @ assigns line[1 .. length(line) - 1], *interval;
 @ ensures its_own: \result != nul_byte && \result != no_opening &&
 @  \result != closing_before_comma && \result != non_ascii && \result != decimal_point;
 @ ensures restored: \result != no_fault ==>
 @  \forall integer i; 0 <= i <= 199 ==> line[i] == \old(line[i]);
 @ ensures entry_fault: \result != no_fault ==> \forall integer n, t, fault;
 @  first_fault_of(line, n, t, fault) ==> first_fault_of{Pre}(line, n, t, fault);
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
 @ ensures empty_line: \result == empty_line ==> \old(line[0]) == 0;
 @ ensures utf16_text: \result == utf16_text ==> utf16_start{Pre}(line);
 @ ensures utf8_mark: \result == utf8_mark ==> !utf16_start{Pre}(line) && utf8_start{Pre}(line);
 @ ensures text_before_opening: \result == text_before_opening ==>
 @  \old(line[0]) != 0 && unmarked{Pre}(line) && opening_char(\old(line[1]));
 @ ensures only_the_closing_character: \forall integer i; 0 <= i <= \old(length(line)) ==>
 @  line[i] == \old(line[i]) ||
 @  (line[i] == 0 && 1 <= i && (\old(line[i]) == ')' || \old(line[i]) == ']') &&
 @   \forall integer j; 1 <= j < i ==> \old(line[j]) != ')' && \old(line[j]) != ']');
*/
static Fault read_notation(char* line, Interval* interval) {
    const Fault front = front_fault(line);
    if (front != no_fault) {
        return front;
    }
    // The first character is the opening one and is never scanned, so a
    // bracket there neither ends the scan nor becomes the closing character.
    //@ assert plain_opening: opens_plainly(line);
    int shape = 0;
    int weight = 1;
    char* end = line + 1;
    // Where the first ',' and each end's '/' stand, once met.
    //@ ghost int comma_at = 0, left_slash_at = 0, right_slash_at = 0;
    /*@ loop invariant \base_addr(end) == \base_addr(line);
     @  loop invariant 1 <= end - line <= length(line);
     @  loop invariant \forall integer j; 1 <= j < end - line ==> line[j] != ')' && line[j] != ']';
     @  loop invariant 0 <= shape <= 3;
     @  loop invariant weight == 1 || weight == 2;
     @  loop invariant weight == 1 ==> shape <= 1;
     @  loop invariant commas: weight == 1 ==> \forall integer k; 1 <= k < end - line ==> line[k] != ',';
     @  loop invariant comma: weight == 2 ==> 1 <= comma_at < end - line && line[comma_at] == ',';
     @  loop invariant left_slash: shape % 2 == 1 ==>
     @    1 <= left_slash_at < end - line && line[left_slash_at] == '/' &&
     @    (\forall integer k; 1 <= k <= left_slash_at ==> line[k] != ',');
     @  loop invariant one_comma: weight == 2 ==>
     @    \forall integer k; 1 <= k < end - line && line[k] == ',' ==> k == comma_at;
     @  loop invariant right_slash: shape >= 2 ==>
     @    weight == 2 && comma_at < right_slash_at < end - line && line[right_slash_at] == '/';
     @  loop invariant complete: \forall char *E, *m, *l, *r, *t;
     @    layout(line + 1, E, m, l, r, t) && closing_char(*E) ==>
     @    end <= E && weight == (m < end ? 2 : 1) && shape == (l < end ? 1 : 0) + (r < end ? 2 : 0);
     @  loop assigns end, shape, weight, comma_at, left_slash_at, right_slash_at;
     @  loop variant length(line) - (end - line); */
    while (!is_closing((unsigned char)*end)) {
        if (*end == '\0') {
            /*@ assert unclosed: \forall char *e, *m, *l, *r, *t;
             @  !notation_line{Pre}(line, e, m, l, r, t); */
            return no_closing;
        }
        if (*end == ',') {
            if (weight == 2) {
                /*@ assert two_commas: \forall char *e, *m, *l, *r, *t;
                 @  !notation_line{Pre}(line, e, m, l, r, t); */
                return second_comma;
            }
            weight = 2;
            //@ ghost comma_at = (int)(end - line);
        } else if (*end == '/') {
            // Before the comma shape is 0 or 1, after it below 2 until the
            // right end's '/': so it reaches the weight only when this end
            // already has one.
            if (shape >= weight) {
                /*@ assert two_slashes: \forall char *e, *m, *l, *r, *t;
                 @  !notation_line{Pre}(line, e, m, l, r, t); */
                return weight == 1 ? second_slash_left : second_slash_right;
            }
            /*@ ghost if (weight == 1) left_slash_at = (int)(end - line);
             @  else right_slash_at = (int)(end - line); */
            shape += weight;
        }
        ++end;
    }
    /*@ assert scan_found: 1 <= end - line < length(line) && closing_char(line[end - line]) &&
     @  unclosed(line, end - line); */
    const char close = *end;
    /*@ assert scanned: \forall char *E, *m, *l, *r, *t;
     @    layout{Pre}(line + 1, E, m, l, r, t) && closing_char(\at(*E, Pre)) ==>
     @    end == E && shape == (l < E ? 1 : 0) + (r < E ? 2 : 0); */
    if (weight == 1) {
        /*@ assert commaless: \forall char *e, *m, *l, *r, *t;
         @  !notation_line{Pre}(line, e, m, l, r, t); */
        return no_comma;
    }
    /*@ assert one_comma_at: 1 <= comma_at < end - line && line[comma_at] == ',' &&
     @  \forall integer k; 1 <= k < end - line && line[k] == ',' ==> k == comma_at; */
    *end = '\0';
    // The line's text before the closing character is as it was on entry.
    //@ assert entry_text: unchanged{Pre, Here}(line + 1, end);
    /*@ assert written: \forall char *E, *m, *l, *r, *t;
     @    layout{Pre}(line + 1, E, m, l, r, t) && closing_char(\at(*E, Pre)) ==>
     @    layout(line + 1, end, m, l, r, t) && !digit_char(*t) &&
     @    shape == (l < end ? 1 : 0) + (r < end ? 2 : 0); */

    //@ assert text_ends: length(line + 1) == end - (line + 1);
    //@ assert text_end: line + 1 + length(line + 1) == end;
    int32_t slots[4] = {0, 0, 0, 0};
    //@ ghost pattern_for(shape, line + 1, end);
    // A line of the notation is the whole text of its shape's pattern.
    /*@ assert matchable: \forall char *E, *m, *l, *r, *t;
     @    layout{Pre}(line + 1, E, m, l, r, t) && closing_char(\at(*E, Pre)) ==>
     @    pattern_line(patterns[shape], line + 1, conversions(shape), first_literal(shape, m, l),
     @      second_literal(shape, m, r), third_literal(shape, m, r), t); */
    int part = 0;
    if (!match(line + 1, patterns[shape], slots, &part)) {
        /*@ assert unmatched: \forall char *e, *m, *l, *r, *t;
         @  !notation_line{Pre}(line, e, m, l, r, t); */
        /*@ assert after_the_scan: part_faults[shape][part] == bad_left_numerator ||
         @  part_faults[shape][part] == bad_left_denominator ||
         @  part_faults[shape][part] == bad_right_numerator ||
         @  part_faults[shape][part] == bad_right_denominator ||
         @  part_faults[shape][part] == text_before_closing; */
        // The line goes back as it came, for the walk that names its fault.
        *end = close;
        return part_faults[shape][part];
    }
    //@ assert read_chars: notation_run(line + 1, 0, end - (line + 1));
    //@ assert here_chars: notation_chars(line, 1, end - line);
    //@ assert entry_chars: notation_chars{Pre}(line, 1, end - line);
    //@ assert entry_close: char_at{Pre}(line, end - line, close);
    const int left_is_fraction = shape & 1;
    const int right_is_fraction = shape >> 1;
    interval->a = slots[0];
    interval->b = left_is_fraction != 0 ? slots[1] : 1;
    interval->c = slots[1 + left_is_fraction];
    interval->d = right_is_fraction != 0 ? slots[shape] : 1;
    //@ ghost record_is(shape, line + 1, end, slots, interval->a, interval->b, interval->c, interval->d);
    /*@ assert entry_values:
     @    interval_is{Pre}(line + 1, end, interval->a, interval->b, interval->c, interval->d); */
    interval->open = line[0];
    interval->close = close;
    // The contract's line in the notation, with its closing character named.
    /*@ assert in_notation_at_end:
     @    \base_addr(end) == \base_addr(line) && line < end && closing_char(close) &&
     @    char_at{Pre}(end, 0, close) && interval->close == close &&
     @    interval->open == \at(line[0], Pre) &&
     @    interval_is{Pre}(line + 1, end, interval->a, interval->b, interval->c, interval->d); */
    return no_fault;
}

// ---- The first fault from the left ----
//
// A refused line is reported for the first character, from the left, at
// which it stops being the beginning of a line of the notation, or for its
// end where it ends too early. The walk below follows the grammar a number
// at a time; it reads the line as fgets left it, NUL bytes included, up to
// its real end, the terminator fgets wrote: the last zero of the buffer,
// which main fills with a byte that is not zero before it reads.

/*@ // The faults that the walk after the opening character can find: none
 @  // that the first characters alone tell.
 @  predicate walked(integer fault) =
 @   fault != empty_line && fault != utf16_text && fault != utf8_mark &&
 @   fault != text_before_opening && fault != no_opening;
*/

// The parts of an interval that a number can be, in the order of the line.
typedef enum Part { left_numerator, left_denominator, right_numerator, right_denominator } Part;

// What is wrong with a part's number that has no digit, or with what
// follows the digits of one of the left end's.
static const Fault bad_number[4] = {bad_left_numerator, bad_left_denominator, bad_right_numerator,
                                    bad_right_denominator};

/*@ terminates \true;
 @  assigns \nothing;
 @  ensures \result <==> opening_char(ch); */
static bool is_opening(unsigned char ch) { return ch == '(' || ch == '['; }

/*@ terminates \true;
 @  assigns \nothing;
 @  ensures \result <==> (ch == '+' || ch == '-'); */
static bool is_sign(unsigned char ch) { return ch == '+' || ch == '-'; }

// The index of the terminator fgets wrote: the last zero of the buffer.
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires \exists integer i; 0 <= i <= 199 && line[i] == 0;
 @ terminates \true;
 @ assigns \nothing;
 @ ensures line_end(line, \result);
*/
static int end_of_line(const char* line) {
    int end = 199;
    /*@ loop invariant 0 <= end <= 199;
     @  loop invariant \forall integer k; end < k <= 199 ==> line[k] != 0;
     @  loop invariant \exists integer i; 0 <= i <= end && line[i] == 0;
     @  loop assigns end;
     @  loop variant end; */
    while (line[end] != '\0') {
        --end;
    }
    return end;
}

// Where the number that may start at `at` stops: past its white space, its
// sign and its digits; `digits` tells whether it has any.
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires 0 <= at <= end <= 199;
 @ requires \valid(digits);
 @ terminates \true;
 @ assigns *digits;
 @ ensures at <= \result <= end;
 @ ensures \forall integer k; at <= k < \result ==> plain_char(line[k]);
 @ ensures number: *digits ==> at < \result && number_in(line + at, line + \result);
 @ ensures so_far: number_so_far(line, at, number_phase(line, at, \result, *digits), \result);
 @ ensures stopped: \result < end ==> !digit_char(line[\result]) &&
 @  (number_phase(line, at, \result, *digits) == 0 ==>
 @    !space_char(line[\result]) && line[\result] != '+' && line[\result] != '-');
*/
static int number_end(const char* line, int end, int at, bool* digits) {
    /*@ loop invariant \at(at, Pre) <= at <= end;
     @  loop invariant \forall integer k; \at(at, Pre) <= k < at ==> plain_char(line[k]);
     @  loop invariant blank_run(line + \at(at, Pre), line + at);
     @  loop assigns at;
     @  loop variant end - at; */
    while (at < end && is_space((unsigned char)line[at])) {
        ++at;
    }
    //@ ghost const int sign_at = at;
    if (at < end && is_sign((unsigned char)line[at])) {
        ++at;
    }
    const int first_digit = at;
    //@ assert sign: at < end ==> unsigned_at(line + sign_at) == line + first_digit;
    /*@ loop invariant first_digit <= at <= end;
     @  loop invariant \forall integer k; \at(at, Pre) <= k < at ==> plain_char(line[k]);
     @  loop invariant \forall char* r; within(r, line + first_digit, line + at) ==> digit_char(*r);
     @  loop assigns at;
     @  loop variant end - at; */
    while (at < end && is_digit((unsigned char)line[at])) {
        ++at;
    }
    *digits = at > first_digit;
    //@ assert *digits ==> number_from(line + \at(at, Pre), line + sign_at, line + at);
    return at;
}

// A ')' or ']' in the left end: the line closes before its ',' when one
// follows, or has no ',' at all.
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires 0 <= at < end <= 199;
 @ terminates \true;
 @ assigns \nothing;
 @ ensures \result == closing_before_comma || \result == no_comma;
 @ ensures comma: \result == closing_before_comma <==>
 @  \exists integer k; at < k < end && line[k] == ',';
 @ ensures walked(\result);
*/
static Fault closing_fault(const char* line, int end, int at) {
    /*@ loop invariant \at(at, Pre) < at <= end;
     @  loop invariant \forall integer k; \at(at, Pre) < k < at ==> line[k] != ',';
     @  loop assigns at;
     @  loop variant end - at; */
    for (++at; at < end; ++at) {
        if (line[at] == ',') {
            return closing_before_comma;
        }
    }
    return no_comma;
}

// What is wrong where a part's number stops at `at` before any digit.
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires 0 <= at < end <= 199;
 @ requires left_numerator <= part <= right_denominator;
 @ requires plain: !digit_char(line[at]) && line[at] != 0 && line[at] != '.' &&
 @  (unsigned char)line[at] < 0x80;
 @ terminates \true;
 @ assigns \nothing;
 @ ensures \result != no_fault && \result != nul_byte && walked(\result);
 @ ensures \result != non_ascii && \result != decimal_point;
 @ ensures stops: \forall integer phase; phase == 1 ||
 @  (phase == 0 && !space_char(line[at]) && line[at] != '+' && line[at] != '-') ==>
 @    step_stops(line, end, at, 3 * part + phase, \result);
*/
static Fault missing_number(const char* line, int end, int at, Part part) {
    const unsigned char ch = (unsigned char)line[at];
    const bool left = part == left_numerator || part == left_denominator;
    if (ch == ',' && !left) {
        return second_comma;
    }
    if (ch == '/' && part == left_denominator) {
        return second_slash_left;
    }
    if (ch == '/' && part == right_denominator) {
        return second_slash_right;
    }
    if (is_closing(ch) && left) {
        return closing_fault(line, end, at);
    }
    return bad_number[part];
}

// What is wrong, or no_fault when nothing is, where the right end's last
// number stops at `at`, after its digits and any white space, in the text
// line[0 .. end).
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires 0 <= at < end <= 199;
 @ requires part == right_numerator || part == right_denominator;
 @ requires digits_end: walk_at(line, at, part == right_numerator ? RN_D : RD_D) &&
 @  !digit_char(line[at]) && (part == right_numerator ==> line[at] != '/');
 @ terminates \true;
 @ assigns \nothing;
 @ ensures stops: stops_with(line, end, \result);
 @ ensures nul_byte: \result == nul_byte ==> \exists integer i; at <= i < end && line[i] == 0;
 @ ensures non_ascii: \result == non_ascii ==> \exists integer i;
 @  at <= i < end && notation_chars(line, at, i) && (unsigned char)line[i] >= 0x80;
 @ ensures decimal_point: \result == decimal_point ==> \exists integer i;
 @  at <= i < end && notation_chars(line, at, i) && line[i] == '.';
 @ ensures closed: \result == no_fault ==> \exists integer e;
 @  at <= e < end && closing_char(line[e]) && notation_chars(line, at, e) &&
 @  blank_run(line + at, line + e);
 @ ensures walked(\result);
*/
static Fault after_right_end(const char* line, int end, int at, Part part) {
    const int number_end_at = at;
    /*@ assert number_before: \exists integer q; q < number_end_at &&
     @  part_from(line, part == right_numerator ? 2 : 3, q) &&
     @  number_in(line + q, line + number_end_at); */
    /*@ loop invariant number_end_at <= at <= end;
     @  loop invariant notation_chars(line, number_end_at, at);
     @  loop invariant blank_run(line + number_end_at, line + at);
     @  loop assigns at;
     @  loop variant end - at; */
    while (at < end && is_space((unsigned char)line[at])) {
        ++at;
    }
    /*@ assert here: walk_at(line, at, at > number_end_at ?
     @  (part == right_numerator ? T_RN : T_RD) : (part == right_numerator ? RN_D : RD_D)); */
    if (at == end) {
        return no_closing;
    }
    const unsigned char ch = (unsigned char)line[at];
    if (ch == '\0') {
        return nul_byte;
    }
    if (ch == '.') {
        return decimal_point;
    }
    if (ch >= 0x80) {
        return non_ascii;
    }
    if (is_closing(ch)) {
        return no_fault;
    }
    if (ch == ',') {
        return second_comma;
    }
    if (ch == '/' && part == right_denominator) {
        return second_slash_right;
    }
    if (ch == '/' && at > number_end_at) {
        // White space stands between the numerator and its '/'.
        return bad_right_numerator;
    }
    return text_before_closing;
}

// The first fault of the text line[1 .. end), or no_fault when it is the
// rest of a line of the notation up to its closing character. A '.' or a
// byte outside ASCII where it stops is named for itself: what was meant is
// plain, a decimal number or a look-alike of an ASCII character.
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires 1 <= end <= 199;
 @ terminates \true;
 @ assigns \nothing;
 @ ensures nul_byte: \result == nul_byte ==> \exists integer i; 1 <= i < end && line[i] == 0;
 @ ensures non_ascii: \result == non_ascii ==> \exists integer i;
 @  1 <= i < end && notation_chars(line, 1, i) && (unsigned char)line[i] >= 0x80;
 @ ensures decimal_point: \result == decimal_point ==> \exists integer i;
 @  1 <= i < end && notation_chars(line, 1, i) && line[i] == '.';
 @ ensures passes: \result == no_fault ==> walk_passes(line, end);
 @ ensures stops: stops_with(line, end, \result);
 @ ensures walked(\result);
*/
static Fault rest_fault(const char* line, int end) {
    int at = 1;
    Part part = left_numerator;
    // Where the walk met the ',' and each end's '/', the layout it passes.
    //@ ghost int comma = 0, left_slash = 0, right_slash = 0;
    /*@ loop invariant 1 <= at <= end;
     @  loop invariant left_numerator <= part <= right_denominator;
     @  loop invariant notation_chars(line, 1, at);
     @  loop invariant left_numerator: part == left_numerator ==> at == 1 && left_slash == 0;
     @  loop invariant left_denominator: part == left_denominator ==>
     @    1 <= left_slash && at == left_slash + 1 && line[left_slash] == '/' &&
     @    number_in(line + 1, line + left_slash);
     @  loop invariant right_end: part >= right_numerator ==>
     @    1 <= comma && at > comma && line[comma] == ',' && left_walked(line, left_slash, comma);
     @  loop invariant right_numerator: part <= right_numerator ==> right_slash == 0;
     @  loop invariant right_numerator_at: part == right_numerator ==> at == comma + 1;
     @  loop invariant right_denominator: part == right_denominator ==>
     @    comma < right_slash && at == right_slash + 1 && line[right_slash] == '/' &&
     @    number_in(line + comma + 1, line + right_slash);
     @  loop assigns at, part, comma, left_slash, right_slash;
     @  loop variant right_denominator - part; */
    for (;;) {
        bool digits = false;
        //@ assert part_start: part_from(line, part, at);
        //@ ghost const int number_at = at;
        at = number_end(line, end, at, &digits);
        /*@ assert state:
         @  walk_at(line, at, 3 * part + number_phase(line, number_at, at, digits)); */
        if (at == end) {
            //@ assert stops_with(line, end, no_closing);
            return no_closing;
        }
        const unsigned char ch = (unsigned char)line[at];
        if (ch == '\0') {
            //@ assert stops_with(line, end, nul_byte);
            return nul_byte;
        }
        if (ch == '.') {
            //@ assert stops_with(line, end, decimal_point);
            return decimal_point;
        }
        if (ch >= 0x80) {
            //@ assert stops_with(line, end, non_ascii);
            return non_ascii;
        }
        if (!digits) {
            const Fault missing = missing_number(line, end, at, part);
            //@ assert stops_with(line, end, missing);
            return missing;
        }
        if (part == left_numerator && ch == '/') {
            //@ ghost left_slash = at;
            part = left_denominator;
        } else if ((part == left_numerator || part == left_denominator) && ch == ',') {
            //@ ghost comma = at;
            part = right_numerator;
        } else if (part == right_numerator && ch == '/') {
            //@ ghost right_slash = at;
            part = right_denominator;
        } else if (part == left_numerator || part == left_denominator) {
            if (ch == '/') {
                //@ assert stops_with(line, end, second_slash_left);
                return second_slash_left;
            }
            if (is_closing(ch)) {
                const Fault closing = closing_fault(line, end, at);
                //@ assert stops_with(line, end, closing);
                return closing;
            }
            //@ assert stops_with(line, end, bad_number[part]);
            return bad_number[part];
        } else {
            //@ ghost walk_layout(line, left_slash, comma, right_slash, at, end);
            return after_right_end(line, end, at, part);
        }
        ++at;
    }
}

// Where the text of the line that ends at `end` ends: before its line end,
// the final '\n' and the '\r's right before it, or at `end` where the line
// has no final '\n'. A line that ends before its closing character is then
// reported alike whether LF, CR LF or the end of the file ends it, on
// Windows, whose text mode reads CR LF as '\n' (and "\r\r\n" as "\r\n"), as
// elsewhere. A read of all 199 characters may stop between the '\r' and the
// '\n' of a CR LF, which Windows would have read as the '\n': the '\r's that
// end such a read are taken for its line end too, so that the two agree.
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires 0 <= end <= 199;
 @ terminates \true;
 @ assigns \nothing;
 @ ensures 0 <= \result <= end;
 @ ensures line_text(line, end, \result);
*/
static int text_end(const char* line, int end) {
    const bool line_feed = end >= 1 && line[end - 1] == '\n';
    if (!line_feed && end != 199) {
        return end;
    }
    const int carriage_returns_end = line_feed ? end - 1 : end;
    int at = carriage_returns_end;
    /*@ loop invariant 0 <= at <= carriage_returns_end;
     @  loop invariant \forall integer k; at <= k < carriage_returns_end ==> line[k] == '\r';
     @  loop assigns at;
     @  loop variant at; */
    while (at > 0 && line[at - 1] == '\r') {
        --at;
    }
    return at;
}

// The first fault of the line, from the left: what its first characters
// alone tell (a line end alone, a mark, a NUL byte), then the rest of the
// line's text after its opening character, whose fault stands at the first
// character when that is not '(' or '[': a byte outside ASCII there is named
// as such. no_fault when the line is in the notation, its opening character
// aside, which the bracket check judges.
/*@
 @ requires \valid_read(line + (0 .. 199));
 @ requires 0 <= end <= 199 && line_end(line, end);
 @ terminates \true;
 @ assigns \nothing;
 @ ensures plain: \result == no_fault ==>
 @  line[0] != 0 && !utf16_start(line) && !utf8_start(line);
 @ ensures passes: \result == no_fault ==> walk_passes(line, end);
 @ ensures empty_line: \result == empty_line ==> empty_text(line);
 @ ensures utf16_text: \result == utf16_text ==> !empty_text(line) && utf16_start(line);
 @ ensures utf8_mark: \result == utf8_mark ==>
 @  !empty_text(line) && !utf16_start(line) && utf8_start(line);
 @ ensures nul_byte: \result == nul_byte ==> \exists integer i; 0 <= i < end && line[i] == 0;
 @ ensures text_before_opening: \result == text_before_opening ==>
 @  \exists integer i; 1 <= i < end && opening_char(line[i]);
 @ ensures no_opening: \result == no_opening ==> !opening_char(line[0]) &&
 @  \forall integer i; 1 <= i < end ==> !opening_char(line[i]);
 @ ensures non_ascii: \result == non_ascii ==>
 @  (\exists integer i; 1 <= i < end && notation_chars(line, 1, i) &&
 @    (unsigned char)line[i] >= 0x80) ||
 @  (!utf16_start(line) && !utf8_start(line) && (unsigned char)line[0] >= 0x80);
 @ ensures decimal_point: \result == decimal_point ==>
 @  \exists integer i; 1 <= i < end && notation_chars(line, 1, i) && line[i] == '.';
 @ ensures first: \result != no_fault ==> \exists integer t;
 @  line_text(line, end, t) && first_fault_of(line, end, t, \result);
*/
static Fault first_fault(const char* line, int end) {
    const unsigned char first = (unsigned char)line[0];
    const int text = text_end(line, end);
    if (text == 0 || (end == 1 && first == '\r')) {
        //@ assert empty_text(line);
        return empty_line;
    }
    //@ assert full: !empty_text(line);
    if ((first == 0xFF && (unsigned char)line[1] == 0xFE) ||
        (first == 0xFE && (unsigned char)line[1] == 0xFF)) {
        return utf16_text;
    }
    if (first == 0xEF && (unsigned char)line[1] == 0xBB && (unsigned char)line[2] == 0xBF) {
        return utf8_mark;
    }
    if (first == '\0') {
        return nul_byte;
    }
    const Fault rest = rest_fault(line, text);
    // A line stops at one place, with one fault: the first from the left.
    //@ ghost one_stop(line, text);
    //@ assert passes: rest == no_fault ==> walk_passes(line, end);
    if (rest == no_fault || is_opening(first)) {
        return rest;
    }
    if (first >= 0x80) {
        return non_ascii;
    }
    /*@ loop invariant 1 <= at <= end;
     @  loop invariant \forall integer i; 1 <= i < at ==> !opening_char(line[i]);
     @  loop assigns at;
     @  loop variant end - at; */
    for (int at = 1; at < end; ++at) {
        if (is_opening((unsigned char)line[at])) {
            return text_before_opening;
        }
    }
    return no_opening;
}

// Any byte but zero serves; a line end is one that no line read holds
// after its own.
void prepare_line(char* line) {
    /*@ loop invariant 0 <= i <= 200;
     @  loop invariant \forall integer k; 0 <= k < i ==> line[k] != 0;
     @  loop assigns i, line[0 .. 199];
     @  loop variant 200 - i; */
    for (int i = 0; i < 200; ++i) {
        line[i] = '\n';
    }
}

Fault read_interval(char* line, Interval* interval) {
    const Fault found = read_notation(line, interval);
    if (found == no_fault) {
        return no_fault;
    }
    // The scan leaves a line it refuses as it came, for the walk.
    //@ assert as_it_came: \forall integer i; 0 <= i <= 199 ==> line[i] == \at(line[i], Pre);
    const int end = end_of_line(line);
    //@ assert entry_end: line_end{Pre}(line, end);
    //@ assert opening_inside: found == text_before_opening ==> 1 < end;
    const Fault first = first_fault(line, end);
    // What the walk said of the line holds of it as it came.
    /*@ assert entry_chars: \forall integer i, j; 0 <= i <= j <= 199 ==>
     @    notation_chars(line, i, j) ==> notation_chars{Pre}(line, i, j); */
    /*@ assert entry_text: \forall integer t; 0 <= t <= end ==>
     @    line_text(line, end, t) ==> line_text{Pre}(line, end, t); */
    //@ assert entry_empty: empty_text(line) ==> empty_text{Pre}(line);
    // The walk passes only a line of the notation, which the scan passes:
    // so it refuses every line the scan refuses, with the first fault.
    //@ assert same: same_bytes{Here, Pre}(line, end);
    //@ assert entry_walk: first == no_fault ==> walk_passes{Pre}(line, end);
    // No zero comes before the closing character that the walk met, so the
    // string goes on past it.
    /*@ assert entry_length: \forall integer e; 1 <= e < end && \at(line[0], Pre) != 0 &&
     @    notation_chars{Pre}(line, 1, e) && closing_char(\at(line[e], Pre)) ==>
     @    e < length{Pre}(line); */
    /*@ assert in_notation: first == no_fault ==>
     @    \exists char *e, *m, *l, *r, *t; notation_line{Pre}(line, e, m, l, r, t); */
    /*@ assert entry_fault: first != no_fault ==> \exists integer t;
     @    line_text{Pre}(line, end, t) && first_fault_of{Pre}(line, end, t, first); */
    return first;
}

int32_t count_integers(const Interval* interval) {
    const int32_t a = interval->a;
    const int32_t b = interval->b;
    const int32_t c = interval->c;
    const int32_t d = interval->d;
    // Division truncates toward zero, which is already the ceiling for a <= 0
    // and the floor for c >= 0; one step mends the other sign. Within the
    // bounds lo*b stays in [a, a+b-1] and hi*d in [c-d+1, c], both in 32 bits.
    int32_t lo = a / b;
    if (lo * b < a) {
        ++lo;
    }
    //@ assert left_end_taken_in: first_integer(lo, a, b, '[');
    int32_t hi = c / d;
    if (hi * d > c) {
        --hi;
    }
    //@ assert right_end_taken_in: last_integer(hi, c, d, ']');
    // An end is an integer exactly when its numerator equals the product, so
    // 4/2 counts as the integer 2 without being reduced.
    if (interval->open == '(' && lo * b == a) {
        ++lo;
    }
    if (interval->close == ')' && hi * d == c) {
        --hi;
    }
    //@ assert right_end: last_integer(hi, c, d, interval->close);
    //@ assert left_end: first_integer(lo, a, b, interval->open);
    return hi < lo ? 0 : hi - lo + 1;
}
