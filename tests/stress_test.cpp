// Random cases, from a fixed seed so that a failure repeats.
//
// The count is compared with the reference count by division and, for short
// intervals, with enumeration of the candidates by exact 64-bit comparisons of
// x*b against a and x*d against c. Every generated interval must also pass the
// reference's own test of what is countable, which the fuzz target relies on.
//
// The reader is given lines written from random values with every liberty the
// notation allows (white space, signs, leading zeros, a fraction with
// denominator 1, white space before the closing character, an ignored tail,
// any opening character, numbers beyond the 32-bit range), and must give the
// values back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "interval.hpp"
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

// Writes one number the way a person might: any white space "%d" skips, a
// plus sign or none, leading zeros; sometimes far beyond the 32-bit range, in
// which case the reader must saturate.
std::string written(Random& random, std::int32_t& expected) {
    std::string text;
    for (i64 n = random.in(0, 2); n > 0; --n) {
        text += spaces[random.in(0, 5)];
    }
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
    text += value < 0 ? "-" : random.coin() ? "+" : "";
    const i64 zeros = random.coin() ? random.in(0, 30) : 0;
    text += std::string(static_cast<std::size_t>(zeros), '0');
    text += std::to_string(value < 0 ? -value : value);
    return text;
}

std::string end(Random& random, std::int32_t& numerator, std::int32_t& denominator) {
    std::string text = written(random, numerator);
    denominator = 1;
    if (random.coin()) {
        text += "/" + written(random, denominator);
    }
    return text;
}

TEST(Stress, ReaderGivesBackWhatWasWritten) {
    Random random;
    for (int i = 0; i < 200000; ++i) {
        Interval expected{};
        expected.open = static_cast<char>(random.in(1, 255));
        expected.close = random.coin() ? ')' : ']';
        std::string line(1, expected.open);
        line += end(random, expected.a, expected.b) + ",";
        line += end(random, expected.c, expected.d);
        for (i64 n = random.in(0, 3); n > 0; --n) {
            line += spaces[random.in(0, 5)];
        }
        line += expected.close;
        line += random.coin() ? "\n" : ")]/,,//x\n";
        const std::string original = line;

        Interval interval{};
        ASSERT_TRUE(read_interval(line.data(), &interval)) << original;
        EXPECT_EQ(shown(interval), shown(expected)) << original;
    }
}

}  // namespace
