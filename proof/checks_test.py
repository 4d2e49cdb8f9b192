#!/usr/bin/python3
"""The self-test of proof/checks.py: puts each case below into a fresh copy
of src/, beside copies of README.md and proof/README.md that checks.py
reads its two quotes from (the table of refusals, the list of calls), and
requires checks.py to give the case's exit status and to name the claim or
the shape at fault. The faults show that each claim can fail, under each
data model where the widths differ, that main's order and its calls are
guarded, that each fault but the one of a line in the notation must be
asserted, once and with its own row's text, and that nothing may run
before or after main; the controls, harmless edits among them (helpers,
renamed locals, objects built with braces, a check split in two with its
row of the table), must prove, each claim that `checks.py --claims` lists by
its text. No case names a line number or an enumerator's value. An edit
whose text is not found exactly once stops the test, so that a changed
source never turns a case into a no-op.

Each control, and each case of EVERY_BUILD, is proven as proof/run proves
the tree: every build's text held to the texts proven, the POSIX one and
the Windows one; every other fault, of the POSIX text, is judged on that
text alone (checks.py --text POSIX), which is what it changes.

Cost: one run of checks.py a case, several times as much for every build
as for one text, run in parallel on the cores the process may use. Needs
what checks.py needs, the builds that proof/run's configure_presets
configures in build/proof/presets, and clang-format for
two controls.

usage: checks_test.py   (exit 0 when every case gives its status)
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DECLARATION = "int32_t count_integers(const Interval* interval);"


def replace(file, old, new):
    def edit(folder):
        text = read(folder, file)
        if text.count(old) != 1:
            sys.exit(f"{file}: expected {old!r} once, found it {text.count(old)} times")
        write(folder, file, text.replace(old, new))
    return edit


def qx_re(pattern, new):
    """A regular-expression edit of ratspan_qx.cpp; new may refer to its groups."""
    def edit(folder):
        text = read(folder, "ratspan_qx.cpp")
        found = len(list(re.finditer(pattern, text)))
        if found != 1:
            sys.exit(f"ratspan_qx.cpp: expected {pattern!r} once, found it {found} times")
        write(folder, "ratspan_qx.cpp", re.sub(pattern, new, text))
    return edit


def swap_lines(first, second):
    """Exchanges the line of ratspan_qx.cpp that starts with first and the
    later one that starts with second."""
    return qx_re(rf"(\n{re.escape(first)}.*\n)((?:.*\n)*?)({re.escape(second)}.*\n)",
                 r"\n\3\2\1")


def fault_line(name):
    """The pattern of main's assertion line that refuses the fault name."""
    return rf"    assert\(fault != {name} &&.*\n"


def rename(word, new):
    """Renames a word of ratspan_qx.cpp, its comments included; an included
    header's name stays."""
    pattern = rf"\b{word}\b(?!\.(h|hpp)\b)"

    def edit(folder):
        text = read(folder, "ratspan_qx.cpp")
        if not re.search(pattern, text):
            sys.exit(f"ratspan_qx.cpp: no {word} to rename")
        write(folder, "ratspan_qx.cpp", re.sub(pattern, new, text))
    return edit


def move(first, last, head, call):
    """Moves the lines of ratspan_qx.cpp from the one that starts with first
    to the one that starts with last into a function that opens with head,
    defined at the end of the unnamed namespace, and calls it in their place."""
    def edit(folder):
        text = read(folder, "ratspan_qx.cpp")
        if text.count(first) != 1 or text.count(last) != 1:
            sys.exit(f"ratspan_qx.cpp: expected {first!r} and {last!r} once each")
        start = text.index(first)
        end = text.index("\n", text.index(last)) + 1
        block, text = text[start:end], text[:start] + call + text[end:]
        write(folder, "ratspan_qx.cpp",
              text.replace("}  // namespace\n", f"{head}\n{block}}}\n\n}}  // namespace\n"))
    return edit


def contract(change):
    """An edit of the /*@ ... */ text just above count_integers' declaration."""
    def edit(folder):
        before, _, after = read(folder, "interval.h").partition(DECLARATION)
        start = before.rindex("/*@")
        end = before.index("*/", start) + 2
        write(folder, "interval.h",
              before[:start] + change(before[start:end]) + before[end:] + DECLARATION + after)
    return edit


def table_re(pattern, new):
    """A regular-expression edit of the case's copy of README.md."""
    def edit(folder):
        top = os.path.dirname(folder)
        text = read(top, "README.md")
        if len(re.findall(pattern, text)) != 1:
            sys.exit(f"README.md: expected {pattern!r} once")
        write(top, "README.md", re.sub(pattern, new, text))
    return edit


