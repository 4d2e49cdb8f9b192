// The tests' own judgement of a line: whether it is in the interval notation,
// the grammar written out as one regular expression, and which fault it has,
// found by running the grammar's automaton, a table of states and character
// classes, over the line. Both are independent of the reader's structured
// scan. Tables of lines check them against the reader's cases and each other;
// the fuzz target and the enumeration check the reader against them on
// arbitrary lines. Cost: fault_of is one pass over the line, and one more
// over its rest where a ')' or ']' stands in the left end; recognised is a
// backtracking match, far slower, and meant for tables, fuzzing and the
// enumeration's prefixes. Both take the line as a pointer and a length,
// which allocates nothing, or as a std::string.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>

#include "interval.h"

namespace notation {

// A line as a C string literal, each byte outside printable ASCII escaped,
// for the reports of a test or of the enumeration.
inline std::string escaped(const char* bytes, int size) {
    std::string out = "\"";
    for (int i = 0; i < size; ++i) {
        const char ch = bytes[i];
        switch (ch) {
            case '\0': out += "\\0"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\v': out += "\\v"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (ch >= ' ' && ch <= '~') {
                    out += ch;
                } else {
                    static const char hex[] = "0123456789abcdef";
                    const auto code = static_cast<unsigned char>(ch);
                    out += {'\\', 'x', hex[code >> 4], hex[code & 15]};
                }
        }
    }
    return out + "\"";
}

// The reader's buffer: at most 199 characters and the terminator.
constexpr std::size_t kBufferSize = 200;

// Puts `line` into `buffer` (kBufferSize bytes) as main's read leaves it: the
// buffer prepared as main prepares it, the bytes copied in, NULs included,
// and the terminator after them, the last zero byte of the buffer.
inline void put_line(char* buffer, const std::string& line) {
    prepare_line(buffer);
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\0';
}

// `line` is the first line as the tool's read leaves it: its bytes up to the
// terminator, NULs included (at most 199, up to and including the first line
// end). The opening character may be any byte but NUL; what follows the
// closing character is not looked at.
inline bool recognised(const char* line, std::size_t size) {
    static const std::regex grammar = [] {
        const std::string white = "[ \\t\\n\\v\\f\\r]";
        const std::string number = white + "*[+-]?[0-9]+";
        const std::string one_end = number + "(/" + number + ")?";
        const std::string not_nul = std::string("[^") + '\0' + "]";
        return std::regex(not_nul + one_end + "," + one_end + white + "*[)\\]][\\s\\S]*");
    }();
    return std::regex_match(line, line + size, grammar);
}

inline bool recognised(const std::string& line) { return recognised(line.data(), line.size()); }

// The automaton of the line after its first character. Each of the four
// numbers, LN (left numerator), LD (left denominator), RN (right numerator)
// and RD (right denominator), has three states: _B before its digits, where
// white space may stand, _S after its sign, _D in its digits. T_RN and T_RD
// are the white space after the right end's last digit, when the right end
// has no '/' and when it has one.
// clang-format off
enum State : unsigned char {
    LN_B, LN_S, LN_D,
    LD_B, LD_S, LD_D,
    RN_B, RN_S, RN_D,
    RD_B, RD_S, RD_D,
    T_RN, T_RD,
    kStates
};
// clang-format on

// The classes of the line's bytes; `nul` is a zero byte before the line's
// end, `end` where its text ends: at its line end (a final '\n' and the '\r's
// right before it), or at its terminator where it has none. `dot` is '.',
// `high` a byte outside ASCII, each a fault of its own wherever it stops the
// line.
enum Class : unsigned char {
    space,
    sign,
    digit,
    slash,
    comma,
    closing,
    nul,
    end,
    dot,
    high,
    other,
    kClasses
};

// The class of each byte value, as a table; the enumeration runs this on
// every short line, so it is looked up rather than tested.
constexpr std::array<Class, 256> kClassOf = [] {
    std::array<Class, 256> classes{};
    for (Class& of : classes) {
        of = other;
    }
    const auto set = [&classes](std::string_view bytes, Class of) {
        for (const char ch : bytes) {
            classes[static_cast<unsigned char>(ch)] = of;
        }
    };
    set(" \t\n\v\f\r", space);
    set("+-", sign);
    set("0123456789", digit);
    set("/", slash);
    set(",", comma);
    set(")]", closing);
    set(".", dot);
    for (std::size_t code = 0x80; code <= 0xff; ++code) {
        classes[code] = high;
    }
    classes[0] = nul;
    return classes;
}();

