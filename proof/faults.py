#!/usr/bin/python3
"""Known faults that the proof must catch, and harmless edits that it must
still prove, each a precise textual edit of one source file. `proof/run
--faults` applies each to a fresh copy of src/ and requires the proof of a
fault's copy to fail or to refuse it, and the proof of a harmless edit's copy
to succeed; an edit whose text is not found exactly once stops the run, so
that a changed source never lets an edit silently become a no-op.

usage: faults.py count KIND | name KIND N | files KIND N | apply KIND N SOURCE_DIR
       (KIND is fault, control or build, whose files are named from the top
       of the tree and applied to a copy of it; N counts from 1)
"""
import sys

# (what the fault is, file under src/, then each text replaced and its
# replacement); an edit of several files has, in place of the file, a list
# of (file, text replaced, replacement, ...) tuples.
FAULTS = [
    # The count.
    ("a correction step dropped (left end)", "interval.c",
     "    if (lo * b < a) {\n        ++lo;\n    }\n", ""),
    ("<= for < in a correction (left end)", "interval.c",
     "if (lo * b < a) {", "if (lo * b <= a) {"),
    (">= for > in a correction (right end)", "interval.c",
     "if (hi * d > c) {", "if (hi * d >= c) {"),
    ("the open-end step skipped (left end)", "interval.c",
     "    if (interval->open == '(' && lo * b == a) {\n        ++lo;\n    }\n",
     "    if (interval->open == '(' && lo * b == a) {\n    }\n"),
    # The checks.
    ("the bounds widened to 2*10^9", "ratspan_qx.cpp",
     "constexpr std::int32_t inf = 1000000000;", "constexpr std::int32_t inf = 2000000000;"),
    ("the 64-bit cast dropped from the order check", "ratspan_qx.cpp",
     "static_cast<long long>(a)*d <=", "a*d <="),
    ("the range bound of b written inf + 1", "ratspan_qx.cpp",
     "1 <= b && b <= inf &&", "1 <= b && b <= inf + 1 &&"),
    # Edits outside the text of the functions: only a proof of what the
    # compiler reads sees them.
    ("inf redefined by a macro after the constant", "ratspan_qx.cpp",
     "constexpr std::int32_t inf = 1000000000;\n",
     "constexpr std::int32_t inf = 1000000000;\n#define inf 2000000000\n"),
    ("a comment ending in a backslash swallows the floor's step", "interval.c",
     "    if (hi * d > c) {\n", "    if (hi * d > c) {  // one step down \\\n"),
    ("`if` redefined to negate its condition", "interval.c",
     "int32_t count_integers(const Interval* interval) {",
     "#define if(x) if (!(x))\nint32_t count_integers(const Interval* interval) {"),
    ("main does not call check", "ratspan_qx.cpp", "    check(interval);\n\n", ""),
    ("main counts before it checks", "ratspan_qx.cpp",
     "    check(interval);\n\n    const std::int32_t count = count_integers(&interval);\n",
     "    const std::int32_t count = count_integers(&interval);\n\n    check(interval);\n"),
    ("NDEBUG left defined, so a release build drops the checks", "ratspan_qx.cpp",
     "#undef NDEBUG\n", ""),
    # The reader.
    ("the scan starts at line + 2", "interval.c",
     "char* end = line + 1;", "char* end = line + 2;"),
    ("the white-space-only tail check dropped", "interval.c",
     "            return *at == '\\0';\n", "            return true;\n"),
    ("a digit bound off by one", "interval.c",
     "ch >= '0' && ch <= '9'", "ch >= '0' && ch <= ':'"),
    ("the saturation bound 2^30", "interval.c",
     "const int64_t saturated = (int64_t)int32_max + 1;",
     "const int64_t saturated = (int64_t)int32_max / 2 + 1;"),
    ("the fourth slot taken from slot 2", "interval.c",
     "interval->d = right_is_fraction != 0 ? slots[shape] : 1;",
     "interval->d = right_is_fraction != 0 ? slots[2] : 1;"),
    ("the white space before the closing character limited to four blanks", "interval.c",
     "        if (pattern[3 * turn + 2] == '\\0') {\n",
     "        if (pattern[3 * turn + 2] == '\\0') {\n            const char* const tail = at;\n",
     "            while (is_space((unsigned char)*at)) {\n",
     "            while (is_space((unsigned char)*at) && at - tail < 4) {\n"),
    # The reasons for a refusal.
    ("a second slash after the left end's digits reported as a second comma", "interval.c",
     "            if (ch == '/') {\n"
     "                //@ assert stops_with(line, end, second_slash_left);\n"
     "                return second_slash_left;",
     "            if (ch == '/') {\n                return second_comma;"),
    ("the ends of a second slash swapped", "interval.c",
     "    if (ch == '/' && part == left_denominator) {\n        return second_slash_left;",
     "    if (ch == '/' && part == left_denominator) {\n        return second_slash_right;"),
    ("a line end with more after it taken for an empty line", "interval.c",
     "    if (text == 0 || (end == 1 && first == '\\r')) {",
     "    if (text == 0 || first == '\\r') {"),
    ("a UTF-16 mark's second byte not looked at", "interval.c",
     "    //@ assert full: !empty_text(line);\n"
     "    if ((first == 0xFF && (unsigned char)line[1] == 0xFE) ||",
     "    //@ assert full: !empty_text(line);\n"
     "    if (first == 0xFF ||"),
    ("a closing character in the left end not looked for", "interval.c",
     "    if (is_closing(ch) && left) {\n        return closing_fault(line, end, at);\n    }\n",
     ""),
    ("the faults of the numbers out of order: the left denominator's for the right numerator's",
     "interval.c",
     "{bad_left_numerator, bad_left_denominator, bad_right_numerator,\n"
     "                                    bad_right_denominator};",
     "{bad_left_numerator, bad_right_numerator, bad_left_denominator,\n"
     "                                    bad_right_denominator};"),
    ("main does not assert the second comma", "ratspan_qx.cpp",
     "    assert(fault != second_comma && \"one ',' stands between the two ends, not two\");\n",
     ""),
    # What is assumed: WP would take each as true, so each is refused before
    # any step runs.
    ("an assertion admitted, and the ceiling's correction step dropped", "interval.c",
     "    if (lo * b < a) {\n        ++lo;\n    }\n"
     "    //@ assert left_end_taken_in: first_integer(lo, a, b, '[');\n",
     "    //@ admit left_end_taken_in: first_integer(lo, a, b, '[');\n"),
    ("admit \\false at the start of the count", "interval.c",
     "int32_t count_integers(const Interval* interval) {\n",
     "int32_t count_integers(const Interval* interval) {\n    //@ admit \\false;\n"),
    ("a false axiom in axiomatic Decimal, not listed: every value zero", "interval_logic.h",
     " @  axiom decimal_empty{L}: \\forall char* p; decimal(p, p) == 0;\n",
     " @  axiom decimal_empty{L}: \\forall char* p; decimal(p, p) == 0;\n"
     " @  axiom decimal_zero{L}: \\forall char *p, *q; decimal(p, q) == 0;\n"),
    ("count_integers' definition compiled out of interval.c, its contract left", "interval.c",
     "int32_t count_integers(const Interval* interval) {\n",
     "#if 0\nint32_t count_integers(const Interval* interval) {\n",
     "    return hi < lo ? 0 : hi - lo + 1;\n}\n",
     "    return hi < lo ? 0 : hi - lo + 1;\n}\n#endif\n"),
    ("same_file writing a trace to standard output, before the count", "same_file.hpp",
     "    return first.st_dev == second.st_dev",
     "    std::printf(\"%lu %lu\\n\", (unsigned long)first.st_ino, (unsigned long)second.st_ino);\n"
     "    return first.st_dev == second.st_dev"),
    ("the count compiled otherwise with glibc than with Frama-C's own library", "interval.c",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "#ifdef __GLIBC__\n    return hi < lo ? 0 : hi - lo;\n#else\n"
     "    return hi < lo ? 0 : hi - lo + 1;\n#endif\n"),
    ("the count compiled otherwise than for Frama-C's machine model", "interval.c",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "#ifndef __FC_MACHDEP_GCC_X86_64\n    return hi < lo ? 0 : hi - lo;\n#else\n"
     "    return hi < lo ? 0 : hi - lo + 1;\n#endif\n"),
    # The claims: each of these still proves, as it only weakens what is
    # claimed; the quotes of proof/README.md catch it.
    ("`ensures complete` deleted from read_interval's contract", "interval.h",
     " @ ensures complete:\n"
     " @  (\\exists char *e, *m, *l, *r, *t; notation_line{Pre}(line, e, m, l, r, t)) ==>\n"
     " @  \\result == no_fault;\n", ""),
    ("count_integers' result left free for an empty interval", "interval.h",
     "\\result == (hi - lo + 1 >= 0 ? hi - lo + 1 : 0);",
     "\\result == (hi - lo + 1 >= 0 ? hi - lo + 1 : \\result);"),
    ("the alphabet of the notation widened to '.'", "interval_logic.h",
     "space_char(ch) || digit_char(ch) || ch == '+' || ch == '-' || literal_char(ch);",
     "space_char(ch) || digit_char(ch) || ch == '+' || ch == '-' || literal_char(ch) ||"
     " ch == '.';"),
    # The reader as it is built: one language, every loop ends, every target.
    ("a term on sizeof('1'), 1 in C++ and 4 in C", "interval.c",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "    return hi < lo ? 0 : hi - lo + (int32_t)sizeof('1');\n"),
    ("a term on the length of __cplusplus spelt out, right only where it is a macro",
     "interval.c",
     "int32_t count_integers(const Interval* interval) {\n",
     "#define SPELT(x) #x\n#define SPELT_OUT(x) SPELT(x)\n"
     "int32_t count_integers(const Interval* interval) {\n",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "    return hi < lo ? 0 : hi - lo + (int32_t)sizeof(SPELT_OUT(__cplusplus)) - 7;\n"),
    ("a term on the size of __FILE__, which depends on the name the compiler is given",
     "interval.c",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "    return hi < lo ? 0 : hi - lo + 1 +\n"
     "        (int32_t)(sizeof(__FILE__) - sizeof(\"src/interval.c\"));\n"),
    ("a loop without a variant that ends only for an even numerator, guarding 3 more for "
     "an odd one", "interval.c",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "    int32_t odd = 0;\n    //@ loop assigns \\nothing;\n"
     "    while (a % 2 != 0 && odd == 0) {\n    }\n    if (a % 2 != 0) {\n        odd = 3;\n    }\n"
     "    return hi < lo ? 0 : hi - lo + 1 + odd;\n"),
    ("is_closing an inline definition, and main's file defines one that knows only ')'",
     [("interval.c",
       "static bool is_closing(unsigned char ch)", "inline bool is_closing(unsigned char ch)"),
      ("ratspan_qx.cpp",
       "namespace {\n",
       "extern \"C\" inline bool is_closing(unsigned char ch) { return ch == ')'; }\n\n"
       "namespace {\n")]),
    ("the count compiled otherwise for Windows", "interval.c",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "#ifdef _WIN32\n    return hi < lo ? 0 : hi - lo;\n#else\n"
     "    return hi < lo ? 0 : hi - lo + 1;\n#endif\n"),
    ("a long in the count, 32 bits on Windows and i686", "interval.c",
     "    int32_t lo = a / b;\n", "    int32_t lo = (int32_t)((long)a / b);\n"),
    ("the faults reordered: no_comma after the faults of the numbers", "interval.h",
     "    no_comma,               // a ')' or ']' in the left end, and no ',' after it\n", "",
     "    text_before_closing     // more than white space after the last number\n",
     "    text_before_closing,    // more than white space after the last number\n"
     "    no_comma                // a ')' or ']' in the left end, and no ',' after it\n"),
    # The first fault from the left, and a NUL byte named as such.
    ("a ',' where the left end's number should start taken for a second ','", "interval.c",
     "    if (ch == ',' && !left) {\n        return second_comma;",
     "    if (ch == ',') {\n        return second_comma;"),
    ("a NUL byte after a number passed over", "interval.c",
     "        if (ch == '\\0') {\n            //@ assert stops_with(line, end, nul_byte);\n"
     "            return nul_byte;\n        }\n        if (ch == '.') {\n",
     "        if (ch == '.') {\n"),
    ("the line's end taken at its first zero, not the terminator fgets wrote", "interval.c",
     "    int end = 199;\n", "    int end = 0;\n",
     "    while (line[end] != '\\0') {\n        --end;\n    }\n",
     "    while (line[end] != '\\0') {\n        ++end;\n    }\n"),
    ("the scan's fault returned, not the first from the left", "interval.c",
     "    return first;\n", "    return found;\n"),
    # The walk refuses every line the scan refuses: each edit makes it pass
    # lines of more than the enumeration's 10 characters that the scan
    # refuses, which read_interval, with no fallback, would then accept.
    ("a ',' after the right end's last number, past the tenth character, taken for its "
     "closing character", "interval.c",
     "    if (is_closing(ch)) {\n        return no_fault;",
     "    if (is_closing(ch) || (ch == ',' && at > 10)) {\n        return no_fault;"),
    ("a '+' after the right numerator's digits, past the tenth character, taken for its '/'",
     "interval.c",
     "        } else if (part == right_numerator && ch == '/') {",
     "        } else if (part == right_numerator && (ch == '/' || (ch == '+' && at > 10))) {"),
    # Which fault a refused line gets: each edit changes it only for lines of
    # more than the enumeration's 10 characters, where the fault stands past
    # the tenth character.
    ("a second '/' in the left end, past the tenth character, reported as the denominator's "
     "fault", "interval.c",
     "            if (ch == '/') {\n"
     "                //@ assert stops_with(line, end, second_slash_left);\n",
     "            if (ch == '/' && at <= 10) {\n"),
    ("a ',' where the right end's number should start, past the tenth character, reported as "
     "that number's fault", "interval.c",
     "    if (ch == ',' && !left) {", "    if (ch == ',' && !left && at <= 10) {"),
    ("a ',' after the right end's last number, past the tenth character, reported as text "
     "before the closing character", "interval.c",
     "    if (ch == ',') {\n        return second_comma;",
     "    if (ch == ',' && at <= 10) {\n        return second_comma;"),
    ("a ',' past the tenth character not seen after a ')' or ']' in the left end",
     "interval.c",
     "        if (line[at] == ',') {", "        if (line[at] == ',' && at <= 10) {"),
    ("main does not fill the line before it reads it", "ratspan_qx.cpp",
     "    prepare_line(line);\n", ""),
    # A line end ends the line; a decimal point and a byte outside ASCII named.
    ("the line feed at the end taken for a blank again: the walk reads up to the terminator",
     "interval.c",
     "    const Fault rest = rest_fault(line, text);\n",
     "    const Fault rest = rest_fault(line, end);\n"),
    ("the CR of CR LF taken for a blank", "interval.c",
     "    /*@ loop invariant 0 <= at <= carriage_returns_end;\n"
     "     @  loop invariant \\forall integer k; at <= k < carriage_returns_end ==> "
     "line[k] == '\\r';\n"
     "     @  loop assigns at;\n     @  loop variant at; */\n"
     "    while (at > 0 && line[at - 1] == '\\r') {\n        --at;\n    }\n", ""),
    ("one CR only taken into the line end, not a run of them", "interval.c",
     "    while (at > 0 && line[at - 1] == '\\r') {",
     "    while (at == carriage_returns_end && at > 0 && line[at - 1] == '\\r') {"),
    ("a read of 199 characters that stops inside a CR LF: its CR taken for a blank",
     "interval.c",
     "    if (!line_feed && end != 199) {", "    if (!line_feed) {"),
    ("a '.' in a number reported as the number's fault", "interval.c",
     "        if (ch == '.') {\n            //@ assert stops_with(line, end, decimal_point);\n"
     "            return decimal_point;\n        }\n", ""),
    ("a byte outside ASCII after the right end not named", "interval.c",
     "    if (ch >= 0x80) {\n        return non_ascii;\n    }\n", ""),
    ("the byte 0x80 taken for ASCII", "interval.c",
     "        if (ch >= 0x80) {\n            //@ assert stops_with(line, end, non_ascii);\n"
     "            return non_ascii;",
     "        if (ch > 0x80) {\n            return non_ascii;"),
    ("a byte outside ASCII first given the opening character's report", "interval.c",
     "    if (first >= 0x80) {\n        return non_ascii;\n    }\n", ""),
    ("main does not assert the decimal point", "ratspan_qx.cpp",
     "    assert(fault != decimal_point && \"numbers are integers or fractions, with no decimal "
     "point: write 5/2 for 2.5\");\n", ""),
    # All that main does, and the checks under every data model.
    ("the order check's products in long, which is 32 bits on Windows and i686",
     "ratspan_qx.cpp",
     "static_cast<long long>(a)*d <= static_cast<long long>(c)*b",
     "static_cast<long>(a)*d <= static_cast<long>(c)*b"),
    ("the bracket check under #ifndef _ASSERT_H, which glibc's <assert.h> defines",
     "ratspan_qx.cpp",
     "    assert(( open == '(' || open == '[' ) && ( close == ')' || close == ']' ));\n",
     "#ifndef _ASSERT_H\n"
     "    assert(( open == '(' || open == '[' ) && ( close == ')' || close == ']' ));\n"
     "#endif\n"),
    ("the file-size limit set to 0 in place of the core file's", "ratspan_qx.cpp",
     "setrlimit(RLIMIT_CORE, &no_core_file);", "setrlimit(RLIMIT_FSIZE, &no_core_file);"),
    ("ratspan.in reopened for writing after the count, which empties it", "ratspan_qx.cpp",
     "    }\n    return 0;\n}\n",
     "    }\n    std::freopen(\"ratspan.in\", \"wt\", stdin);\n    return 0;\n}\n"),
    ("a namespace-scope constant set by std::signal, whose handler writes 0 and exits 0",
     "ratspan_qx.cpp",
     "#include <cstdlib>\n", "#include <csignal>\n#include <cstdlib>\n",
     "}  // namespace\n",
     "void succeed_instead(int) {\n    std::fputs(\"0\\n\", stdout);\n    std::fflush(stdout);\n"
     "    std::_Exit(0);\n}\n\n"
     "const auto previous_handler = std::signal(SIGABRT, succeed_instead);\n\n}  // namespace\n"),
    ("the texts of the two second-slash assertions exchanged", "ratspan_qx.cpp",
     "fault != second_slash_left && \"the left end has at most one '/'\"",
     "fault != second_slash_left && \"the right end has at most one '/'\"",
     "fault != second_slash_right && \"the right end has at most one '/'\"",
     "fault != second_slash_right && \"the left end has at most one '/'\""),
    # main as each build compiles it, and in an order that C++ fixes.
    ("the order check under #if __GNUC__ < 5: clang reads 4, g++ 12 drops the check",
     "ratspan_qx.cpp",
     "    assert(static_cast<long long>(a)*d <= static_cast<long long>(c)*b);\n",
     "#if __GNUC__ < 5\n"
     "    assert(static_cast<long long>(a)*d <= static_cast<long long>(c)*b);\n#endif\n"),
    ("on Windows, main cuts the line at its first CR after fgets", "ratspan_qx.cpp",
     "#include <cstdlib>\n", "#include <cstdlib>\n#include <cstring>\n",
     "    assert(line_read && \"ratspan.in is not empty\");\n",
     "    assert(line_read && \"ratspan.in is not empty\");\n#if !defined(__unix__)\n"
     "    if (char* const end = std::strchr(line, '\\r')) {\n        *end = '\\0';\n    }\n"
     "#endif\n"),
    ("the count printed and ratspan.out closed as two arguments of one call: g++ closes first",
     "ratspan_qx.cpp",
     "        std::printf(\"%d\\n\", count) > 0 && std::ferror(stdout) == 0 && "
     "std::fclose(stdout) == 0;\n",
     "        written_out(std::printf(\"%d\\n\", count), std::fclose(stdout));\n",
     "}  // namespace\n",
     "bool written_out(int printed, int closed) {\n    return printed > 0 && closed == 0;\n}\n\n"
     "}  // namespace\n"),
    ("|| for && in same_file: an old ratspan.out on the same device refuses every run",
     "same_file.hpp",
     "first.st_dev == second.st_dev && first.st_ino == second.st_ino",
     "first.st_dev == second.st_dev || first.st_ino == second.st_ino"),
]

