// Random cases, from a fixed seed so that a failure repeats.
//
// The count is compared with the reference count by division and, for short
// intervals, with enumeration of the candidates by exact 64-bit comparisons of
// x*b against a and x*d against c. Every generated interval must also pass the
// reference's own test of what is countable, which the fuzz target relies on.
//
// The reader is given lines written from random values with every liberty the
// notation allows (runs of 0 to 10 white-space characters of every kind before
// each number and before the closing character, signs, leading zeros, a
// fraction with denominator 1, a tail of any bytes, any opening character,
// numbers beyond the 32-bit range), at every length up to the 199 characters
// the tool's buffer holds, and must give the values back, leaving the line
// changed at the closing character only.
//
// Cost: about 0.6 s natively, half of it for the count's 2 million cases and
// half for the reader's 200,000 lines; about 4.5 s under qemu-s390x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "interval.h"
#include "notation.hpp"
#include "reference.hpp"

namespace {

using i64 = std::int64_t;
using reference::inf;

bool holds(const Interval& iv, i64 x) {
    const i64 left = x * iv.b;
    const i64 right = x * iv.d;
    return (iv.open == '(' ? left > iv.a : left >= iv.a) &&
           (iv.close == ')' ? right < iv.c : right <= iv.c);
}

// Every integer in the interval lies between the truncated quotients, give or
// take one.
i64 by_enumeration(const Interval& iv) {
    i64 count = 0;
    for (i64 x = i64{iv.a} / iv.b - 1; x <= i64{iv.c} / iv.d + 1; ++x) {
        count += holds(iv, x) ? 1 : 0;
    }
    return count;
}

std::string shown(const Interval& iv) {
    return std::string(1, iv.open) + std::to_string(iv.a) + "/" + std::to_string(iv.b) + "," +
           std::to_string(iv.c) + "/" + std::to_string(iv.d) + iv.close;
}

class Random {
   public:
    i64 in(i64 lo, i64 hi) { return std::uniform_int_distribution<i64>(lo, hi)(engine_); }
    bool coin() { return in(0, 1) == 1; }

    i64 denominator() {
        switch (in(0, 4)) {
            case 0: return 1;
            case 1: return inf - in(0, 2);
            case 2: return in(1, 20);
            case 3: return in(1, 1000);
            default: return in(1, inf);
        }
    }

    // Integers, near-integers and the extremes are where a count goes wrong,
    // so they are drawn far more often than chance would draw them.
    i64 numerator(i64 den) {
        const i64 multiple = in(-inf / den, inf / den) * den;
        switch (in(0, 5)) {
            case 0: return coin() ? inf - in(0, 2) : -inf + in(0, 2);
            case 1: return in(-50, 50);
            case 2: return multiple;
            case 3: return std::clamp(multiple + in(-1, 1), -inf, inf);
            default: return in(-inf, inf);
        }
    }

    // An interval within the bounds, in order, with random brackets; when
    // short, its right end lies within a few units of its left.
    Interval interval(bool short_one) {
        const i64 b = denominator();
        const i64 a = numerator(b);
        const i64 d = denominator();
        const i64 c =
            short_one ? std::clamp(reference::floor_div(a * d, b) + in(-3 * d, 3 * d), -inf, inf)
                      : numerator(d);
        Interval iv{};
        if (a * d <= c * b) {
            iv = {int32(a), int32(b), int32(c), int32(d), '[', ']'};
        } else {
            iv = {int32(c), int32(d), int32(a), int32(b), '[', ']'};
        }
        iv.open = coin() ? '(' : '[';
        iv.close = coin() ? ')' : ']';
        return iv;
    }

