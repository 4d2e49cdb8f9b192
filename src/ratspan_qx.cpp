// ratspan: reads an interval with rational ends, in bracket notation such as
// "(-7/2,3]", from the first line of ratspan.in and writes how many integers
// it holds to ratspan.out.
//
// Bad input ends the run through assert, which reports the failed condition,
// this file and the line on standard error and aborts, leaving ratspan.out
// empty. The assertions stay on in every build, release included. A count
// that cannot be written in full is reported and ends with a failing status.
//
// A refusal is a clean abnormal end and not a crash: the run leaves no core
// file behind and raises no crash report, and it never truncates ratspan.in
// by way of a ratspan.out that is the same file.
//
// Cost: a run is mostly process start; the guards add three system calls.
// Tested end to end on the release binary, one fresh folder a case; z3 proves
// the checks and main's order from the preprocessed text (proof/checks.py).
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "interval.h"
#include "same_file.hpp"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <sys/stat.h>
#else
#include <filesystem>
#include <system_error>
#endif

// The checks guard the count's arithmetic, so they may never be compiled out.
#undef NDEBUG
#include <cassert>

namespace {

// The bound on denominators and on the magnitude of numerators.
constexpr std::int32_t inf = 1000000000;

// The reader and the count are proven for these integer rules, which C and C++
// share for the operations they use: the compiler must have them too.
static_assert(std::is_same_v<std::int32_t, int> && sizeof(long long) == 8 && CHAR_BIT == 8,
              "int is 32 bits, long long 64 and char 8, as the proof reads them");
static_assert(-7 / 2 == -3 && 7 / -2 == -3, "division truncates toward zero");

// Each check is an assertion of its own, so that the report tells which one
// failed; they run in this order and the first failure ends the run.
// `bash proof/run` proves that they test exactly the four bounds, the order
// a/b <= c/d (by 64-bit products that never wrap) and the two brackets.
void check(const Interval& interval) {
    const auto [a, b, c, d, open, close] = interval;
    // clang-format off
    assert(1 <= b && b <= inf && 1 <= d && d <= inf && -inf <= a && a <= inf && -inf <= c && c <= inf);
    assert(static_cast<long long>(a)*d <= static_cast<long long>(c)*b);
    assert(( open == '(' || open == '[' ) && ( close == ')' || close == ']' ));
    // clang-format on
}

// Whether ratspan.out names the file that is open as ratspan.in, under another
// name (a hard or symbolic link). POSIX compares the open input itself with
// what the output's name leads to, which costs two system calls; elsewhere the
// standard library compares the two names. A missing ratspan.out, or an input
// that did not open, is not the same file.
bool output_is_the_input(bool input_open) {
#if defined(__unix__) || defined(__APPLE__)
    struct stat input;
    struct stat output;
    return input_open && fstat(fileno(stdin), &input) == 0 && stat("ratspan.out", &output) == 0 &&
           same_file(input, output);
#else
    std::error_code not_examined;
    return input_open && std::filesystem::equivalent("ratspan.in", "ratspan.out", not_examined);
#endif
}

// The system's reason why a file cannot be used, on standard error just
// before the assertion that refuses it, whose text is fixed. There is
// nothing more to do if standard error itself cannot be written.
void tell_why(bool usable, const char* what, int error) {
    if (!usable) {
        errno = error;
        std::perror(what);
    }
}

}  // namespace