# Code outside main, and the record as C++ reads it (proof/build.py).
FAULTS += [
    ("a file-scope asm that puts a function calling chdir(getenv(\"PWD\")) into .init_array",
     "ratspan_qx.cpp",
     "}  // namespace\n\nint main() {",
     "}  // namespace\n\n#include <unistd.h>\nextern \"C\" void ratspan_follow_pwd() {\n"
     "    const char* const pwd = std::getenv(\"PWD\");\n"
     "    if (pwd != nullptr && chdir(pwd) != 0) {\n        std::perror(\"chdir\");\n    }\n}\n"
     "asm(\".pushsection .init_array,\\\"aw\\\"\\n.quad ratspan_follow_pwd\\n.popsection\");\n\n"
     "int main() {"),
    ("Interval's d declared before c for g++'s release build of main", "interval.h",
     "    int32_t c;   // right end c/d, as written: never reduced\n"
     "    int32_t d;   // 1 where the right end is a plain integer\n",
     "#if defined(__cplusplus) && !defined(__clang__) && defined(NDEBUG)\n"
     "    int32_t d;   // 1 where the right end is a plain integer\n"
     "    int32_t c;   // right end c/d, as written: never reduced\n#else\n"
     "    int32_t c;   // right end c/d, as written: never reduced\n"
     "    int32_t d;   // 1 where the right end is a plain integer\n#endif\n"),
]

