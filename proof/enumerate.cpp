// The reader checked on every short line. Each line up to a given length over
// four small alphabets goes through the real read_interval, as main's read
// leaves it (a 200-byte buffer prepared by prepare_line, the line's bytes,
// NULs included, then the terminator), and the fault it reports, the
// Interval and the bytes left in the buffer are compared with
// tests/notation.hpp's judges, the regular expression of the grammar and the
// classifier of faults, and with a reading of the values written here from
// the grammar alone. Refused lines must leave the Interval as it was; the
// buffer may change only at the closing character, to the terminator;
// nothing past the buffer may be read.
//
// The first alphabet holds every class of the notation: both openings, both
// closings, the digits 0 and 9 (both bounds of a digit test), a blank, both
// signs, ',', '/' (just below '0') and ':' (just above '9', and outside the
// notation). The second holds the other white space a number or the closing
// character may follow, so that each character of a white-space test is met.
// The third, up to 7 characters, holds the bytes of the marks after the first
// (BB, BF, FE, FF) beside '(', '[', 0, ',', ']' and NUL, so that each mark is
// met, in front of short lines of the notation too, and so are its near
// misses, a NUL among them. The fourth puts a NUL in every state of the
// grammar: beside '(', ')', the digit 0, '-', '/', ',' and a blank, it meets
// a NUL before, in and after each number, after its sign and after the
// closing character, and ahead of the ',' that a ')' in the left end looks
// for. The fifth, after '(' first, puts '.' and the byte 0x80, each a fault
// of its own where the line stops, and a line end in every state: beside
// ')', 0, '-', '/', ',' and a blank, its 8 characters reach the white space
// after the right end's denominator, "(0,0/0 ", and one more. At the first
// position each also has '\n', '\r', EF, FF and FE, the bytes an empty line
// or a mark starts with; '\n' may also be the last character, the one place
// the read leaves it, and but for the second, whose '\r' stands anywhere, a
// '\r' may stand just before a last '\n', so that each ends with a CR LF
// line end too. Numbers stay short, so saturation is not reached here.
//
// No line of 8 characters gives both ends a fraction, so lines past
// MAX_LENGTH, up to SHAPES_LENGTH, come from a sixth alphabet: '(' or '['
// first, then the digit 9, '-', '/', ',', a blank, ')', ']' and ':', with
// '\n' also last and a '\r' before it. Up to 10 characters they reach every
// shape's accepted lines, "(9/9,9/9)", "[9/9,-9/9)", "(9/9,99/9]" and their
// neighbours, and accepted lines with 4 and 5 blanks in a run, and a CR LF
// line end after the white space that follows the right end's denominator;
// one digit is enough for the four values to differ, by sign and by number of
// digits.
//
//   enumerate MAX_LENGTH [SHAPES_LENGTH]
//       SHAPES_LENGTH left out is 10 for a MAX_LENGTH of 8 or 9 (the run that
//       judges the reader, so that it reaches shape 3), else MAX_LENGTH (no
//       line from the sixth alphabet). Exit 0: all agree; 1: a disagreement,
//       printed; 2: usage error; 3: no guarded buffer, no signal handler or
//       no report written. The summary counts the lines checked, the lines
//       accepted, by shape, and the others, by fault.
//
// Cost: one reader call a line, which walks the 200 bytes of its buffer;
// 846,709,929 lines up to length 8, about 12 times more with each further
// character, and 344,457,216 of lengths 9 and 10 from the sixth alphabet,
// about 8 times more with each. The harness allocates nothing a line: the
// line is built in place, one character at a time as walk goes, in the
// reader's buffer and in an image of what the buffer and the 200 bytes in
// front of it must hold, so that one comparison checks both after a call and
// leaves the buffer ready for the next line, and the classifier judges it
// from a pointer and a length. The regular expression runs where it ran
// before and nowhere else: once on each prefix up to its first closing
// character, and on the whole line up to kDirectUpTo characters. On 2 cores
// (taskset -c 2,3, the machine busy with other proofs on other cores)
// `enumerate 8` took 118 s and `enumerate 6 10` 37 s with the harness
// before (the slower layout below too), and 112 s and 32.5 s with this one,
// where the reader's hot loop lands across a 64-byte boundary, or 82 s and
// 23.4 s where it does not.
// About four fifths of what is left is the reader, most of it its backward
// search for the terminator over the buffer's tail; which of the two the
// link gives is decided by the size of the code linked in front of the
// reader, and the build by hand here gives the slower.
//
// Tested, on the reader as it was before it reported the first fault from the
// left, on its sources and on copies of them with injected faults, each
// caught at the length given: the scan from the third character
// (2), the tail test replaced by true (6), the upper or the lower bound of the
// digit test off by one (4, 5), each white-space character but '\n' dropped
// from its test (5), the scan's test for a second ',' dropped (4), a wrong
// sign or digit value (6, 5), a write in front of the line or into its tail
// (1, 3), the Interval written before a refusal (2), an endless loop (3,
// after 30 s); of the faults, the test for an empty line dropped, or for a
// '\r' or "\r\n" alone (1, 1, 2), either UTF-16 mark dropped or taken by its first byte
// (2, 1), the UTF-8 mark dropped or taken by two bytes (3, 2), '[' second not
// refused (2), the left and right slash faults swapped (4), no ',' reported
// as a second one (2), a scan fault reported for a line with no closing
// character (3), a number's fault for the wrong one (5), the last number's
// fault for the tail's (8, and at 8 by the sixth alphabet); the white space
// before a number cut after 3 characters (8, so too).
// By the sixth alphabet, and so by `enumerate 8` or `enumerate 6 10` but by
// no line of the others up to 8: the fourth slot taken from slot 2 (10,
// "(9/9,99/9)"), the white space before the closing character cut after 3
// characters (9) or after 4 (10), and before a number after 4 (9).
// Not caught, and equivalent on such lines: '\n' dropped from the white space,
// since only a line's last character is ever '\n'.
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "interval.h"
#include "notation.hpp"