inline Class class_of(char ch) { return kClassOf[static_cast<unsigned char>(ch)]; }

// What a byte of a class does in a state: move on, accept the line, refuse
// it with a fault, or, for a ')' or ']' in the left end, refuse it with the
// fault that whether a ',' follows decides.
struct Move {
    enum Kind : unsigned char { go, accept, refuse, closing_in_left };
    Kind kind;
    State next;
    Fault fault;
};

namespace moves {
// Short names, so that the table reads as a grid.
constexpr Move go(State next) { return {Move::go, next, no_fault}; }
constexpr Move ACC = {Move::accept, LN_B, no_fault};
constexpr Move LCL = {Move::closing_in_left, LN_B, no_fault};
constexpr Move NUL = {Move::refuse, LN_B, nul_byte};
constexpr Move NCL = {Move::refuse, LN_B, no_closing};
constexpr Move SCM = {Move::refuse, LN_B, second_comma};
constexpr Move SSL = {Move::refuse, LN_B, second_slash_left};
constexpr Move SSR = {Move::refuse, LN_B, second_slash_right};
constexpr Move BLN = {Move::refuse, LN_B, bad_left_numerator};
constexpr Move BLD = {Move::refuse, LN_B, bad_left_denominator};
constexpr Move BRN = {Move::refuse, LN_B, bad_right_numerator};
constexpr Move BRD = {Move::refuse, LN_B, bad_right_denominator};
constexpr Move TBC = {Move::refuse, LN_B, text_before_closing};
constexpr Move DEC = {Move::refuse, LN_B, decimal_point};
constexpr Move NAS = {Move::refuse, LN_B, non_ascii};

// One row a state, one column a class. ACC accepts; LCL is a ')' or ']' in
// the left end; NUL, NCL (no_closing), SCM (second_comma), SSL and SSR (the
// second '/' in the left and the right end), BLN, BLD, BRN, BRD (the bad
// number of each place), TBC (text_before_closing), DEC (decimal_point) and
// NAS (non_ascii) refuse.
// clang-format off
constexpr Move kTable[kStates][kClasses] = {
    //          space      sign       digit      slash      comma      closing nul  end  dot  high other
    /* LN_B */ {go(LN_B),  go(LN_S),  go(LN_D),  BLN,       BLN,       LCL,    NUL, NCL, DEC, NAS, BLN},
    /* LN_S */ {BLN,       BLN,       go(LN_D),  BLN,       BLN,       LCL,    NUL, NCL, DEC, NAS, BLN},
    /* LN_D */ {BLN,       BLN,       go(LN_D),  go(LD_B),  go(RN_B),  LCL,    NUL, NCL, DEC, NAS, BLN},
    /* LD_B */ {go(LD_B),  go(LD_S),  go(LD_D),  SSL,       BLD,       LCL,    NUL, NCL, DEC, NAS, BLD},
    /* LD_S */ {BLD,       BLD,       go(LD_D),  SSL,       BLD,       LCL,    NUL, NCL, DEC, NAS, BLD},
    /* LD_D */ {BLD,       BLD,       go(LD_D),  SSL,       go(RN_B),  LCL,    NUL, NCL, DEC, NAS, BLD},
    /* RN_B */ {go(RN_B),  go(RN_S),  go(RN_D),  BRN,       SCM,       BRN,    NUL, NCL, DEC, NAS, BRN},
    /* RN_S */ {BRN,       BRN,       go(RN_D),  BRN,       SCM,       BRN,    NUL, NCL, DEC, NAS, BRN},
    /* RN_D */ {go(T_RN),  TBC,       go(RN_D),  go(RD_B),  SCM,       ACC,    NUL, NCL, DEC, NAS, TBC},
    /* RD_B */ {go(RD_B),  go(RD_S),  go(RD_D),  SSR,       SCM,       BRD,    NUL, NCL, DEC, NAS, BRD},
    /* RD_S */ {BRD,       BRD,       go(RD_D),  SSR,       SCM,       BRD,    NUL, NCL, DEC, NAS, BRD},
    /* RD_D */ {go(T_RD),  TBC,       go(RD_D),  SSR,       SCM,       ACC,    NUL, NCL, DEC, NAS, TBC},
    /* T_RN */ {go(T_RN),  TBC,       TBC,       BRN,       SCM,       ACC,    NUL, NCL, DEC, NAS, TBC},
    /* T_RD */ {go(T_RD),  TBC,       TBC,       SSR,       SCM,       ACC,    NUL, NCL, DEC, NAS, TBC},
};
// clang-format on
}  // namespace moves