   private:
    static std::int32_t int32(i64 value) { return static_cast<std::int32_t>(value); }
    std::mt19937_64 engine_{20261222};  // NOLINT(cert-msc32-c,cert-msc51-cpp)
};

TEST(Stress, CountAgreesWithDivisionAndEnumeration) {
    Random random;
    for (int i = 0; i < 2000000; ++i) {
        const Interval iv = random.interval(i % 2 == 0);
        ASSERT_TRUE(reference::countable(iv)) << shown(iv);
        const i64 expected = reference::count(iv);
        ASSERT_EQ(count_integers(&iv), expected) << shown(iv);
        if (i64{iv.c} / iv.d - i64{iv.a} / iv.b <= 1000) {
            ASSERT_EQ(by_enumeration(iv), expected) << shown(iv);
        }
    }
}

// The fuzz target counts only what the reference finds countable, so a fault
// here would hide faults there.
TEST(Reference, JudgesWhatIsCountable) {
    struct Judged {
        Interval interval;
        bool countable;
    };
    // clang-format off
    const Judged cases[] = {
        {{-7, 2, 3, 1, '(', ']'},                        true},
        {{5, 2, 5, 2, '[', ']'},                         true},
        {{-1000000000, 1, 1000000000, 1000000000, '[', ']'}, true},
        {{999999999, 1000000000, 1000000000, 999999999, '(', ')'}, true},
        {{-1, 3, -1, 3, '(', ')'},                       true},
        {{-2, 6, -1, 3, '[', ']'},                       true},
        {{1, 3, 333333333, 1000000000, '[', ']'},        false},
        {{-1, 3, -333333334, 1000000000, '[', ']'},      false},
        {{2, 1, 1, 1, '[', ']'},                         false},
        {{1, 0, 2, 1, '[', ']'},                         false},
        {{1, 1, 2, -1, '[', ']'},                        false},
        {{1, 1, 2, 1000000001, '[', ']'},                false},
        {{-1000000001, 1, 0, 1, '[', ']'},               false},
        {{0, 1, 1000000001, 1, '[', ']'},                false},
        {{1, 1, 2, 1, '{', ']'},                         false},
        {{1, 1, 2, 1, '[', '}'},                         false},
    };
    // clang-format on
    for (const auto& [interval, countable] : cases) {
        EXPECT_EQ(reference::countable(interval), countable) << shown(interval);
    }
}

// Every character that "%d" skips as white space.
const char spaces[] = " \t\n\v\f\r";

// A run of 0 to 10 characters of the white space "%d" skips: the notation
// allows one before each number and before the closing character.
std::string blanks(Random& random) {
    std::string run(static_cast<std::size_t>(random.in(0, 10)), ' ');
    for (char& ch : run) {
        ch = spaces[random.in(0, 5)];
    }
    return run;
}

// One number as a person might write it: white space, a plus sign or none,
// leading zeros, digits; sometimes far beyond the 32-bit range, in which case
// the reader must saturate. The zeros come last, once the line's length is
// chosen.
struct Number {
    std::string front;  // the white space and the sign
    std::string digits;
    std::size_t zeros = 0;
};

Number written(Random& random, std::int32_t& expected) {
    i64 value = 0;
    switch (random.in(0, 3)) {
        case 0: value = random.in(-inf, inf); break;
        case 1: value = random.in(INT32_MIN, INT32_MAX); break;
        case 2: value = random.in(-50, 50); break;
        default:
            value = random.coin() ? random.in(INT32_MAX + i64{1}, INT64_MAX / 2)
                                  : random.in(INT64_MIN / 2, INT32_MIN - i64{1});
    }
    expected = static_cast<std::int32_t>(std::clamp<i64>(value, INT32_MIN, INT32_MAX));
    Number number;
    number.front = blanks(random) + (value < 0 ? "-" : random.coin() ? "+" : "");
    number.digits = std::to_string(value < 0 ? -value : value);
    return number;
}

// What follows the closing character, which the reader must ignore: any bytes,
// NUL among them, the notation's own characters often.
std::string tail(Random& random, std::size_t size) {
    static const char often[] = "#)],/ \n";
    std::string text(size, ' ');
    for (char& ch : text) {
        const i64 drawn = random.in(0, 255 + 7);
        ch = drawn <= 255 ? static_cast<char>(drawn) : often[drawn - 256];
    }
    return text;
}

TEST(Stress, ReaderGivesBackWhatWasWritten) {
    constexpr i64 longest = 199;  // with its terminator, what the tool's buffer holds
    Random random;
    for (int i = 0; i < 200000; ++i) {
        Interval expected{};
        expected.open = static_cast<char>(random.in(1, 255));
        expected.close = random.coin() ? ')' : ']';
        const bool left_fraction = random.coin();
        const bool right_fraction = random.coin();
        expected.b = 1;
        expected.d = 1;
        Number a = written(random, expected.a);
        Number b = left_fraction ? written(random, expected.b) : Number{};
        Number c = written(random, expected.c);
        Number d = right_fraction ? written(random, expected.d) : Number{};
        const std::string before_closing = blanks(random);

        // The line's length is drawn evenly from its shortest form's up to the
        // longest, and what lies between goes, in random shares, to the tail
        // and to the leading zeros of some of the numbers.
        Number* const numbers[] = {&a, &b, &c, &d};
        const bool present[] = {true, left_fraction, true, right_fraction};
        const i64 separators = 1 + (left_fraction ? 1 : 0) + (right_fraction ? 1 : 0);
        i64 shortest = 1 + separators + static_cast<i64>(before_closing.size()) + 1;
        std::vector<Number*> padded;
        for (int k = 0; k < 4; ++k) {
            if (present[k]) {
                shortest += static_cast<i64>(numbers[k]->front.size() + numbers[k]->digits.size());
                if (random.coin()) {
                    padded.push_back(numbers[k]);
                }
            }
        }
        const i64 spare = random.in(0, longest - shortest);
        std::vector<i64> cuts;
        for (std::size_t k = 0; k < padded.size(); ++k) {
            cuts.push_back(random.in(0, spare));
        }
        std::sort(cuts.begin(), cuts.end());
        i64 given = 0;
        for (std::size_t k = 0; k < padded.size(); ++k) {
            padded[k]->zeros = static_cast<std::size_t>(cuts[k] - given);
            given = cuts[k];
        }

        const auto text = [](const Number& number) {
            return number.front + std::string(number.zeros, '0') + number.digits;
        };
        std::string line(1, expected.open);
        line += text(a) + (left_fraction ? "/" + text(b) : "") + ",";
        line += text(c) + (right_fraction ? "/" + text(d) : "") + before_closing;
        const std::size_t closing = line.size();
        line += expected.close;
        line += tail(random, static_cast<std::size_t>(spare - given));
        ASSERT_LE(line.size(), static_cast<std::size_t>(longest));

        // The 200 bytes of main's buffer, as its read leaves them, so that a
        // read past them is one out of bounds under the sanitizers.
        const std::unique_ptr<char[]> buffer(new char[notation::kBufferSize]);
        notation::put_line(buffer.get(), line);
        Interval interval{};
        ASSERT_EQ(read_interval(buffer.get(), &interval), no_fault) << line;
        EXPECT_EQ(shown(interval), shown(expected)) << line;
        std::string left = line;
        left[closing] = '\0';
        EXPECT_EQ(std::string(buffer.get(), line.size()), left) << line;
    }
}

}  // namespace
