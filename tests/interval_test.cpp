// Tables of cases for the reader and the count: one case a line, the line as
// it comes from the input beside what it must decode to or count.
#include "interval.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "notation.hpp"

namespace {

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
// clang-format on

std::string shown(const Interval& interval) {
    return std::to_string(interval.a) + "/" + std::to_string(interval.b) + "," +
           std::to_string(interval.c) + "/" + std::to_string(interval.d) + " " + interval.open +
           interval.close;
}

std::int32_t count_of(const char* text) {
    std::string line = text;
    Interval interval{};
    EXPECT_TRUE(read_interval(line.data(), &interval)) << text;
    return count_integers(&interval);
}

TEST(Reader, DecodesLinesInTheNotation) {
    for (const auto& [text, expected] : in_notation) {
        std::string line = text;
        Interval interval{};
        ASSERT_TRUE(read_interval(line.data(), &interval)) << text;
        EXPECT_EQ(shown(interval), shown(expected)) << text;
    }
}

TEST(Reader, TurnsAwayLinesOutsideTheNotation) {
    for (const char* text : outside_notation) {
        std::string line = text;
        Interval interval{};
        EXPECT_FALSE(read_interval(line.data(), &interval)) << '"' << text << '"';
    }
}

// The fuzz target judges the reader by the grammar's regular expression, so
// the expression must judge every line of the tables as the tables do.
TEST(Reader, TablesAgreeWithTheGrammar) {
    for (const auto& [text, expected] : in_notation) {
        EXPECT_TRUE(notation::recognised(text)) << '"' << text << '"';
    }
    for (const char* text : outside_notation) {
        EXPECT_FALSE(notation::recognised(text)) << '"' << text << '"';
    }
}

TEST(Reader, OverwritesTheClosingCharacterOnly) {
    char line[] = "(1/2,3]]\n";
    Interval interval{};
    ASSERT_TRUE(read_interval(line, &interval));
    EXPECT_EQ(0, std::memcmp(line, "(1/2,3\0]\n", sizeof line));
}

TEST(Reader, NeverScansPastTheTerminator) {
    // A closing bracket that lies beyond the terminator must not be found.
    char line[] = {'[', '1', ',', '2', '\0', ']', '\0'};
    Interval interval{};
    EXPECT_FALSE(read_interval(line, &interval));
    char second[] = {'[', '1', ',', '2', ']', '\0', '9'};
    ASSERT_TRUE(read_interval(second, &interval));
    EXPECT_EQ(interval.c, 2);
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
