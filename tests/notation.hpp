// The tests' own judgement of a line: whether it is in the interval notation,
// the grammar written out as one regular expression, and which fault it has,
// from the order in which the faults are ranked, written by splitting the
// line at its closing character, commas and slashes and judging each piece.
// Both are independent of the reader's scan and pattern matching. Tables of
// lines check them against the reader's cases and each other; the fuzz target
// and the enumeration check the reader against them on arbitrary lines. Cost:
// fault_of is linear in the line, a few passes over it; recognised is a
// backtracking match, far slower, and meant for tables and fuzzing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <regex>
#include <string>

#include "interval.hpp"

namespace notation {

// `line` is the first line as the tool's read leaves it: at most 199
// characters, up to and including the first line end, cut at the first zero
// byte. The opening character may be any character at all; what follows the
// closing character is not looked at.
inline bool recognised(const std::string& line) {
    static const std::regex grammar = [] {
        const std::string space = "[ \\t\\n\\v\\f\\r]";
        const std::string number = space + "*[+-]?[0-9]+";
        const std::string end = number + "(/" + number + ")?";
        return std::regex("[\\s\\S]" + end + "," + end + space + "*[)\\]][\\s\\S]*");
    }();
    return std::regex_match(line, grammar);
}

// White space as "%d" skips it in the "C" locale.
constexpr const char* kWhite = " \t\n\v\f\r";

// The length of the number `text` starts with: white space, an optional sign,
// then the digits as far as they go; 0 when it starts with none.
inline std::size_t leading_number(const std::string& text) {
    std::size_t at = text.find_first_not_of(kWhite);
    if (at == std::string::npos) {
        return 0;
    }
    if (text[at] == '+' || text[at] == '-') {
        ++at;
    }
    const std::size_t digits_end = std::min(text.find_first_not_of("0123456789", at), text.size());
    return digits_end > at ? digits_end : 0;
}

inline bool is_number(const std::string& text) {
    const std::size_t length = leading_number(text);
    return length != 0 && length == text.size();
}

// The second place `ch` stands in text[from ..], or npos.
inline std::size_t second(const std::string& text, char ch, std::size_t from) {
    const std::size_t first = text.find(ch, from);
    return first == std::string::npos ? first : text.find(ch, first + 1);
}

// The fault of a line as the tool's read leaves it (see recognised): the
// first that holds, in their order. Where it says no_fault, recognised says
// true, and the other way round. As the read ends a line at its first '\n',
// a line that opens with '\n', or with '\r' and '\n', is nothing but that
// line end; a longer one, which only a test can make, opens with '\n' or '\r'
// as it might with any other character.
inline Fault fault_of(const std::string& line) {
    if (line.empty() || line == "\n" || line == "\r" || line == "\r\n") {
        return empty_line;
    }
    if (line.compare(0, 2, "\xff\xfe") == 0 || line.compare(0, 2, "\xfe\xff") == 0) {
        return utf16_text;
    }
    if (line.compare(0, 3, "\xef\xbb\xbf") == 0) {
        return utf8_mark;
    }
    if (line.size() >= 2 && (line[1] == '(' || line[1] == '[')) {
        return text_before_opening;
    }
    // The text after the first character, up to the first ')' or ']', or to
    // the line's end when it has none.
    const std::size_t none = std::string::npos;
    const std::size_t closing = line.find_first_of(")]", 1);
    const std::string inside = line.substr(1, closing == none ? none : closing - 1);

    // Of a second ',', a second '/' before the first ',' and a second '/'
    // after it, the one that stands first; the reader meets any of them
    // before it learns that no closing character follows.
    const std::size_t comma = inside.find(',');
    const std::size_t second_comma_at = second(inside, ',', 0);
    const std::size_t second_slash_at = second(inside, '/', 0);
    const std::size_t left_slash_at = second_slash_at < comma ? second_slash_at : none;
    const std::size_t right_slash_at = comma == none ? none : second(inside, '/', comma + 1);
    const std::size_t first_at = std::min({second_comma_at, left_slash_at, right_slash_at});
    if (first_at != none) {
        return first_at == second_comma_at ? second_comma
               : first_at == left_slash_at ? second_slash_left
                                           : second_slash_right;
    }
    if (closing == none) {
        return no_closing;
    }
    if (comma == none) {
        return no_comma;
    }

    const std::string left = inside.substr(0, comma);
    const std::size_t left_slash = left.find('/');
    if (!is_number(left.substr(0, left_slash))) {
        return bad_left_numerator;
    }
    if (left_slash != none && !is_number(left.substr(left_slash + 1))) {
        return bad_left_denominator;
    }
    const std::string right = inside.substr(comma + 1);
    const std::size_t right_slash = right.find('/');
    if (right_slash != none && !is_number(right.substr(0, right_slash))) {
        return bad_right_numerator;
    }
    const std::string last = right_slash == none ? right : right.substr(right_slash + 1);
    const std::size_t digits_end = leading_number(last);
    if (digits_end == 0) {
        return right_slash == none ? bad_right_numerator : bad_right_denominator;
    }
    return last.find_first_not_of(kWhite, digits_end) == none ? no_fault : text_before_closing;
}

// The name the enum gives the fault, for reports.
inline const char* name_of(Fault fault) {
    static const char* const names[] = {"no_fault",
                                        "empty_line",
                                        "utf16_text",
                                        "utf8_mark",
                                        "text_before_opening",
                                        "no_closing",
                                        "second_comma",
                                        "second_slash_left",
                                        "second_slash_right",
                                        "no_comma",
                                        "bad_left_numerator",
                                        "bad_left_denominator",
                                        "bad_right_numerator",
                                        "bad_right_denominator",
                                        "text_before_closing"};
    static_assert(sizeof names / sizeof names[0] == text_before_closing + 1, "a name a Fault");
    const auto at = static_cast<std::size_t>(fault);
    return at < sizeof names / sizeof names[0] ? names[at] : "(no Fault)";
}

}  // namespace notation