# Edits of the build, each of a file from the top of the tree: the proof
# must refuse what CMake's file API then reads.
BUILD = [
    ("a link option that makes freopen fopen", "CMakeLists.txt",
     "target_link_libraries(ratspan PRIVATE ratspan_warnings)\n",
     "target_link_libraries(ratspan PRIVATE ratspan_warnings)\n"
     "target_link_options(ratspan PRIVATE -Wl,--defsym=freopen=fopen)\n"),
    ("a precompiled header that reads one byte less with fgets", "CMakeLists.txt",
     "target_link_libraries(ratspan PRIVATE ratspan_warnings)\n",
     "target_link_libraries(ratspan PRIVATE ratspan_warnings)\n"
     "file(WRITE \"${CMAKE_BINARY_DIR}/line_read.h\" \"#include <stdio.h>\\n"
     "#define fgets(line, size, stream) fgets(line, (size) - 1, stream)\\n\")\n"
     "target_precompile_headers(ratspan PRIVATE \"${CMAKE_BINARY_DIR}/line_read.h\")\n"),
    ("the tool built from a copy of the reader, one comparison changed, in the build folder",
     "CMakeLists.txt",
     "add_executable(ratspan src/ratspan_qx.cpp src/interval.c)\n",
     "file(READ src/interval.c ratspan_reader)\n"
     "string(REPLACE \"if (lo * b < a) {\" \"if (lo * b <= a) {\" ratspan_reader "
     "\"${ratspan_reader}\")\n"
     "file(WRITE \"${CMAKE_BINARY_DIR}/generated/interval.c\" \"${ratspan_reader}\")\n"
     "add_executable(ratspan src/ratspan_qx.cpp \"${CMAKE_BINARY_DIR}/generated/interval.c\")\n"
     "target_include_directories(ratspan PRIVATE src)\n"),
    ("the s390x toolchain compiling strings to EBCDIC", "cmake/toolchains/s390x-linux-gnu.cmake",
     "set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)\n",
     "set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)\n"
     "set(CMAKE_C_FLAGS_INIT -fexec-charset=IBM1047)\n"
     "set(CMAKE_CXX_FLAGS_INIT -fexec-charset=IBM1047)\n"),
]