namespace {

using i64 = std::int64_t;

// The reader's buffer holds 200 bytes: at most 199 characters and the
// terminator.
constexpr int kLongest = 199;
constexpr std::size_t kWindow = 200;

struct Alphabet {
    const char* shown;        // for the summary
    std::string firsts;       // at the first position
    std::string symbols;      // at any other position
    std::string last;         // at the last position
    int longest = 0;          // the longest line over it; 0: MAX_LENGTH
    std::string line_ends;    // also just before the last, which is then '\n'
    std::string before_last;  // the symbols and line_ends
};

// The bytes a line opens with when it is an empty line, UTF-16 or marked as
// UTF-8: each alphabet has them first as well.
const char kMarkFirsts[] = "\n\r\xef\xff\xfe";

// Every line up to MAX_LENGTH, over each of these; over the third only up to
// 7, as a mark decides a line by its first three characters.
const std::vector<Alphabet>& alphabets() {
    static const std::vector<Alphabet> all = [] {
        std::vector<Alphabet> list = {
            {"( [ ) ] 0 9 space + - , / :", "", "([)]09 +-,/:", "", 0, "\r"},
            {"( ] 0 , \\t \\v \\f \\r", "", "(]0,\t\v\f\r", "", 0, ""},
            {"( [ 0 , ] \\xbb \\xbf \\xfe \\xff \\0, up to 7", "",
             std::string("([0,]\xbb\xbf\xfe\xff") + '\0', "", 7, "\r"},
            {"( ) 0 - / , space \\0", "", std::string("()0-/, ") + '\0', "", 0, "\r"},
            {"( first, then ) 0 - / , space . \\x80", "(", ")0-/, .\x80", "", 0, "\r"},
        };
        for (Alphabet& alphabet : list) {
            alphabet.firsts += alphabet.symbols;
            for (const char ch : std::string(kMarkFirsts)) {
                if (alphabet.firsts.find(ch) == std::string::npos) {
                    alphabet.firsts += ch;
                }
            }
            alphabet.last = alphabet.symbols + '\n';
            alphabet.before_last = alphabet.symbols + alphabet.line_ends;
        }
        return list;
    }();
    return all;
}

// The longer lines, which no line up to 8 characters reaches: those that give
// both ends a fraction, "(9/9,9/9)" at the least, and their neighbours. One
// digit is enough for the values to differ, by sign and by number of digits.
const std::vector<Alphabet>& shapes_alphabets() {
    static const std::vector<Alphabet> all = [] {
        std::vector<Alphabet> list = {
            {"( [ first, then 9 - / , space ) ] :, \\n last and \\r \\n at the end", "([",
             "9-/, )]:", "9-/, )]:\n", 0, "\r"},
        };
        for (Alphabet& alphabet : list) {
            alphabet.before_last = alphabet.symbols + alphabet.line_ends;
        }
        return list;
    }();
    return all;
}

// Every line up to this length, and every line one longer that opens with
// kOpening, is also judged whole by notation::recognised and the reading
// here: that tests on real lines the fact the shortcut below rests on, that
// the prefix up to the first closing character decides whether a line is in
// the notation, and what follows it nothing.
constexpr int kDirectUpTo = 5;

// The opening prefixes are judged with: one that opens no mark.
constexpr char kOpening = '(';

bool is_closing(char ch) { return ch == ')' || ch == ']'; }

// The characters that stand at `position` of a line of `length` over the
// alphabet, after `before` at the position in front: a line end's '\r' only
// just before the last character, which is then its '\n'.
const std::string& symbols_at(const Alphabet& alphabet, int length, int position, char before) {
    if (position == length - 1) {
        // The last character of a line that has a line end; made at the
        // first call, as a string of static storage may throw when made.
        static const std::string line_feed = "\n";
        const bool line_end =
            position >= 2 && before != '\0' && alphabet.line_ends.find(before) != std::string::npos;
        return line_end ? line_feed : alphabet.last;
    }
    return position == length - 2 ? alphabet.before_last : alphabet.symbols;
}

// White space and digits as the "C" locale has them, written as sets rather
// than as the reader's comparisons.
bool is_white(char ch) { return ch != '\0' && std::strchr(" \t\n\v\f\r", ch) != nullptr; }

int digit_value(char ch) {
    static const char digits[] = "0123456789";
    const char* found = ch == '\0' ? nullptr : std::strchr(digits, ch);
    return found == nullptr ? -1 : static_cast<int>(found - digits);
}

// The values a line of the notation writes, read by recursive descent over
// the grammar: the opening character (any byte but NUL), an end, ',', an end, white space, and
// ')' or ']'; an end is a number, optionally '/' and a number; a number is
// white space, an optional sign and one or more digits.
struct Reading {
    bool accepted = false;
    i64 a = 0, b = 0, c = 0, d = 0;
    int shape = 0;     // bit 0: the left end is a fraction; bit 1: the right end
    int close_at = 0;  // where the closing character is
};

class Grammar {
   public:
    Grammar(const char* text, int size) : text_(text), size_(size) {}