def clang_format(columns):
    def edit(folder):
        style = f"{{BasedOnStyle: Google, IndentWidth: 4, ColumnLimit: {columns}}}"
        files = [os.path.join(folder, file) for file in ("ratspan_qx.cpp", "interval.h")]
        subprocess.run(["clang-format", f"--style={style}", "-i", *files], check=True)
    return edit


def read(folder, file):
    with open(os.path.join(folder, file), encoding="utf-8") as source:
        return source.read()


def write(folder, file, text):
    with open(os.path.join(folder, file), "w", encoding="utf-8") as source:
        source.write(text)


def qx(old, new):
    return replace("ratspan_qx.cpp", old, new)


def readme(which, old, new):
    """An edit of the case's copy of README.md (the table of refusals) or of
    proof/README.md (proof.md: the quote of the calls), beside src/."""
    return replace(os.path.join("..", which), old, new)


COUNT = "    const std::int32_t count = count_integers(&interval);\n"
RANGE = ("    assert(1 <= b && b <= inf && 1 <= d && d <= inf && -inf <= a && a <= inf && "
         "-inf <= c && c <= inf);\n")
# The range check split into two assertions, in a helper of its own, and its
# row of the table of refusals with it.
SPLIT_RANGE = [
    qx(RANGE, "    check_range(a, b, c, d);\n"),
    qx("void check(const Interval& interval) {",
       "void check_range(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {\n"
       "    assert(1 <= b && b <= inf && 1 <= d && d <= inf);\n"
       "    assert(-inf <= a && a <= inf && -inf <= c && c <= inf);\n}\n\n"
       "void check(const Interval& interval) {"),
    readme("README.md", "| `1 <= b && b <= inf && 1 <= d && d <= inf && -inf <= a && a <= inf && "
           "-inf <= c && c <= inf` |",
           "| `1 <= b && b <= inf && 1 <= d && d <= inf` |\n"
           "| a numerator of magnitude above 10^9 | `(0,2000000000)` | "
           "`-inf <= a && a <= inf && -inf <= c && c <= inf` |")]
FAULTS_HELPER = move("    assert(fault != empty_line", "    assert(fault != text_before_closing",
                     "void assert_faults(Fault fault) {", "    assert_faults(fault);\n")
PROVED = "checked: alone"
POSIX_GUARD = ("#if defined(__unix__) || defined(__APPLE__)\n    const rlimit no_core_file{0, 0};\n"
               "    setrlimit(RLIMIT_CORE, &no_core_file);\n#endif\n")
WRITE = ('    const bool written =\n'
         '        std::printf("%d\\n", count) > 0 && std::ferror(stdout) == 0 && '
         'std::fclose(stdout) == 0;\n')
END = "    }\n    return 0;\n}\n"
SAME_FILE = "first.st_dev == second.st_dev && first.st_ino == second.st_ino"
SLASHES = (r"(\| a second `/` in the left end .*\n)(\| a second `/` in the right end .*\n)",
           r"\2\1")