int main() {
    // Filled before anything else, so that the reader tells the terminator
    // fgets writes, the buffer's last zero, from a NUL byte of the line. Here
    // GCC fills it sixteen bytes a store; further down main, a byte at a time.
    char line[200];
    prepare_line(line);

    // Refused input ends in abort, which must not dump core. Lowering a limit
    // is always permitted, so there is no failure to look at.
#if defined(__unix__) || defined(__APPLE__)
    const rlimit no_core_file{0, 0};
    setrlimit(RLIMIT_CORE, &no_core_file);
#endif
#if defined(_MSC_VER) || defined(_UCRT)
    _set_abort_behavior(0, _WRITE_ABORT_MSG | _CALL_REPORTFAULT);
#endif

    // Both files are bound before either is looked at, so that a run that
    // fails for want of its input still empties an old ratspan.out; but an
    // output that is the input, through a link, is refused before it is
    // emptied.
    const bool input_open = std::freopen("ratspan.in", "rt", stdin) != nullptr;
    const int input_error = errno;
    const bool output_is_input = output_is_the_input(input_open);
    assert(!output_is_input && "ratspan.out is not the same file as ratspan.in");
    const bool output_open = std::freopen("ratspan.out", "wt", stdout) != nullptr;
    const int output_error = errno;
    tell_why(input_open, "ratspan: cannot open ratspan.in", input_error);
    assert(input_open && "ratspan.in opens for reading");
    tell_why(output_open, "ratspan: cannot open ratspan.out", output_error);
    assert(output_open && "ratspan.out opens for writing");

    const bool line_read = std::fgets(line, sizeof line, stdin) != nullptr;
    const bool read_failed = !line_read && std::ferror(stdin) != 0;
    tell_why(!read_failed, "ratspan: cannot read ratspan.in", errno);
    assert(!read_failed && "ratspan.in can be read");
    assert(line_read && "ratspan.in is not empty");

    // Each fault of the line has an assertion of its own, so that the report
    // says what to mend; the reader names the first from the left.
    Interval interval{};
    const Fault fault = read_interval(line, &interval);
    // clang-format off
    assert(fault != empty_line && "the first line of ratspan.in is not empty");
    assert(fault != utf16_text && "ratspan.in is not UTF-16: save it as plain text (in PowerShell, write it with Set-Content, not >)");
    assert(fault != utf8_mark && "ratspan.in starts with no UTF-8 byte-order mark: save it as plain text, or as UTF-8 without a mark");
    assert(fault != nul_byte && "no NUL byte comes before the closing ')' or ']': a file saved as UTF-16 without a byte-order mark, or one that is not text, holds them; save it as plain text");
    assert(fault != non_ascii && "the line is plain ASCII: a typographic minus, a no-break space, a full-width digit, comma or bracket, copied from a typeset statement, is not; type the plain ASCII character");
    assert(fault != text_before_opening && "nothing, not even a blank, comes before the opening '(' or '['");
    assert(fault != no_opening && "the line starts with an opening '(' or '['");
    assert(fault != no_closing && "a ')' or ']' closes the line within its first 199 characters");
    assert(fault != closing_before_comma && "the ')' or ']' closes the line after its right end, not before the ','");
    assert(fault != no_comma && "a ',' stands between the two ends");
    assert(fault != second_comma && "one ',' stands between the two ends, not two");
    assert(fault != second_slash_left && "the left end has at most one '/'");
    assert(fault != second_slash_right && "the right end has at most one '/'");
    assert(fault != decimal_point && "numbers are integers or fractions, with no decimal point: write 5/2 for 2.5");
    assert(fault != bad_left_numerator && "the left end starts with a number (white space, a sign, digits), followed directly by '/' or ','");
    assert(fault != bad_left_denominator && "the left end's '/' is followed by a number, followed directly by ','");
    assert(fault != bad_right_numerator && "the right end starts with a number (white space, a sign, digits), followed directly by '/' if it has one");
    assert(fault != bad_right_denominator && "the right end's '/' is followed by a number");
    assert(fault != text_before_closing && "only white space comes between the last number and ')' or ']'");
    // clang-format on

    check(interval);

    const std::int32_t count = count_integers(&interval);

    static_assert(std::is_same_v<std::int32_t, int>, "the count is printed with %d");
    // A full disk shows only when the buffer goes out, which fclose does, and
    // some file systems report errors only on close.
    const bool written =
        std::printf("%d\n", count) > 0 && std::ferror(stdout) == 0 && std::fclose(stdout) == 0;
    if (!written) {
        std::perror("ratspan: cannot write the count to ratspan.out");
        return EXIT_FAILURE;
    }
    return 0;
}