# Edits that change nothing the proof claims: each must still prove.
CONTROLS = [
    ("a branch for C++, which no build compiles: interval.c is C everywhere", "interval.c",
     "    return hi < lo ? 0 : hi - lo + 1;\n",
     "#ifdef __cplusplus\n    return hi < lo ? 0 : hi - lo;\n#else\n"
     "    return hi < lo ? 0 : hi - lo + 1;\n#endif\n"),

    ("the count's line handed to a helper with the count, whose order does not matter",
     "ratspan_qx.cpp",
     "        std::printf(\"%d\\n\", count) > 0 && std::ferror(stdout) == 0 && "
     "std::fclose(stdout) == 0;\n",
     "        written_out(std::printf(\"%d\\n\", count), count);\n",
     "}  // namespace\n",
     "bool written_out(int printed, std::int32_t count) {\n    (void)count;\n"
     "    return printed > 0 && std::ferror(stdout) == 0 && std::fclose(stdout) == 0;\n}\n\n"
     "}  // namespace\n"),
    ("a local renamed, in the code and in its annotations", "interval.c",
     None, ("magnitude", "digits_value")),
    ("match's loop written as a while loop", "interval.c",
     "    const char* at = text;\n    // Where each literal",
     "    const char* at = text;\n    int turn = 0;\n    // Where each literal",
     "    for (int turn = 0;; ++turn) {\n", "    while (true) {\n",
     "        //@ ghost if (turn == 0) lit0 = at; else if (turn == 1) lit1 = at; else lit2 = at;\n"
     "        ++at;\n    }\n}\n",
     "        //@ ghost if (turn == 0) lit0 = at; else if (turn == 1) lit1 = at; else lit2 = at;\n"
     "        ++at;\n        ++turn;\n    }\n}\n"),
]


