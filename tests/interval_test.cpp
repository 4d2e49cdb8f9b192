// Tables of cases for the reader and the count: one case a line, the line as
// it comes from the input beside what it must decode to, the fault it must
// report, or the count. The tests' own judges in notation.hpp, the grammar's
// regular expression and the fault classifier, are held to the same tables.
#include "interval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "notation.hpp"

// A failed check shows the fault by name, not by number.
void PrintTo(Fault fault, std::ostream* out) { *out << notation::name_of(fault); }

namespace {

using namespace std::string_view_literals;

constexpr std::int32_t int_max = INT32_MAX;
constexpr std::int32_t int_min = INT32_MIN;

struct Decoded {
    const char* line;
    Interval expected;
};

// clang-format off
const Decoded in_notation[] = {
    // every shape
    {"[-3,5]\n",            {-3, 1, 5, 1, '[', ']'}},
    {"(1/2,3]\n",           {1, 2, 3, 1, '(', ']'}},
    {"[1,7/3)\n",           {1, 1, 7, 3, '[', ')'}},
    {"(-7/2,-1/3)\n",       {-7, 2, -1, 3, '(', ')'}},
    // white space and signs in front of numbers, of every kind "%d" skips
    {"[ 1, +2]\n",          {1, 1, 2, 1, '[', ']'}},
    {"[\t-1/ +2,\v3/\f-4]", {-1, 2, 3, -4, '[', ']'}},
    {"[\r\n 5,6]",          {5, 1, 6, 1, '[', ']'}},
    {"[ \t\n\v\f\r 7/\t\t\t\t8,\v\v\v\v9/\f\f\f\f\f1]", {7, 8, 9, 1, '[', ']'}},
    {"[-0,+0]",             {0, 1, 0, 1, '[', ']'}},
    // no line end: the last line of a file, or a line cut at 199 characters
    {"(1,2)",               {1, 1, 2, 1, '(', ')'}},
    // white space before the closing character, anything after it
    {"[1,2 ]\n",            {1, 1, 2, 1, '[', ']'}},
    {"[1,2/1\t)\n",         {1, 1, 2, 1, '[', ')'}},
    {"[1,2 \r]\n",          {1, 1, 2, 1, '[', ']'}},
    {"[1,2 \t\n\v\f\r \t\n\v\f\r)", {1, 1, 2, 1, '[', ')'}},
    {"[1,2]xyz\n",          {1, 1, 2, 1, '[', ']'}},
    {"[1,2]#",              {1, 1, 2, 1, '[', ']'}},
    {"[1,2]#\n",            {1, 1, 2, 1, '[', ']'}},
    {"[1,2)\xff\x80\n",      {1, 1, 2, 1, '[', ')'}},
    {"[1,2],3/4,5]\n",      {1, 1, 2, 1, '[', ']'}},
    {"[1,2)]",              {1, 1, 2, 1, '[', ')'}},
    // fractions stay as written
    {"[4/2,6/3]\n",         {4, 2, 6, 3, '[', ']'}},
    {"[0/0,1/-1]\n",        {0, 0, 1, -1, '[', ']'}},
    {"[007/0010,-000]\n",   {7, 10, 0, 1, '[', ']'}},
    // the first character is never scanned, whatever it is
    {"{1,2]\n",             {1, 1, 2, 1, '{', ']'}},
    {"]1,2]\n",             {1, 1, 2, 1, ']', ']'}},
    {")1,2)\n",             {1, 1, 2, 1, ')', ')'}},
    {",1,2]\n",             {1, 1, 2, 1, ',', ']'}},
    {"/1,2/3]\n",           {1, 1, 2, 3, '/', ']'}},
    {"11,2]\n",             {1, 1, 2, 1, '1', ']'}},
    {"\xff-1,2]\n",          {-1, 1, 2, 1, '\xff', ']'}},
    {"\x80+1,2]\n",          {1, 1, 2, 1, '\x80', ']'}},
    // the 32-bit range, and numbers beyond it saturating to its bounds
    {"[-2147483648,2147483647]",    {int_min, 1, int_max, 1, '[', ']'}},
    {"[4294967297,5]",              {int_max, 1, 5, 1, '[', ']'}},
    {"[-4294967297,5]",             {int_min, 1, 5, 1, '[', ']'}},
    {"[2147483648,-2147483649]",    {int_max, 1, int_min, 1, '[', ']'}},
    {"[1/4294967296,1/-4294967296]", {1, int_max, 1, int_min, '[', ']'}},
    {"[99999999999999999999999999999999999999,0000000000000000000000000000000000001]",
                                    {int_max, 1, 1, 1, '[', ']'}},
};

const char* const outside_notation[] = {
    // no ')' or ']' after the first character
    "",
    "\n",
    "[",
    "]",
    "[1,2\n",
    "[1,2}\n",
    "(1,2",
    // a second ',', or a second '/' in one end
    "[1,2,3]\n",
    "[,,]\n",
    "[1/2/3,4]\n",
    "[1,2/3/4]\n",
    "[1//2,3]\n",
    "[1,2//]\n",
    // a number the pattern calls for that is missing or malformed
    "[]\n",
    "[1]\n",
    "[1/2]\n",
    "[,2]\n",
    "[1,]\n",
    "[1/,2]\n",
    "[1,2/]\n",
    "[/2,3]\n",
    "[1 ,2]\n",
    "[1 /2,3]\n",
    "[1,2 /3]\n",
    "[x,2]\n",
    "[1x,2]\n",
    "[1/2x,3]\n",
    "[+,2]\n",
    "[-,2]\n",
    "[+-1,2]\n",
    "[- 1,2]\n",
    "[1.5,2]\n",
    "[0x10,2]\n",
    " [1,2]\n",
    "[1\n,2]",
    // anything but white space between the last number and the closing
    // character: a count of what "%d" reads there would be of another interval
    "[1,2.5)\n",
    "[0,-0.5]\n",
    "[1,2e9]\n",
    "[1,2^9]\n",
    "[1,2x]\n",
    "[1,2/3x)\n",
    "(1/2,7/3.5)\n",
    "[1,2 3]\n",
    "[1,1 000]\n",
    "[1,2-5]\n",
    "[1,2+]\n",
    "[1,2 /]\n",
    // bytes above 127, whether char is signed or not, are none of the
    // notation's: not white space (0xa0 and 0x85 are in some code pages),
    // nor, with the high bit dropped, ')' (0xa9), ']' (0xdd), a digit (0xb1),
    // ',' (0xac) or '/' (0xaf)
    "[1,\xa0-2]\n",
    "[1,2\x85]\n",
    "[1,2\xa9\n",
    "[1,2\xdd\n",
    "[\xb1,2]\n",
    "[1\xac-2]\n",
    "[1\xaf-2,3]\n",
};

struct Classified {
    std::string_view line;  // its bytes, NULs included
    Fault expected;
};

// Each fault, and the lines where the order of the faults decides which one
// a line has: the empty line and the marks first, then a NUL first; then the
// first byte at which the line stops being the start of a line of the
// notation, or its line end, unless the line does not open with '(' or '[',
// which is its fault then, whatever follows. A NUL written "\0" "1" is a NUL
// before '1'.
const Classified classified[] = {
    {"",                                    empty_line},
    {"\n",                                  empty_line},
    {"\r",                                  empty_line},
    {"\r\n",                                empty_line},
    {"\r\r\n",                              empty_line},
    {"\r\r",                                no_opening},
    {"\xff\xfe[",                           utf16_text},
    {"\xfe\xff",                            utf16_text},
    {"\xff\xfe" "(1,2)\n",                  utf16_text},
    {"\xff\xfe" "(\0" "1\0" ",\0" "2\0" "]\0"sv, utf16_text},
    {"\xef\xbb\xbf[1,2]\n",                 utf8_mark},
    {"\xef\xbb\xbf",                        utf8_mark},
    {"\xef\xbb\xbf\n",                      utf8_mark},
    // a NUL first, or before the closing character, in any state
    {"\0"sv,                                nul_byte},
    {"\0(1,2]"sv,                           nul_byte},
    {"\0" "1,2]"sv,                         nul_byte},
    {"\0\n"sv,                              nul_byte},
    {"(\0-1,2]"sv,                          nul_byte},
    {"(1,2\0]"sv,                           nul_byte},
    {"(-\0" "1,2]"sv,                       nul_byte},
    {"(1/\0" "2,3]"sv,                      nul_byte},
    {"(1,2/3 \0)"sv,                        nul_byte},
    {"(1,2\0"sv,                            nul_byte},
    {"(\0" "1\0" ",\0" "2\0" "]\0"sv,       nul_byte},
    {"(1,2]\0"sv,                           no_fault},
    {"(1,2]\0\0x\0"sv,                      no_fault},
    // the first character is not '(' or '['; one follows, or none does
    {"x[1,2]",                              text_before_opening},
    {"  (1,2]",                             text_before_opening},
    {"interval: [1,2]",                     text_before_opening},
    {" [1,2]",                              text_before_opening},
    {" (1,2",                               text_before_opening},
    {"\r[1,2]\n",                           text_before_opening},
    {"\n[1,2]",                             text_before_opening},
    {"x\0(1,2]"sv,                          text_before_opening},
    {"{1,2,3](",                            text_before_opening},
    {"1,2]",                                no_opening},
    {"<1,2>",                               no_opening},
    {"{1,2}",                               no_opening},
    {"{1,2,3]",                             no_opening},
    {"{1)2,3]",                             no_opening},
    {"   ",                                 no_opening},
    {" \n",                                 no_opening},
    {"x",                                   no_opening},
    {"\n\0"sv,                              no_opening},
    {"x\0"sv,                               no_opening},
    // a byte outside ASCII first, where the rest does not make the line one
    // of the notation: the end of a mark, a no-break space or a full-width
    // bracket before or in place of the opening; but a mark itself, a NUL and
    // any ASCII byte keep their own reports
    {"\xbb\xbf(1,2]",                       non_ascii},
    {"\xef[1,2]",                           non_ascii},
    {"\xef\xbb[1,2]",                       non_ascii},
    {"\xef\xbb",                            non_ascii},
    {"\xff(1,2]",                           non_ascii},
    {"\xff\xff[1,2]",                       non_ascii},
    {"\xc2\xa0(1,2]",                       non_ascii},
    {"\xef\xbc\x88" "1,2]",                  non_ascii},
    {"\x80",                                non_ascii},
    {"\x7f(1,2]",                           text_before_opening},
    {"\x7f" "1,2",                          no_opening},
    // a byte outside ASCII where the line stops, in any state: a U+2212
    // minus, a no-break space, a full-width digit, comma or bracket
    {"(\xe2\x88\x92" "1,2]",                 non_ascii},
    {"(1,\xc2\xa0" "2]",                     non_ascii},
    {"(\xef\xbc\x91,2]",                     non_ascii},
    {"(1\xef\xbc\x8c" "2]",                  non_ascii},
    {"(1,2\xef\xbc\x89",                     non_ascii},
    {"[1/\x80,2]",                          non_ascii},
    {"[1,2/3 \xff]",                        non_ascii},
    {"[1,2 \xa0]",                          non_ascii},
    {"[-\xff" "1,2]",                        non_ascii},
    {"(\x7f" "1,2]",                         bad_left_numerator},
    {"(1 \xc2\xa0,2]",                       bad_left_numerator},
    // the line ends before a closing character: at the end of the file, or
    // at its line end, LF, CR LF or CRs and LF, in any state
    {"(1,2",                                no_closing},
    {"[1/2,",                               no_closing},
    {"(1,2\n",                              no_closing},
    {"[",                                   no_closing},
    {"(1",                                  no_closing},
    {"(1\n",                                no_closing},
    {"(1\r\n",                              no_closing},
    {"(1\r\r\n",                            no_closing},
    {"[ 12\n",                              no_closing},
    {"(-\n",                                no_closing},
    {"(-\r\n",                              no_closing},
    {"(1/2\n",                              no_closing},
    {"(1/2\r\n",                            no_closing},
    {"(1/-\n",                              no_closing},
    {"(1,-\n",                              no_closing},
    {"(1,-\r\n",                            no_closing},
    {"(1,2/-\n",                            no_closing},
    {"(1,2/3\r\n",                          no_closing},
    {"(1,2 \r\n",                           no_closing},
    {"(\r\n",                               no_closing},
    // a CR elsewhere, or an LF before the last byte, which only a test can
    // make, is a blank
    {"(1\r",                                bad_left_numerator},
    {"(1\r\r",                              bad_left_numerator},
    {"(1 \r\n",                             bad_left_numerator},
    {"(1\n2,3]",                            bad_left_numerator},
    {"(1/2\r",                              bad_left_denominator},
    {"(1,-\r",                              bad_right_numerator},
    {"(1,2/-\r",                            bad_right_denominator},
    // a ')' or ']' in the left end, with a ',' after it or none
    {"(1)2,3]",                             closing_before_comma},
    {"[)1,2]",                              closing_before_comma},
    {"(1/)2,3]",                            closing_before_comma},
    {"(1)2]\0,"sv,                          closing_before_comma},
    {"(12)",                                no_comma},
    {"(1/2]",                               no_comma},
    {"()",                                  no_comma},
    {"[1/2]\n",                             no_comma},
    {"[-)",                                 no_comma},
    // a second ',', a second '/' in either end
    {"(1,2,3)",                             second_comma},
    {"(1,,2)",                              second_comma},
    {"[1,2,3",                              second_comma},
    {"[1,2,3/4/5]",                         second_comma},
    {"[1,2/3,4/5/6]",                       second_comma},
    {"[1,2 ,3]",                            second_comma},
    {"[1,-,2]",                             second_comma},
    {"[1,2/-,3]",                           second_comma},
    {"(1/2/3,4)",                           second_slash_left},
    {"(1//2,3)",                            second_slash_left},
    {"(1/-/2,3)",                           second_slash_left},
    {"[1/2/3]",                             second_slash_left},
    {"(1,2/3/4)",                           second_slash_right},
    {"(1,2//3)",                            second_slash_right},
    {"(1,2/-/3)",                           second_slash_right},
    {"(1,2/3 /4)",                          second_slash_right},
    // a number missing or malformed, or what follows it
    {"(,1,2)",                              bad_left_numerator},
    {"(/1/2,3)",                            bad_left_numerator},
    {"[1 ,2]",                              bad_left_numerator},
    {"(1;2)",                               bad_left_numerator},
    {"(1 2)",                               bad_left_numerator},
    {"((1,2]",                              bad_left_numerator},
    {"[[1,2]",                              bad_left_numerator},
    {"[,,]",                                bad_left_numerator},
    {"[+-1,2]",                             bad_left_numerator},
    {"[- 1,2]",                             bad_left_numerator},
    {"[-,2]",                               bad_left_numerator},
    {"[x/1/2,3]",                           bad_left_numerator},
    {"(1/,3)",                              bad_left_denominator},
    {"(1/ 2 ,3)",                           bad_left_denominator},
    {"[1/x,2,3]",                           bad_left_denominator},
    {"[1/-,2]",                             bad_left_denominator},
    {"[1/2-3,4]",                           bad_left_denominator},
    {"(1,x]",                               bad_right_numerator},
    {"(1,]",                                bad_right_numerator},
    {"(1,2 /3]",                            bad_right_numerator},
    {"[1,/3]",                              bad_right_numerator},
    {"[1,-]",                               bad_right_numerator},
    {"[1,+/2]",                             bad_right_numerator},
    {"(1,2/x]",                             bad_right_denominator},
    {"(1,2/]",                              bad_right_denominator},
    {"[1,2/ ]",                             bad_right_denominator},
    {"[1,2/+]",                             bad_right_denominator},
    {"[1,2/-x]",                            bad_right_denominator},
    {"[1,2.5)",                             decimal_point},
    {"(0.5,1]",                             decimal_point},
    {"(.5,1]",                              decimal_point},
    {"(-.5,1]",                             decimal_point},
    {"(1.5,2)",                             decimal_point},
    {"(1.5,2,3)",                           decimal_point},
    {"(1/2.5,3)",                           decimal_point},
    {"(1/.5,3)",                            decimal_point},
    {"(1,2/3.0]",                           decimal_point},
    {"(1,2/.3]",                            decimal_point},
    {"(1,2 .]",                             decimal_point},
    {"[1,2/3 .]",                           decimal_point},
    {"(1 .5,2)",                            bad_left_numerator},
    {".(1,2]",                              text_before_opening},
    {".5.1]",                               no_opening},
    {"[1,2e9]",                             text_before_closing},
    {"[1,1 000]",                           text_before_closing},
    {"[1,2>",                               text_before_closing},
    {"[1,2}",                               text_before_closing},
    {"[1,2x/3]",                            text_before_closing},
    {"[1,2/3x)",                            text_before_closing},
    {"[1,2/3 4]",                           text_before_closing},
    {"[1,2 -]",                             text_before_closing},
    {"[1,2-5]\n",                           text_before_closing},
    // in the notation but for the first character, which main turns away;
    // a line end there stands for a line end alone only where it is one
    {"(-7/2,3]",                            no_fault},
    {"{1,2]",                               no_fault},
    {"]1,2]",                               no_fault},
    {"\n1,2]",                              no_fault},
    {"\r\n1,2]",                            no_fault},
    {"\r1,2]",                              no_fault},
    {"\xff-1,2]",                           no_fault},
    {"\xfe" "1,2]",                         no_fault},
    {"\xef" "1,2]",                         no_fault},
    {"\xc2" "1,2]",                         no_fault},
    {"\x80" "1,2]\n",                       no_fault},
    {".1,2]",                               no_fault},
    // what follows the closing character is not looked at
    {"[1,2]xyz\n",                          no_fault},
    {"[1,2],3/4,5]",                        no_fault},
    {"(1,2)(",                              no_fault},
};
// clang-format on

// What a refused line must leave in the Interval: what was there.
constexpr Interval kUntouched = {11, 12, 13, 14, '?', '!'};

std::string shown(const Interval& interval) {
    return std::to_string(interval.a) + "/" + std::to_string(interval.b) + "," +
           std::to_string(interval.c) + "/" + std::to_string(interval.d) + " " + interval.open +
           interval.close;
}

// The line's bytes in quotes, as notation::escaped shows them.
std::string quoted(std::string_view line) {
    return notation::escaped(line.data(), static_cast<int>(line.size()));
}

// The reader's buffer, filled as main's read fills it.
using Buffer = std::array<char, notation::kBufferSize>;

Buffer buffered(std::string_view line) {
    Buffer buffer;
    notation::put_line(buffer.data(), std::string(line));
    return buffer;
}

Fault read(std::string_view line, Interval& interval) {
    Buffer buffer = buffered(line);
    return read_interval(buffer.data(), &interval);
}

std::int32_t count_of(const char* text) {
    Interval interval{};
    EXPECT_EQ(read(text, interval), no_fault) << text;
    return count_integers(&interval);
}

TEST(Reader, DecodesLinesInTheNotation) {
    for (const auto& [text, expected] : in_notation) {
        Interval interval{};
        ASSERT_EQ(read(text, interval), no_fault) << quoted(text);
        EXPECT_EQ(shown(interval), shown(expected)) << quoted(text);
    }
}

// Whatever the fault, it is the classifier's, and the Interval is as it was.
TEST(Reader, TurnsAwayLinesOutsideTheNotation) {
    for (const char* text : outside_notation) {
        Interval interval = kUntouched;
        const Fault fault = read(text, interval);
        EXPECT_NE(fault, no_fault) << quoted(text);
        EXPECT_EQ(fault, notation::fault_of(text)) << quoted(text);
        EXPECT_EQ(shown(interval), shown(kUntouched)) << quoted(text);
    }
}

TEST(Reader, ReportsTheFirstFault) {
    for (const auto& [text, expected] : classified) {
        Interval interval = kUntouched;
        EXPECT_EQ(read(text, interval), expected) << quoted(text);
        if (expected != no_fault) {
            EXPECT_EQ(shown(interval), shown(kUntouched)) << quoted(text);
        } else {
            EXPECT_EQ(interval.open, text[0]) << quoted(text);
        }
    }
}

// The longest lines the buffer holds, 199 characters: closed at the last,
// or not closed at all.
TEST(Reader, ReadsTheLongestLines) {
    const struct {
        std::string line;
        Fault expected;
    } cases[] = {
        {"[1,2" + std::string(194, ' ') + "]", no_fault},
        {"[1,2" + std::string(195, ' '), no_closing},
        {"(" + std::string(198, '7'), no_closing},
        {"[1," + std::string(195, '\t') + "x", bad_right_numerator},
        // a read that stops between the '\r' and the '\n' of a CR LF
        {"(" + std::string(197, '7') + "\r", no_closing},
        {"(" + std::string(196, '7') + "\r\r", no_closing},
        {"(1," + std::string(195, '\r') + "\r", no_closing},
        {std::string(199, '\r'), empty_line},
    };
    for (const auto& [line, expected] : cases) {
        ASSERT_EQ(line.size(), 199U);
        Interval interval = kUntouched;
        EXPECT_EQ(read(line, interval), expected) << quoted(line);
        EXPECT_EQ(notation::fault_of(line), expected) << quoted(line);
    }
}

// The fuzz target and the enumeration judge the reader by the classifier, so
// it must give every line of the tables the fault the tables give it.
TEST(Reader, TablesAgreeWithTheClassifier) {
    for (const auto& [text, expected] : in_notation) {
        EXPECT_EQ(notation::fault_of(text), no_fault) << quoted(text);
    }
    for (const char* text : outside_notation) {
        EXPECT_NE(notation::fault_of(text), no_fault) << quoted(text);
    }
    for (const auto& [text, expected] : classified) {
        EXPECT_EQ(notation::fault_of(std::string(text)), expected) << quoted(text);
    }
}

// The fuzz target judges the reader by the grammar's regular expression as
// well, so the expression must judge every line of the tables as the tables
// do, and agree with the classifier on which lines are in the notation.
TEST(Reader, TablesAgreeWithTheGrammar) {
    for (const auto& [text, expected] : in_notation) {
        EXPECT_TRUE(notation::recognised(text)) << quoted(text);
    }
    for (const char* text : outside_notation) {
        EXPECT_FALSE(notation::recognised(text)) << quoted(text);
    }
    for (const auto& [text, expected] : classified) {
        EXPECT_EQ(notation::recognised(std::string(text)), expected == no_fault) << quoted(text);
    }
}

TEST(Reader, OverwritesTheClosingCharacterOnly) {
    const std::string line = "(1/2,3]]\n";
    Buffer buffer = buffered(line);
    Buffer expected = buffered(line);
    expected[6] = '\0';
    Interval interval{};
    ASSERT_EQ(read_interval(buffer.data(), &interval), no_fault);
    EXPECT_EQ(buffer, expected);
}

TEST(Reader, NeverLooksPastTheTerminator) {
    // A closing bracket that lies beyond the terminator, in the bytes that
    // prepare_line filled, must not be found, nor a ',' that would make a
    // ')' in the left end one before the comma.
    const struct {
        std::string_view line;
        std::string_view beyond;
        Fault expected;
    } cases[] = {
        {"[1,2", "]", no_closing},
        {"[1)", ",2]", no_comma},
        {"[1,2]", "9", no_fault},
    };
    for (const auto& [line, beyond, expected] : cases) {
        Buffer buffer = buffered(line);
        std::copy(beyond.begin(), beyond.end(), buffer.begin() + line.size() + 1);
        Interval interval{};
        EXPECT_EQ(read_interval(buffer.data(), &interval), expected) << quoted(line);
    }
}
TEST(Count, TableOfIntervals) {
    struct Counted {
        const char* line;
        std::int32_t expected;
    };
    // clang-format off
    const Counted cases[] = {
        {"(-7/2,3]",     7},
        {"(3,3)",        0},
        {"[3,3]",        1},
        {"(3,3]",        0},
        {"[3,3)",        0},
        {"[5/2,5/2]",    0},
        {"(1/2,3/2)",    1},
        {"[-7/2,7/2]",   7},
        {"(-5/3,-1/3]",  1},
        {"(-1,1)",       1},
        {"[-1,1]",       3},
        {"(-1,1]",       2},
        {"[-1,1)",       2},
        {"[4/2,6/3]",    1},
        {"(4/2,6/3)",    0},
        {"(-4/2,-2/1)",  0},
        {"[-4/2,-2/1]",  1},
        {"(-6/3,-3/3)",  0},
        {"(-6/3,-3/3]",  1},
        {"[-1/3,-1/3]",  0},
        {"[0,0]",        1},
        {"(0,0]",        0},
        {"(-1/2,1/2)",   1},
        {"(-1/2,-1/3)",  0},
        {"(0,1/1000000000)", 0},
        {"[0,1/1000000000]", 1},
        {"(-1/1000000000,0)", 0},
        {"(-1/1000000000,1/1000000000)", 1},
        {"[-1000000000,1000000000]", 2000000001},
        {"(-1000000000,1000000000)", 1999999999},
        {"[-1000000000/999999999,1000000000/999999999]", 3},
        {"[-1000000000/1,1000000000/1000000000]", 1000000002},
        {"(-1000000000/1000000000,1000000000/1000000000)", 1},
        {"[999999999/1000000000,1000000000/999999999]", 1},
        {"(-999999999/1000000000,999999999/1000000000)", 1},
        {"[1000000000,1000000000]", 1},
        {"[-1000000000,-1000000000]", 1},
        {"(-1000000000/3,1000000000/7)", 333333333 + 142857142 + 1},
    };
    // clang-format on
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(count_of(line), expected) << line;
    }
}

}  // namespace
