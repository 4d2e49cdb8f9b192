// Ties the C record that the proof reads to the C++ one the code uses, and
// states the integer rules the proof assumes of the C++ compiler. proof/run
// compiles it with the host g++ against the record that proof/extract.py
// wrote from src/interval.hpp; a mismatch fails the run.
//
// The proof is done in C, with Frama-C's gcc_x86_64 machine model: int is 32
// bits, long long 64, char 8, and division truncates toward zero. C and C++
// share these rules for the operations the count and the checks use.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "interval.hpp"

namespace extracted {
using std::int32_t;
using proof_char = char;  // the C spells char so, to prove it signed and unsigned
#include "record.h"
}  // namespace extracted

using Record = extracted::Interval;

static_assert(std::is_same_v<std::int32_t, int>, "int32_t is int, as in the machine model");
static_assert(sizeof(int) == 4 && sizeof(long long) == 8 && CHAR_BIT == 8,
              "int is 32 bits and long long 64, as in the machine model");
static_assert(-7 / 2 == -3 && 7 / -2 == -3, "division truncates toward zero");

static_assert(std::is_standard_layout_v<Interval> && std::is_standard_layout_v<Record>);
static_assert(sizeof(Record) == sizeof(Interval), "the records have the same size");

// Same members, in the same order, of the same types: the structured bindings
// in the code bind by position, and the extraction binds the same positions.
#define SAME_MEMBER(member)                                                                  \
    static_assert(offsetof(Record, member) == offsetof(Interval, member), #member " moved"); \
    static_assert(std::is_same_v<decltype(Record::member), decltype(Interval::member)>,      \
                  #member " changed type")
SAME_MEMBER(a);
SAME_MEMBER(b);
SAME_MEMBER(c);
SAME_MEMBER(d);
SAME_MEMBER(open);
SAME_MEMBER(close);
// A seventh member would fail the extraction, as the code's structured
// bindings name six.