# (what the case is, its edits, the exit status, what the output must say)
CASES = [
    ("unchanged", [], 0, PROVED),
    # Locals that no condition names: a condition's text is the report's.
    ("locals of main renamed",
     [rename("input_error", "why_not_in"), rename("output_error", "why_not_out"),
      rename("written", "sent")], 0, PROVED),
    ("comments and blank lines added",
     [qx("    check(interval);\n",
         "    check(interval);\n    // From here on the count is exact.\n\n"),
      qx("    assert(fault != no_comma",
         "\n    // The shape found, now the numbers.\n    assert(fault != no_comma")], 0, PROVED),
    ("reformatted by clang-format with 80 columns", [clang_format(80)], 0, PROVED),
    # 60 columns split an assertion's message into two literals.
    ("reformatted by clang-format with 60 columns", [clang_format(60)], 0, PROVED),
    ("sizeof written with parentheses", [qx("sizeof line", "sizeof(line)")], 0, PROVED),
    ("the contract with @ leaders and a named clause",
     [contract(lambda text: text.replace("\n    requires 1", "\n  @ requires denominators: 1")
               .replace("\n    ", "\n  @ "))], 0, PROVED),
    # The reader returns one fault, so at most one assertion can fail; the
    # table of refusals says in which order they run, and changes with them.
    ("two fault assertions swapped, and their rows in the table",
     [qx_re(f"({fault_line('second_slash_left')})({fault_line('second_slash_right')})",
            r"\2\1"), table_re(*SLASHES)], 0, PROVED),
    ("the guard against a core file in a helper of its own",
     [qx(POSIX_GUARD, "    no_core_file();\n"),
      qx("}  // namespace\n", "void no_core_file() {\n" + POSIX_GUARD + "}\n\n}  // namespace\n")],
     0, PROVED),
    ("the write of the count in a helper of its own",
     [qx(WRITE, "    const bool written = write_count(count);\n"),
      qx("}  // namespace\n",
         "bool write_count(std::int32_t count) {\n"
         '    return std::printf("%d\\n", count) > 0 && std::ferror(stdout) == 0 &&\n'
         "           std::fclose(stdout) == 0;\n}\n\n}  // namespace\n")], 0, PROVED),
    ("same_file compares the inodes first",
     [replace("same_file.hpp", SAME_FILE,
              "first.st_ino == second.st_ino && first.st_dev == second.st_dev")], 0, PROVED),
    ("an integer constant of static storage in a helper",
     [qx("    if (!usable) {", "    static const int unused_flag = 2 * inf;\n"
         "    (void)unused_flag;\n    if (!usable) {")], 0, PROVED),
    ("a value given in Fault, from an earlier one",
     [replace("interval.h", "    bad_left_numerator,",
              "    bad_left_numerator = 2 * text_before_opening + 12,")], 0, PROVED),
    ("the files bound in a helper of their own",
     [move("    const bool input_open", '    assert(output_open && "ratspan.out opens',
           "void bind_files() {", "    bind_files();\n")], 0, PROVED),
    ("the fault assertions in a helper of their own", [FAULTS_HELPER], 0, PROVED),
    ("the interval renamed, check's parameter too", [rename("interval", "parsed")], 0, PROVED),
    ("a parameter of tell_why named after a fault", [rename("usable", "no_closing")], 0, PROVED),
    ("the interval and the fault built with braces",
     [qx("    Interval interval{};\n", "    auto interval = Interval{};\n"),
      qx("    const Fault fault = read_interval(line, &interval);",
         "    const Fault fault{read_interval(line, &interval)};")], 0, PROVED),
    ("the range check split into two assertions in a helper", SPLIT_RANGE, 0, PROVED),
    ("check reads the members without a binding",
     [qx("    const auto [a, b, c, d, open, close] = interval;\n",
         "    const std::int32_t a = interval.a, b = interval.b, c = interval.c, d = interval.d;\n"
         "    const char open = interval.open;\n    const char close = interval.close;\n")],
     0, PROVED),
    ("check takes the interval by value",
     [qx("void check(const Interval& interval) {", "void check(Interval interval) {")], 0, PROVED),
    ("a copy checked and counted",
     [qx("    check(interval);\n", "    const Interval copy = interval;\n    check(copy);\n"),
      qx("count_integers(&interval)", "count_integers(&copy)")], 0, PROVED),
    ("tell_why returns early when the file is usable",
     [qx("    if (!usable) {\n        errno = error;\n        std::perror(what);\n    }\n",
         "    if (usable) {\n        return;\n    }\n"
         "    errno = error;\n    std::perror(what);\n")],
     0, PROVED),

    ("the bounds widened to 2*10^9",
     [qx("std::int32_t inf = 1000000000;", "std::int32_t inf = 2000000000;")],
     1, "NOT PROVED: range"),
    ("inf redefined by a macro after the constant",
     [qx("std::int32_t inf = 1000000000;\n",
         "std::int32_t inf = 1000000000;\n#define inf 2000000000\n")],
     1, "NOT PROVED: range"),
    ("the range bound of b written inf + 1", [qx("b <= inf &&", "b <= inf + 1 &&")],
     1, "NOT PROVED: range"),
    ("a range test that overflows", [qx("a <= inf &&", "a + inf <= 2 * inf &&")],
     1, "overflows int at ratspan_qx.cpp:"),
    ("the 64-bit cast dropped from the order check",
     [qx("static_cast<long long>(a)*d <=", "a*d <=")],
     1, "the operation * overflows int at ratspan_qx.cpp:"),
    ("the order check multiplies by the wrong denominator",
     [qx("static_cast<long long>(c)*b", "static_cast<long long>(c)*d")],
     1, "NOT PROVED: order"),
    ("'{' taken for an opening bracket", [qx("open == '['", "open == '{'")],
     1, "NOT PROVED: brackets"),
    ("a bracket test that overflows", [qx("open == '('", "(open - '(') * inf == 0")],
     1, "the operation * overflows int at ratspan_qx.cpp:"),
    ("the count requires what no check gives",
     [contract(lambda text: text.replace("*/", "requires interval->close == ']';\n*/"))],
     1, "NOT PROVED: precondition"),
    ("Interval's first two members swapped",
     [replace("interval.h", "    int32_t a;   // left end a/b, as written: never reduced\n"
              "    int32_t b;   // 1 where the left end is a plain integer\n",
              "    int32_t b;\n    int32_t a;\n")],
     1, "NOT PROVED: range"),
    ("a fault assertion deleted", [qx_re(fault_line("no_closing"), "")],
     1, "fault no_closing passes every assertion"),
    ("a fault added to Fault that main does not assert",
     [replace("interval.h", "    text_before_closing     //",
              "    text_before_closing, line_too_long  //")],
     1, "fault line_too_long passes every assertion"),
    ("a fault assertion moved after the count",
     [qx_re(f"({fault_line('utf8_mark')})((?:.*\\n)*?{re.escape(COUNT)})", r"\2\1")],
     1, "fault utf8_mark passes every assertion"),
    ("the line in the notation refused too",
     [qx("    assert(fault != empty_line",
         '    assert(fault != no_fault && "the line is not in the notation");\n'
         "    assert(fault != empty_line")],
     1, "fault no_fault is refused"),
    ("the reader's contract reads the interval on another fault",
     [replace("interval.h", "in_notation: \\result == no_fault",
              "in_notation: \\result == empty_line")],
     1, "NOT PROVED: faults:"),
    ("the reader's result not asserted",
     [qx_re(r"(?:    assert\(fault != .*\n)+", "    (void)fault;\n")],
     1, "passes every assertion"),
    ("the read's failure told after its assertion",
     [qx_re(r"(    tell_why\(!read_failed.*\n)(    assert\(!read_failed.*\n)", r"\2\1")],
     1, "NOT PROVED: reason"),
    ("a fault asserted twice, in place of another",
     [qx("fault != no_comma &&", "fault != second_comma &&")],
     1, "fault no_comma passes every assertion"),
    ("a fault asserted twice, with a text of its own",
     [qx("    assert(fault != no_comma",
         '    assert(fault != second_comma && "no second comma");\n    assert(fault != no_comma')],
     1, "fault second_comma fails 2 fault assertions"),
    ("two fault assertions with one text",
     [qx('fault != second_slash_right && "the right end',
         'fault != second_slash_right && "the left end')],
     1, "NOT PROVED: texts"),
    ("a fault assertion with an empty text", [qx_re(r'(fault != utf8_mark && )".*"', r'\1""')],
     1, "NOT PROVED: texts"),
    ("a local of main hides a fault's name",
     [qx("    char line[200];\n", "    const Fault utf8_mark = no_fault;\n    char line[200];\n")],
     1, "NOT PROVED: faults"),
    ("check returns early",
     [qx("    assert(1 <= b &&", "    if (a == 0) return;\n    assert(1 <= b &&")],
     1, "NOT PROVED: range"),
    ("the range helper returns early",
     SPLIT_RANGE + [qx("    assert(1 <= b && b <= inf && 1 <= d && d <= inf);\n",
                       "    if (a == 0) {\n        return;\n    }\n"
                       "    assert(1 <= b && b <= inf && 1 <= d && d <= inf);\n")],
     1, "NOT PROVED: range"),
    ("a fault assertion under if (false)",
     [qx("    assert(fault != no_closing", "    if (false)\n    assert(fault != no_closing")],
     1, "fault no_closing passes every assertion"),
    ("the order check under if (false)",
     [qx("    assert(static_cast<long long>(a)*d",
         "    if (false)\n    assert(static_cast<long long>(a)*d")],
     1, "NOT PROVED: order"),
    ("the reader's result overwritten before its assertions",
     [qx("    const Fault fault = read_interval(line, &interval);\n",
         "    Fault fault = read_interval(line, &interval);\n    fault = no_fault;\n")],
     1, "passes every assertion"),
    ("read_interval called though the line may not have been read",
     [qx_re(r"    assert\(line_read && .*\n", "")], 1, "NOT PROVED: read"),
    ("an assertion that no run passes, before the read",
     [qx("    const bool line_read =",
         '    assert(!input_open && "never");\n    const bool line_read =')],
     1, "NOT PROVED: reach"),
    ("an assertion between check and the count refuses a good interval",
     [qx("    check(interval);\n", '    check(interval);\n    assert(interval.a != 5 && "x");\n')],
     1, "NOT PROVED: complete"),
    ("assert redefined to nothing in the source",
     [qx("#include <cassert>\n",
         "#include <cassert>\n#undef assert\n#define assert(condition) static_cast<void>(0)\n")],
     1, "NOT PROVED: range"),

    ("the order check's products in long, 32 bits wide on LLP64 and ILP32",
     [qx("static_cast<long long>(a)*d <= static_cast<long long>(c)*b",
         "static_cast<long>(a)*d <= static_cast<long>(c)*b"),
      readme("README.md", "`static_cast<long long>(a)*d <= static_cast<long long>(c)*b`",
             "`static_cast<long>(a)*d <= static_cast<long>(c)*b`")],
     1, "under LLP64: counterexample: the operation * overflows long"),
    ("the bracket check under #ifndef _ASSERT_H, which glibc's <assert.h> defines",
     [qx_re(r"(    assert\(\( open == .*\n)", r"#ifndef _ASSERT_H\n\1#endif\n")],
     1, "NOT PROVED: brackets"),
    ("the texts of the two second-slash assertions exchanged",
     [qx('second_slash_left && "the left end', 'second_slash_left && "the LEFT end'),
      qx('second_slash_right && "the right end', 'second_slash_right && "the left end'),
      qx('second_slash_left && "the LEFT end', 'second_slash_left && "the right end')],
     1, "NOT PROVED: texts"),
    ("two fault assertions swapped, the table left", [swap_lines(
        "    assert(fault != second_slash_left", "    assert(fault != second_slash_right")],
     1, "NOT PROVED: texts"),
    ("two rows of the table swapped, the code left", [table_re(*SLASHES)],
     1, "NOT PROVED: texts"),
    ("a local named in a condition renamed, which changes the report",
     [rename("read_failed", "broken")], 1, "reports `!broken && "),
    # Locals that hide the two enumerators: each text, as the report prints
    # it, names the other fault than its assertion refuses.
    ("assertions whose texts name other faults than they refuse",
     [qx("    char line[200];\n", "    const Fault second_slash_left = ::second_slash_right;\n"
         "    const Fault second_slash_right = ::second_slash_left;\n    char line[200];\n")],
     1, "fault second_slash_left fails the assertion at"),
    ("|| for && in same_file", [replace("same_file.hpp", SAME_FILE, SAME_FILE.replace("&&", "||"))],
     1, "NOT PROVED: same_file"),
    ("same_file compares the first record's inode with itself",
     [replace("same_file.hpp", "first.st_ino == second.st_ino", "first.st_ino == first.st_ino")],
     1, "NOT PROVED: same_file"),
    ("ratspan.out opened before the guard against its being ratspan.in",
     [swap_lines("    assert(!output_is_input", "    const bool output_open"),
      readme("README.md", "| `!output_is_input && ", "| `!output_is_input  && ")],
     1, "NOT PROVED: same file"),
    ("the guard's result not asserted",
     [qx_re(r"    assert\(!output_is_input.*\n", "    (void)output_is_input;\n")],
     1, "NOT PROVED: same file"),
    ("a call's entry changed in checks.py's list but not in its quote",
     [readme("proof.md", "freopen(\"ratspan.in\", \"rt\", stdin), once",
             "freopen(\"ratspan.in\", \"r\", stdin), once")],
     1, "is on the list but not quoted"),

    ("the core-file limit's resource RLIMIT_FSIZE, which ends a run after one byte",
     [qx("setrlimit(RLIMIT_CORE,", "setrlimit(RLIMIT_FSIZE,")],
     3, "main calls setrlimit with arguments that the list of calls does not allow"),
    ("a core-file limit other than 0",
     [qx("const rlimit no_core_file{0, 0};", "const rlimit no_core_file{0, 1};")],
     3, "main calls setrlimit with arguments"),
    ("ratspan.in reopened for writing after the count",
     [qx(END, '    }\n    std::freopen("ratspan.in", "wt", stdin);\n    return 0;\n}\n')],
     3, "main calls freopen with arguments that the list of calls does not allow"),
    ("ratspan.in reopened for reading after the count",
     [qx(END, '    }\n    std::freopen("ratspan.in", "rt", stdin);\n    return 0;\n}\n')],
     3, "main calls freopen(\"ratspan.in\", \"rt\", stdin), once, before read_interval at "
     "another time"),
    ("ratspan.out opened for appending", [qx('"ratspan.out", "wt"', '"ratspan.out", "at"')],
     3, "main calls freopen with arguments"),
    ("a second line written after the count",
     [qx(END, '    }\n    std::printf("%d\\n", count);\n    return 0;\n}\n')],
     3, "main calls printf a second time"),
    ("the count written plus one",
     [qx('std::printf("%d\\n", count)', 'std::printf("%d\\n", count + 1)')],
     3, "main calls printf with arguments"),
    ("a file opened after the count",
     [qx(END, '    }\n    std::fclose(std::fopen("ratspan.in", "w"));\n    return 0;\n}\n')],
     3, "main calls fopen, which is not on the list of calls"),
    ("a namespace-scope constant set by std::signal, with a handler that writes 0",
     [qx("#include <cstdlib>\n", "#include <csignal>\n#include <cstdlib>\n"),
      qx("}  // namespace\n", 'void succeed(int) {\n    std::fputs("0\\n", stdout);\n'
         "    std::_Exit(0);\n}\n\nconst auto previous = std::signal(SIGABRT, succeed);\n\n"
         "}  // namespace\n")],
     3, "names signal"),
    ("a namespace-scope constant initialized by a call",
     [qx("}  // namespace\n", "const int seed = std::rand();\n\n}  // namespace\n")],
     3, "a variable of static storage must be an integer constant"),
    ("a static local initialized by a call",
     [qx("    if (!usable) {", "    static const int seed = std::rand();\n    (void)seed;\n"
         "    if (!usable) {")],
     3, "a variable of static storage must be an integer constant"),
    ("a global object whose destructor runs after main",
     [qx("#include <cstdlib>\n", "#include <cstdlib>\n#include <string>\n"),
      qx("}  // namespace\n", 'const std::string banner = "ratspan";\n\n}  // namespace\n')],
     3, "a variable of static storage must be an integer constant"),
    ("a function run before main by a constructor attribute",
     [qx("}  // namespace\n", "__attribute__((constructor)) void early() {}\n\n}  // namespace\n")],
     3, "ConstructorAttr"),
    ("a handler registered with atexit in main",
     [qx("}  // namespace\n", "void late() {}\n\n}  // namespace\n"),
      qx("    char line[200];\n", "    std::atexit(late);\n    char line[200];\n")],
     3, "names atexit"),
    ("sizeof of a type whose width differs among the data models",
     [qx("sizeof line", "sizeof(long) * 25")], 3, "main calls fgets with arguments"),

    ("main does not call check", [qx("    check(interval);\n\n", "")],
     3, "main calls count_integers before check"),
    ("main counts before it checks",
     [qx("    check(interval);\n\n" + COUNT, COUNT + "\n    check(interval);\n")],
     3, "main calls count_integers before check"),
    ("NDEBUG left defined, so a release build drops the checks",
     [qx("#undef NDEBUG\n", "")], 3, "NDEBUG is defined"),
    ("a statement between check and the count",
     [qx("    check(interval);\n", "    check(interval);\n    interval.open = '[';\n")],
     3, "assigns to interval.open"),
    ("a statement among the fault assertions",
     [qx("    assert(fault != no_comma", "    interval.open = '[';\n    assert(fault != no_comma")],
     3, "assigns to interval.open"),
    ("two faults of one value",
     [replace("interval.h", "    second_comma,", "    second_comma = 2 * utf16_text - 3,")],
     3, "empty_line and second_comma have the same value, 1"),
    ("no in_notation clause in the reader's contract",
     [replace("interval.h", "ensures in_notation:", "ensures read:")],
     3, "no single clause `ensures in_notation"),
    ("a 100-byte line", [qx("char line[200];", "char line[100];")],
     3, "main calls prepare_line with arguments that the list of calls does not allow"),
    ("the line not filled before it is read", [qx("    prepare_line(line);\n", "")],
     3, "which main does not fill by prepare_line and then one fgets"),
    ("the line filled after it is read",
     [qx("    prepare_line(line);\n", ""),
      qx("    const bool read_failed =", "    prepare_line(line);\n    const bool read_failed =")],
     3, "prepare_line fills line after ['fgets'] wrote it"),
    ("the line read a second time",
     [qx("    Interval interval{};\n", "    std::fgets(line, sizeof line, stdin);\n"
         "    Interval interval{};\n")], 3, "main calls fgets a second time"),
    ("main writes before the count",
     [qx("    char line[200];\n", '    std::printf("reading\\n");\n    char line[200];\n')],
     3, "main calls printf with arguments that the list of calls does not allow"),
    ("main writes to stdout just before check",
     [qx("    check(interval);\n", '    std::fprintf(stdout, "checking\\n");\n'
         "    check(interval);\n")], 3, "main calls fprintf, which is not on the list of calls"),
    ("a helper writes before the check",
     [FAULTS_HELPER, qx("void assert_faults(Fault fault) {\n", "void assert_faults(Fault fault) {\n"
                        '    std::fputs("faults\\n", stdout);\n')],
     3, "assert_faults calls fputs, which is not on the list of calls"),
    ("a helper writes between check and the count",
     [qx("}  // namespace\n", 'void note() {\n    std::puts("checked");\n}\n\n}  // namespace\n'),
      qx("    check(interval);\n", "    check(interval);\n    note();\n")],
     3, "note calls puts, which is not on the list of calls"),
    ("the reason for a refusal written to the output",
     [qx("std::perror(what);", "std::puts(what);")],
     3, "tell_why calls puts, which is not on the list of calls"),
    ("main may return before the count",
     [qx("    const bool line_read =",
         "    if (!output_open) {\n        return 0;\n    }\n    const bool line_read =")],
     3, "main may return before it writes the count"),
    ("count_integers called twice",
     [qx(COUNT, COUNT + "    const std::int32_t again = count_integers(&interval);\n"
         "    (void)again;\n")], 3, "main calls count_integers a second time"),
    ("check handed another interval",
     [qx("    check(interval);\n", "    const Interval other{};\n    check(other);\n")],
     3, "check is not handed the interval that read_interval read"),
    ("the count handed another interval",
     [qx("    check(interval);\n", "    check(interval);\n    const Interval other{};\n"),
      qx("count_integers(&interval)", "count_integers(&other)")],
     3, "count_integers is not handed the interval that check checked"),
    ("check called on some paths only",
     [qx("    check(interval);\n",
         "    if (interval.b != 1) {\n        check(interval);\n    }\n")],
     3, "main runs check on some paths only"),
    ("check called in a loop",
     [qx("    check(interval);\n",
         "    for (int pass = 0; pass < 1; ++pass) {\n        check(interval);\n    }\n")],
     3, "a ForStmt on main's path"),
    ("the order compared in floating point",
     [qx("static_cast<long long>(a)*d <= static_cast<long long>(c)*b",
         "static_cast<double>(a)/b <= static_cast<double>(c)/d")], 3, "IntegralToFloating"),
    ("no contract above count_integers", [contract(lambda text: "")], 3, "no /*@ ... */ contract"),
    ("a contract on memory only",
     [contract(lambda text: "/*@ requires \\valid_read(interval);\n    assigns \\nothing;\n*/")],
     3, "no requires clause on values"),
    ("a named predicate in the contract",
     [contract(lambda text: text.replace("*/", "requires in_bounds(interval);\n*/"))],
     3, "'in_bounds'"),
]