// How many bytes of line[0 .. size) come before its line end: the last byte,
// where it is a '\n', and the run of '\r's in front of it. The read leaves
// a '\n' only as the last byte; Windows' text mode reads CR LF as '\n' and
// "\r\r\n" as "\r\n", so a line saved with either ends at its text alike.
// A read that fills all 199 characters may stop between a CR LF's '\r' and
// its '\n', which Windows reads as the '\n' alone: its last '\r's are its
// line end too.
inline std::size_t text_size(const char* line, std::size_t size) {
    const std::string_view whole(line, size);
    const bool line_feed = !whole.empty() && whole.back() == '\n';
    if (!line_feed && size != kBufferSize - 1) {
        return size;
    }
    const std::string_view before = line_feed ? whole.substr(0, size - 1) : whole;
    const std::size_t last_kept = before.find_last_not_of('\r');
    return last_kept == std::string_view::npos ? 0 : last_kept + 1;
}

// The automaton run over line[1 .. size): no_fault where it accepts, else the
// fault of the first byte at which the line stops being the start of a line
// of the notation, or no_closing at the end of its text.
inline Fault automaton_fault(const char* line, std::size_t size) {
    const std::size_t text = text_size(line, size);
    State state = LN_B;
    for (std::size_t at = 1;; ++at) {
        const Move& move = moves::kTable[state][at >= text ? end : class_of(line[at])];
        switch (move.kind) {
            case Move::go: state = move.next; break;
            case Move::accept: return no_fault;
            case Move::refuse: return move.fault;
            case Move::closing_in_left:
                return std::memchr(line + at + 1, ',', size - at - 1) != nullptr
                           ? closing_before_comma
                           : no_comma;
        }
    }
}

// The fault of a line as the tool's read leaves it (see recognised): the
// empty line, the marks and a NUL first, as the first bytes decide them;
// then the automaton. Where it refuses a line that does not open with '('
// or '[', the fault is the first character's, whatever comes later: a byte
// outside ASCII, or else whether a '(' or '[' comes later. Where it says
// no_fault, recognised says true, and the other way round. A line is empty
// when nothing comes before its line end, or when it is a '\r' alone; a
// '\n' that is not the last byte, which only a test can make, is a blank.
// The line is line[0 .. size), so that the enumeration judges it where it
// builds it, with no copy.
inline Fault fault_of(const char* line, std::size_t size) {
    const std::string_view text(line, size);
    if (text_size(line, size) == 0 || text == "\r") {
        return empty_line;
    }
    if (text.substr(0, 2) == "\xff\xfe" || text.substr(0, 2) == "\xfe\xff") {
        return utf16_text;
    }
    if (text.substr(0, 3) == "\xef\xbb\xbf") {
        return utf8_mark;
    }
    if (line[0] == '\0') {
        return nul_byte;
    }
    const Fault found = automaton_fault(line, size);
    if (found != no_fault && class_of(line[0]) == high) {
        return non_ascii;
    }
    if (found != no_fault && line[0] != '(' && line[0] != '[') {
        // A loop rather than find_first_of, which calls memchr on "([" for
        // every byte of the line.
        for (std::size_t at = 1; at < size; ++at) {
            if (line[at] == '(' || line[at] == '[') {
                return text_before_opening;
            }
        }
        return no_opening;
    }
    return found;
}

inline Fault fault_of(const std::string& line) { return fault_of(line.data(), line.size()); }

// The name the enum gives the fault, for reports.
inline const char* name_of(Fault fault) {
    static const char* const names[] = {"no_fault",
                                        "empty_line",
                                        "utf16_text",
                                        "utf8_mark",
                                        "nul_byte",
                                        "non_ascii",
                                        "text_before_opening",
                                        "no_opening",
                                        "no_closing",
                                        "closing_before_comma",
                                        "no_comma",
                                        "second_comma",
                                        "second_slash_left",
                                        "second_slash_right",
                                        "decimal_point",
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