    Reading line() {
        Reading reading;
        if (size_ == 0 || text_[0] == '\0') {
            return reading;
        }
        at_ = 1;
        bool left_fraction = false;
        bool right_fraction = false;
        if (!end(reading.a, reading.b, left_fraction) || !take(',') ||
            !end(reading.c, reading.d, right_fraction)) {
            return reading;
        }
        reading.shape = (left_fraction ? 1 : 0) + (right_fraction ? 2 : 0);
        blanks();
        if (at_ < size_ && is_closing(text_[at_])) {
            reading.accepted = true;
            reading.close_at = at_;
        }
        return reading;
    }

   private:
    bool take(char ch) {
        if (at_ < size_ && text_[at_] == ch) {
            ++at_;
            return true;
        }
        return false;
    }

    void blanks() {
        while (at_ < size_ && is_white(text_[at_])) {
            ++at_;
        }
    }

    // The value is exact in 64 bits up to a cap far beyond the 32-bit range,
    // then clamped to it.
    bool number(i64& value) {
        blanks();
        i64 sign = 1;
        if (take('-')) {
            sign = -1;
        } else {
            take('+');
        }
        const int first = at_;
        i64 magnitude = 0;
        for (; at_ < size_ && digit_value(text_[at_]) >= 0; ++at_) {
            magnitude = std::min<i64>(magnitude * 10 + digit_value(text_[at_]), i64{1} << 40);
        }
        value = std::clamp<i64>(sign * magnitude, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
        return at_ > first;
    }

    bool end(i64& numerator, i64& denominator, bool& fraction) {
        if (!number(numerator)) {
            return false;
        }
        denominator = 1;
        fraction = take('/');
        return !fraction || number(denominator);
    }

    const char* text_;
    int size_;
    int at_ = 0;
};

// What every line that extends a prefix must give. The verdict of the regular
// expression, "[^\0]" end "," end space* "[)\]]" "[\s\S]*", is fixed by the
// prefix that ends with the first ')' or ']' after the first character: no
// part before "[)\]]" matches either of them, so that one must be the first,
// and "[\s\S]*" takes any rest. A line with none is refused, and the first
// character matches "[^\0]" whatever it is but NUL. The reading here stops at
// the closing character as well. So each such prefix is read once, with
// kOpening in front, and the reader still runs on every line that extends
// it, with every first character. The fault is not decided by a prefix: a
// ')' in the left end looks for a ',' anywhere after it, and a line that
// does not open with '(' or '[' for either anywhere in it; so the classifier
// judges each whole line.
struct Decision {
    bool decided = false;  // false: no closing character yet
    bool accepted = false;
    int close_at = 0;
    Reading reading;
};

// The values of Fault, no_fault among them.
constexpr int kFaults = text_before_closing + 1;

constexpr Interval kSentinel = {0x5eed0001, 0x5eed0002, 0x5eed0003, 0x5eed0004, '\x7f', '\x7f'};

struct alignas(64) Worker {
    char* guard = nullptr;   // an unreadable page right after the buffer
    char* buffer = nullptr;  // the reader's 200 bytes, guard - kWindow
    // What the 200 bytes in front of the buffer and the buffer must hold
    // after each call: ')' in front, then the line as put into the buffer,
    // its terminator and prepare_line's bytes after it. The line is built in
    // place here, so that one comparison checks both after a call.
    char image[2 * kWindow] = {};
    char* const line = image + kWindow;
    int length = 0;  // of the lines of the current pass
    const Alphabet* alphabet = nullptr;
    i64 checked = 0;
    i64 accepted[4] = {};       // by shape
    i64 refused[kFaults] = {};  // by fault
    std::string failure;        // the first disagreement of the current chunk
    std::atomic<std::uint64_t> progress{0};
    std::atomic<bool> busy{false};
    Fault expected = no_fault;  // the fault the reader owes on the line in hand
};

long page_size = 4096;

thread_local Worker* current = nullptr;

std::string shown(const Interval& iv) {
    return "a=" + std::to_string(iv.a) + " b=" + std::to_string(iv.b) +
           " c=" + std::to_string(iv.c) + " d=" + std::to_string(iv.d) +
           " open=" + notation::escaped(&iv.open, 1) + " close=" + notation::escaped(&iv.close, 1);
}

std::string shown(const Reading& r, char open, char close) {
    return "a=" + std::to_string(r.a) + " b=" + std::to_string(r.b) + " c=" + std::to_string(r.c) +
           " d=" + std::to_string(r.d) + " open=" + notation::escaped(&open, 1) +
           " close=" + notation::escaped(&close, 1);
}

bool same(const Interval& x, const Interval& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.open == y.open &&
           x.close == y.close;
}

bool fail(Worker& w, const std::string& what) {
    w.failure = "on " + notation::escaped(w.line, w.length) + " (length " +
                std::to_string(w.length) + "): " + what;
    return false;
}

std::string said(bool accepted) { return accepted ? "accepted" : "refused"; }

std::string said(Fault fault) { return notation::name_of(fault); }

// Judges the prefix line[0 .. size), which ends with its first closing
// character after the first; the three judges must agree on whether it is in
// the notation.
bool decide(Worker& w, int size, Decision& decision) {
    w.line[0] = kOpening;
    const auto prefix = static_cast<std::size_t>(size);
    decision.decided = true;
    decision.close_at = size - 1;
    decision.accepted = notation::recognised(w.line, prefix);
    const Fault fault = notation::fault_of(w.line, prefix);
    decision.reading = Grammar(w.line, size).line();
    if (decision.reading.accepted != decision.accepted ||
        (fault == no_fault) != decision.accepted ||
        (decision.accepted && decision.reading.close_at != decision.close_at)) {
        const int length = w.length;
        w.length = size;
        fail(w, "notation::recognised " + said(decision.accepted) + ", notation::fault_of " +
                    said(fault) + ", the grammar reading here " + said(decision.reading.accepted) +
                    (decision.reading.accepted ? " with the closing character at " +
                                                     std::to_string(decision.reading.close_at)
                                               : std::string()));
        w.length = length;
        return false;
    }
    return true;
}

// Runs the reader on the line with each first character, in a buffer of 200
// bytes as main's read leaves it, whose last byte is the last readable one,
// so that a read or write past it faults. The 200 bytes in front of it hold
// ')' and must stay so. The buffer holds the line's other characters
// already, put there by walk as it puts them into the image, and its tail
// is prepare_line's since the pass began: after each call it is checked to
// be as it was put, all 200 bytes, the closing character put back where the
// reader cleared it, so the next line starts from the same bytes as if
// prepared anew.
bool check(Worker& w, const Decision& decision) {
    const int n = w.length;
    const auto size = static_cast<std::size_t>(n);
    char* const buffer = w.buffer;
    char* const window = buffer - kWindow;
    for (const char first : w.alphabet->firsts) {
        w.line[0] = first;
        buffer[0] = first;
        const Fault expected = notation::fault_of(w.line, size);
        const bool in_notation = decision.decided && decision.accepted && first != '\0';
        if ((expected == no_fault) != in_notation) {
            return fail(w, "notation::fault_of found " + said(expected) +
                               ", but the prefix up to the closing character, read by " +
                               "notation::recognised and the grammar reading here, is " +
                               said(in_notation));
        }
        Interval interval = kSentinel;
        w.expected = expected;
        const Fault fault = read_interval(buffer, &interval);
        ++w.checked;
        if (fault != expected) {
            return fail(w, "read_interval found " + said(fault) +
                               (fault == no_fault ? " (" + shown(interval) + ")" : "") +
                               ", the line has " + said(expected));
        }
        const bool accepted = fault == no_fault;
        if (accepted) {
            const Reading& r = decision.reading;
            ++w.accepted[r.shape];
            const char close = w.line[decision.close_at];
            if (interval.a != r.a || interval.b != r.b || interval.c != r.c || interval.d != r.d ||
                interval.open != first || interval.close != close) {
                return fail(w, "read_interval gave " + shown(interval) +
                                   ", the grammar reading here " + shown(r, first, close));
            }
        } else if (!same(interval, kSentinel)) {
            return fail(w, "read_interval refused but changed the interval to " + shown(interval));
        } else {
            ++w.refused[fault];
        }
        // The only byte the reader may change is the closing character, to the
        // terminator: always when it accepts, and perhaps when it refuses.
        const bool cleared = decision.decided && buffer[decision.close_at] == '\0';
        if (cleared) {
            buffer[decision.close_at] = w.line[decision.close_at];
        }
        if ((accepted && !cleared) || std::memcmp(window, w.image, 2 * kWindow) != 0) {
            if ((accepted && !cleared) || std::memcmp(buffer, w.line, kWindow) != 0) {
                if (cleared) {
                    buffer[decision.close_at] = '\0';
                }
                return fail(w, "read_interval " + said(accepted) + " and left the buffer as " +
                                   notation::escaped(buffer, static_cast<int>(kWindow)));
            }
            const char* const changed = std::mismatch(window, buffer, w.image).first;
            return fail(w, "read_interval " + said(accepted) + " and wrote in front of the line: " +
                               notation::escaped(changed, static_cast<int>(buffer - changed)) +
                               " where ')' were, ending just before it");
        }
        if (n <= kDirectUpTo || (n == kDirectUpTo + 1 && first == kOpening)) {
            const bool direct = notation::recognised(w.line, size);
            const Reading reading = Grammar(w.line, n).line();
            if (direct != in_notation || reading.accepted != in_notation ||
                (in_notation &&
                 (reading.a != decision.reading.a || reading.b != decision.reading.b ||
                  reading.c != decision.reading.c || reading.d != decision.reading.d))) {
                return fail(w, "judged by its prefix as " + said(in_notation) +
                                   ", but notation::recognised " + said(direct) +
                                   " and the grammar reading here " + said(reading.accepted) +
                                   " the whole line");
            }
        }
    }
    return true;
}

// Fills line[position ..] depth-first; the first `fixed` characters after the
// first are the chunk's.
// NOLINTNEXTLINE(misc-no-recursion): one level a character, at most 199
bool walk(Worker& w, int position, const Decision& decision, const std::string& fixed) {
    if (position == w.length) {
        w.progress.store(w.progress.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return check(w, decision);
    }
    const std::string& symbols = symbols_at(*w.alphabet, w.length, position, w.line[position - 1]);
    for (const char ch : symbols) {
        const std::size_t slot = static_cast<std::size_t>(position - 1);
        if (slot < fixed.size() && ch != fixed[slot]) {
            continue;
        }
        w.line[position] = ch;
        w.buffer[position] = ch;
        if (!decision.decided && is_closing(ch)) {
            Decision next;
            if (!decide(w, position + 1, next) || !walk(w, position + 1, next, fixed)) {
                return false;
            }
        } else if (!walk(w, position + 1, decision, fixed)) {
            return false;
        }
    }
    return true;
}

// A crash or a hang inside the reader is reported from the thread it happens
// on, which holds the line: only async-signal-safe calls here.
void append(char* out, std::size_t& size, const char* text) {
    for (; *text != '\0' && size < 1000; ++text) {
        out[size++] = *text;
    }
}

void on_signal(int signal, siginfo_t* info, void*) {
    // Only the first thread to get here reports; the others wait for the exit.
    static std::atomic_flag reporting = ATOMIC_FLAG_INIT;
    if (reporting.test_and_set()) {
        for (;;) {
            pause();
        }
    }
    char out[1024];
    std::size_t size = 0;
    Worker* const w = current;
    if (w == nullptr) {
        append(out, size, "enumerate: fatal signal outside the check\n");
    } else {
        const bool past = signal == SIGSEGV && w->guard != nullptr &&
                          static_cast<char*>(info->si_addr) >= w->guard &&
                          static_cast<char*>(info->si_addr) < w->guard + page_size;
        append(out, size, "enumerate: disagreement on \"");
        static const char hex[] = "0123456789abcdef";
        for (int i = 0; i < w->length && i <= kLongest; ++i) {
            const unsigned char ch = static_cast<unsigned char>(w->line[i]);
            if (ch >= ' ' && ch <= '~' && ch != '"' && ch != '\\') {
                out[size++] = static_cast<char>(ch);
            } else {
                const char code[5] = {'\\', 'x', hex[ch >> 4], hex[ch & 15], '\0'};
                append(out, size, code);
            }
        }
        char length[4] = {static_cast<char>('0' + w->length / 100 % 10),
                          static_cast<char>('0' + w->length / 10 % 10),
                          static_cast<char>('0' + w->length % 10), '\0'};
        append(out, size, "\" (length ");
        append(out, size, length + (w->length < 10 ? 2 : w->length < 100 ? 1 : 0));
        append(out, size, "): read_interval ");
        append(out, size,
               signal == SIGUSR1 ? "did not return within 30 s"
               : past            ? "read or wrote past the terminator"
                                 : "crashed");
        append(out, size, ", the line has ");
        append(out, size, notation::name_of(w->expected));
        append(out, size, "\n");
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = write(STDOUT_FILENO, out + done, size - done);
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    _exit(1);
}

bool install_handlers() {
    struct sigaction action = {};
    action.sa_sigaction = on_signal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGUSR1}) {
        if (sigaction(signal, &action, nullptr) != 0) {
            return false;
        }
    }
    return true;
}

struct Pass {
    const Alphabet* alphabet;
    int length;
    std::vector<std::string> chunks;  // the characters after the first
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> first_failed{SIZE_MAX};
    std::vector<std::string> failures;  // by chunk
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = 0;
};

// Splits by the second and third characters, so that the threads share the
// work in many small pieces and the first disagreement is the same on every
// run: the one of the earliest chunk.
void split(Pass& pass) {
    const int fixed = std::min(2, pass.length - 1);
    pass.chunks = {""};
    for (int position = 1; position <= fixed; ++position) {
        std::vector<std::string> longer;
        for (const std::string& chunk : pass.chunks) {
            const char before = chunk.empty() ? '\0' : chunk.back();
            for (const char ch : symbols_at(*pass.alphabet, pass.length, position, before)) {
                longer.push_back(chunk + ch);
            }
        }
        pass.chunks = std::move(longer);
    }
    pass.failures.assign(pass.chunks.size(), "");
}

void work(Worker& w, Pass& pass) {
    current = &w;
    w.alphabet = pass.alphabet;
    w.length = pass.length;
    // The buffer as main prepares it, with the terminator after the pass's
    // lines; walk and check put each line's characters in front of it.
    prepare_line(w.buffer);
    w.buffer[pass.length] = '\0';
    std::memset(w.buffer - kWindow, ')', kWindow);
    std::memcpy(w.image, w.buffer - kWindow, 2 * kWindow);
    for (;;) {
        const std::size_t k = pass.next.fetch_add(1);
        if (k >= pass.chunks.size() || k > pass.first_failed.load()) {
            break;
        }
        if (!walk(w, 1, Decision{}, pass.chunks[k])) {
            pass.failures[k] = w.failure;
            std::size_t seen = pass.first_failed.load();
            while (k < seen && !pass.first_failed.compare_exchange_weak(seen, k)) {
            }
        }
    }
    w.busy.store(false);
    current = nullptr;
    const std::lock_guard<std::mutex> lock(pass.mutex);
    --pass.running;
    pass.finished.notify_one();
}

// Runs one pass on all workers, and makes a worker whose line does not return
// within 30 s report it.
bool run(std::vector<std::unique_ptr<Worker>>& workers, Pass& pass, std::string& failure) {
    split(pass);
    pass.running = workers.size();
    std::vector<std::thread> threads;
    for (auto& w : workers) {
        w->busy.store(true);
        threads.emplace_back(work, std::ref(*w), std::ref(pass));
    }
    using clock = std::chrono::steady_clock;
    std::vector<std::uint64_t> seen(workers.size(), 0);
    std::vector<clock::time_point> since(workers.size(), clock::now());
    std::unique_lock<std::mutex> lock(pass.mutex);
    while (
        !pass.finished.wait_for(lock, std::chrono::seconds(1), [&] { return pass.running == 0; })) {
        for (std::size_t i = 0; i < workers.size(); ++i) {
            const std::uint64_t progress = workers[i]->progress.load(std::memory_order_relaxed);
            if (progress != seen[i]) {
                seen[i] = progress;
                since[i] = clock::now();
            } else if (workers[i]->busy.load() &&
                       clock::now() - since[i] > std::chrono::seconds(30)) {
                pthread_kill(threads[i].native_handle(), SIGUSR1);
            }
        }
    }
    lock.unlock();
    for (auto& thread : threads) {
        thread.join();
    }
    const std::size_t k = pass.first_failed.load();
    if (k != SIZE_MAX) {
        failure = pass.failures[k];
        return false;
    }
    return true;
}

std::string grouped(i64 value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// The lines of lengths `from` to `to` over each alphabet, until the first
// disagreement; returns the last length reached, 0 when none was.
int enumerate(std::vector<std::unique_ptr<Worker>>& workers, int from, int to,
              const std::vector<Alphabet>& over, std::string& failure) {
    int reached = 0;
    for (int length = from; length <= to && failure.empty(); ++length) {
        for (const Alphabet& alphabet : over) {
            if (alphabet.longest != 0 && length > alphabet.longest) {
                continue;
            }
            Pass pass;
            pass.alphabet = &alphabet;
            pass.length = length;
            if (!run(workers, pass, failure)) {
                break;
            }
        }
        reached = length;
    }
    return reached;
}

struct Tally {
    i64 checked = 0;
    i64 accepted[4] = {};
    i64 refused[kFaults] = {};
};

Tally tally(const std::vector<std::unique_ptr<Worker>>& workers) {
    Tally sum;
    for (const auto& w : workers) {
        sum.checked += w->checked;
        for (int shape = 0; shape < 4; ++shape) {
            sum.accepted[shape] += w->accepted[shape];
        }
        for (int fault = 0; fault < kFaults; ++fault) {
            sum.refused[fault] += w->refused[fault];
        }
    }
    return sum;
}

// One line of the summary; each says " checked, ", which tells proof/run that
// it is no disagreement.
void summarise(const Tally& before, const Tally& after, int from, int reached, bool cut_short,
               const std::string& over) {
    i64 accepted[4];
    for (int shape = 0; shape < 4; ++shape) {
        accepted[shape] = after.accepted[shape] - before.accepted[shape];
    }
    std::string refused;
    for (int fault = 1; fault < kFaults; ++fault) {
        refused += std::string(fault == 1 ? "" : ", ") + said(static_cast<Fault>(fault)) + " " +
                   grouped(after.refused[fault] - before.refused[fault]);
    }
    std::printf(
        "enumerate: %s lines of length %d to %d checked, %s of them accepted (by shape 0 to 3: "
        "%s, %s, %s, %s), the others refused (%s)%s; over %s\n",
        grouped(after.checked - before.checked).c_str(), from, reached,
        grouped(accepted[0] + accepted[1] + accepted[2] + accepted[3]).c_str(),
        grouped(accepted[0]).c_str(), grouped(accepted[1]).c_str(), grouped(accepted[2]).c_str(),
        grouped(accepted[3]).c_str(), refused.c_str(), cut_short ? ", the last length in part" : "",
        over.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Left out, SHAPES_LENGTH is 10 for the runs that judge the reader whole,
    // up to 8 or 9 characters, as no line of 8 reaches shape 3's values.
    const auto argument = [&](int at, long& value) {
        char* end = nullptr;
        value = std::strtol(argv[at], &end, 10);
        return end != argv[at] && *end == '\0';
    };
    constexpr long kWholeRun = 8;
    constexpr long kShapesUpTo = 10;
    long longest = 0;
    long shapes_longest = 0;
    bool arguments_fit =
        (argc == 2 || argc == 3) && argument(1, longest) && longest >= 1 && longest <= kLongest;
    if (arguments_fit && argc == 3) {
        arguments_fit =
            argument(2, shapes_longest) && shapes_longest >= longest && shapes_longest <= kLongest;
    } else if (arguments_fit) {
        shapes_longest = longest >= kWholeRun ? std::max(longest, kShapesUpTo) : longest;
    }
    if (!arguments_fit) {
        // Exits 2 whether or not this reaches stderr.
        (void)std::fprintf(stderr, "usage: enumerate MAX_LENGTH [SHAPES_LENGTH]   (1 to %d)\n",
                           kLongest);
        return 2;
    }
    if (!install_handlers()) {
        std::perror("enumerate: sigaction");
        return 3;
    }
    const long page = sysconf(_SC_PAGESIZE);
    page_size = page;
    // As many threads as cores this process may run on.
    cpu_set_t allowed;
    const int usable =
        sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
    const unsigned cores = std::max(
        1u, usable > 0 ? static_cast<unsigned>(usable) : std::thread::hardware_concurrency());
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned i = 0; i < cores; ++i) {
        void* pages = page <= 0 ? MAP_FAILED
                                : mmap(nullptr, static_cast<std::size_t>(2 * page),
                                       PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED || mprotect(static_cast<char*>(pages) + page,
                                            static_cast<std::size_t>(page), PROT_NONE) != 0) {
            std::perror("enumerate: guarded buffer");
            return 3;
        }
        workers.push_back(std::make_unique<Worker>());
        workers.back()->guard = static_cast<char*>(pages) + page;
        workers.back()->buffer = workers.back()->guard - kWindow;
    }

    std::string failure;
    const int reached = enumerate(workers, 1, static_cast<int>(longest), alphabets(), failure);
    const Tally all = tally(workers);
    std::string over;
    for (const Alphabet& alphabet : alphabets()) {
        over += std::string(over.empty() ? "" : ", and over ") + alphabet.shown;
    }
    over += ", with \\n \\r \\xef \\xff \\xfe also first, \\n also last and \\r \\n at the end";
    summarise(Tally{}, all, 1, reached, !failure.empty(), over);
    if (failure.empty() && shapes_longest > longest) {
        const int from = static_cast<int>(longest) + 1;
        const int shapes_reached =
            enumerate(workers, from, static_cast<int>(shapes_longest), shapes_alphabets(), failure);
        summarise(all, tally(workers), from, shapes_reached, !failure.empty(),
                  shapes_alphabets()[0].shown);
    }
    if (!failure.empty()) {
        std::printf("enumerate: disagreement %s\n", failure.c_str());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::perror("enumerate: stdout");
        return 3;
    }
    return failure.empty() ? 0 : 1;
}