ORDER = "    assert(static_cast<long long>(a)*d <= static_cast<long long>(c)*b);\n"
NOT_EMPTY = '    assert(line_read && "ratspan.in is not empty");\n'
HELPER = ("bool written_out(int printed, {}) {{\n{}    return printed > 0 && {};\n}}\n\n"
          "}}  // namespace\n")
WINDOWS_GUARD = "    return input_open && std::filesystem::equivalent("

# Cases that hold each build's text to the texts proven, and the Windows
# text to the claims; every other fault is one of the POSIX text alone,
# which is all that they prove (checks.py --text POSIX), and every control
# is proven in full.
EVERY_BUILD = [
    ("the order check under #if __GNUC__ < 5, which clang passes and g++ 12 drops",
     [qx(ORDER, "#if __GNUC__ < 5\n" + ORDER + "#endif\n")],
     3, "release's command (/usr/bin/c++) compiles other tokens of the source folder"),
    ("the count compiled otherwise for s390x",
     [qx(COUNT, "#ifdef __s390x__\n    const std::int32_t count = 0;\n#else\n" + COUNT +
         "#endif\n")], 3, "s390x's command"),
    ("on Windows, main cuts the line at its first CR",
     [qx("#include <cstdlib>\n", "#include <cstdlib>\n#include <cstring>\n"),
      qx(NOT_EMPTY, NOT_EMPTY + "#if !defined(__unix__)\n"
         "    if (char* const end = std::strchr(line, '\\r')) {\n        *end = '\\0';\n    }\n"
         "#endif\n")],
     3, "the Windows text: ratspan_qx.cpp:"),
    ("on Windows, ratspan.out opened where ratspan.in did not open",
     [qx(WINDOWS_GUARD, "    (void)input_open;\n    return std::filesystem::equivalent(")],
     1, "in the Windows text, under LP64: counterexample: ratspan.out is not opened though it "
     "is not ratspan.in"),
    ("on Windows, ratspan.in compared with itself",
     [qx('equivalent("ratspan.in", "ratspan.out"', 'equivalent("ratspan.in", "ratspan.in"')],
     3, "output_is_the_input calls equivalent with arguments that the list of calls does not "
     "allow"),
    ("the count written and ratspan.out closed as two arguments of one call",
     [qx(WRITE, '    const bool written = written_out(std::printf("%d\\n", count), '
         "std::fclose(stdout));\n"),
      qx("}  // namespace\n", HELPER.format("int closed", "", "closed == 0"))],
     3, "two parts with side effects, whose order C++ leaves open"),
    ("an operand writes a local that the other operand reads",
     [qx("    const bool line_read =", "    int tries = 0;\n"
         "    const bool line_read = (tries = 1) + tries > 0 &&")],
     3, "one part may write what another reads, in an order that C++ leaves open"),
    ("a helper of main named _assert, whose third argument the builds may compile otherwise",
     [qx("}  // namespace\n", "void _assert(const char*, const char*, int) {}\n\n"
         "}  // namespace\n")], 3, "the source folder defines _assert"),
    ("the count's line handed to a helper with the count, a pure argument",
     [qx(WRITE, '    const bool written = written_out(std::printf("%d\\n", count), count);\n'),
      qx("}  // namespace\n", HELPER.format(
          "std::int32_t count", "    (void)count;\n",
          "std::ferror(stdout) == 0 && std::fclose(stdout) == 0"))], 0, PROVED),
    ("printf's result compared the other way round",
     [qx('std::printf("%d\\n", count) > 0', '0 < std::printf("%d\\n", count)')], 0, PROVED),
    ("the Windows branch's error code renamed", [rename("not_examined", "ignored")], 0, PROVED),
]