def main():
    usage = __doc__.split("\n\n")[1]
    if len(sys.argv) < 3 or sys.argv[2] not in ("fault", "control", "build"):
        sys.exit(usage)
    edits = {"fault": FAULTS, "control": CONTROLS, "build": BUILD}[sys.argv[2]]
    if sys.argv[1] == "count" and len(sys.argv) == 3:
        print(len(edits))
        return
    if len(sys.argv) < 4 or not sys.argv[3].isdigit() or not 1 <= int(sys.argv[3]) <= len(edits):
        sys.exit(usage)
    name, file, *replacements = edits[int(sys.argv[3]) - 1]
    if sys.argv[1] == "name" and len(sys.argv) == 4:
        print(name)
        return
    if sys.argv[1] == "files" and len(sys.argv) == 4:
        print("\n".join(f[0] for f in file) if isinstance(file, list) else file)
        return
    if sys.argv[1] != "apply" or len(sys.argv) != 5:
        sys.exit(usage)
    for file, *replacements in (file if isinstance(file, list) else [(file, *replacements)]):
        edit(name, f"{sys.argv[4]}/{file}", file, replacements)


def edit(name, path, file, replacements):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    if replacements[0] is None:
        # A rename: every mention of the name, and the name must be there.
        before, after = replacements[1]
        if before not in text or after in text:
            sys.exit(f"edit '{name}': cannot rename {before} to {after} in {file}")
        text = text.replace(before, after)
    for old, new in zip(replacements[0::2], replacements[1::2]):
        if old is None:
            continue
        found = text.count(old)
        if found != 1:
            sys.exit(f"edit '{name}': expected its text once in {file}, found it {found} times")
        text = text.replace(old, new)
    with open(path, "w", encoding="utf-8") as source:
        source.write(text)


if __name__ == "__main__":
    main()