# checks.py with its two quotes read from the case's copies.
RUNNER = ("import sys; sys.path.insert(0, sys.argv[1]); import z3, checks; checks.z3 = z3; "
          "checks.REFUSALS, checks.CALLS_QUOTE = sys.argv[2:4]; "
          "sys.argv = ['checks.py', *sys.argv[4:]]; checks.main()")
# The builds' configurations that proof/run's configure_presets writes.
PRESETS = os.path.join(ROOT, "build", "proof", "presets")


def run(case, claims):
    name, edits, status, expected = case
    every = status == 0 or case in EVERY_BUILD
    with tempfile.TemporaryDirectory() as folder:
        sources = os.path.join(folder, "src")
        shutil.copytree(os.path.join(ROOT, "src"), sources)
        shutil.copy(os.path.join(ROOT, "README.md"), os.path.join(folder, "README.md"))
        shutil.copy(os.path.join(ROOT, "proof", "README.md"), os.path.join(folder, "proof.md"))
        for edit in edits:
            edit(sources)
        result = subprocess.run(["/usr/bin/python3", "-c", RUNNER, os.path.join(ROOT, "proof"),
                                 os.path.join(folder, "README.md"),
                                 os.path.join(folder, "proof.md"), sources, PRESETS,
                                 *([] if every else ["--text", "POSIX"])],
                                capture_output=True, text=True)
    output = result.stdout + result.stderr
    proved = [line.split(": ", 2 if line.startswith("  z3:") else 1)[-1]
              for line in output.split("\n") if line.startswith(("  z3: proved: ", "  checked: "))]
    good = result.returncode == status and expected in output and (
        status != 0 or proved == claims)
    verdict = "ok  " if good else "FAIL"
    return good, f"{verdict} exit {result.returncode} (wanted {status}): {name}", output


def main():
    if shutil.which("clang-format") is None:
        sys.exit("checks_test: clang-format is missing, which two controls need")
    listed = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "proof", "checks.py"),
                             "--claims"], capture_output=True, text=True, check=True)
    claims = listed.stdout.strip().split("\n")
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        cases = CASES + EVERY_BUILD
        results = list(pool.map(run, cases, [claims] * len(cases)))
    for good, line, output in results:
        print(line)
        if not good:
            print("    " + output.strip().replace("\n", "\n    "))
    sys.exit(0 if all(good for good, _, _ in results) else 1)


if __name__ == "__main__":
    main()
