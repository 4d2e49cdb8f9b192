#!/usr/bin/python3
"""The self-test of proof/checks.py: puts each case below into a fresh copy
of src/ and requires checks.py to give the case's exit status and to name
the claim or the shape at fault. The faults show that each claim can fail,
that main's order is guarded and that each fault but the one of a line in
the notation must be asserted, once and with a text of its own; the
controls, harmless edits among them, must prove. An edit whose text is not
found exactly once stops the test, so that a changed source never turns a
case into a no-op.

Cost: 47 runs of checks.py, each under a second of one core, run in
parallel: 2 to 4 s on 15 cores, 16 s on 2. Needs what checks.py needs, and
clang-format for two controls.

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
CLAIMS = 8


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


def fault_line(name):
    """The pattern of main's assertion line that refuses the fault name."""
    return rf"    assert\(fault != {name} &&.*\n"


def rename(word, new):
    def edit(folder):
        text = read(folder, "ratspan_qx.cpp")
        if not re.search(rf"\b{word}\b", text):
            sys.exit(f"ratspan_qx.cpp: no {word} to rename")
        write(folder, "ratspan_qx.cpp", re.sub(rf"\b{word}\b", new, text))
    return edit


def contract(change):
    """An edit of the /*@ ... */ text just above count_integers' declaration."""
    def edit(folder):
        before, _, after = read(folder, "interval.hpp").partition(DECLARATION)
        start = before.rindex("/*@")
        end = before.index("*/", start) + 2
        write(folder, "interval.hpp",
              before[:start] + change(before[start:end]) + before[end:] + DECLARATION + after)
    return edit


def clang_format(columns):
    def edit(folder):
        style = f"{{BasedOnStyle: Google, IndentWidth: 4, ColumnLimit: {columns}}}"
        files = [os.path.join(folder, file) for file in ("ratspan_qx.cpp", "interval.hpp")]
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


COUNT = "    const std::int32_t count = count_integers(&interval);\n"

# (what the case is, its edits, the exit status, what the output must say)
CASES = [
    ("unchanged", [], 0, "order: main reads"),
    ("locals of main renamed",
     [rename("line", "text"), rename("line_read", "have_text"), rename("read_failed", "broken"),
      rename("fault", "found")], 0, "order: main reads"),
    ("comments and blank lines added",
     [qx("    check(interval);\n",
         "    check(interval);\n    // From here on the count is exact.\n\n"),
      qx("    assert(fault != no_comma",
         "\n    // The shape found, now the numbers.\n    assert(fault != no_comma")],
     0, "order: main reads"),
    ("reformatted by clang-format with 80 columns", [clang_format(80)], 0, "order: main reads"),
    # 60 columns split an assertion's message into two literals.
    ("reformatted by clang-format with 60 columns", [clang_format(60)], 0, "order: main reads"),
    ("sizeof written with parentheses", [qx("sizeof line", "sizeof(line)")],
     0, "order: main reads"),
    ("the contract with @ leaders and a named clause",
     [contract(lambda text: text.replace("\n    requires 1", "\n  @ requires denominators: 1")
               .replace("\n    ", "\n  @ "))], 0, "order: main reads"),
    # The reader returns one fault, so at most one assertion can fail.
    ("two fault assertions swapped",
     [qx_re(f"({fault_line('second_slash_left')})({fault_line('second_slash_right')})",
            r"\2\1")], 0, "order: main reads"),
    ("a value given in Fault, from an earlier one",
     [replace("interval.hpp", "    bad_left_numerator,",
              "    bad_left_numerator = 2 * text_before_opening + 12,")], 0, "order: main reads"),

    ("the bounds widened to 2*10^9",
     [qx("std::int32_t inf = 1000000000;", "std::int32_t inf = 2000000000;")],
     1, "NOT PROVED: range: holds exactly"),
    ("inf redefined by a macro after the constant",
     [qx("std::int32_t inf = 1000000000;\n",
         "std::int32_t inf = 1000000000;\n#define inf 2000000000\n")],
     1, "NOT PROVED: range: holds exactly"),
    ("the range bound of b written inf + 1", [qx("b <= inf &&", "b <= inf + 1 &&")],
     1, "NOT PROVED: range: holds exactly"),
    ("a range test that overflows", [qx("a <= inf &&", "a + inf <= 2 * inf &&")],
     1, "NOT PROVED: range: no operation overflows"),
    ("the 64-bit cast dropped from the order check",
     [qx("static_cast<long long>(a)*d <=", "a*d <=")],
     1, "NOT PROVED: order: no operation overflows"),
    ("the order check multiplies by the wrong denominator",
     [qx("static_cast<long long>(c)*b", "static_cast<long long>(c)*d")],
     1, "NOT PROVED: order: with b, d >= 1"),
    ("'{' taken for an opening bracket", [qx("open == '['", "open == '{'")],
     1, "NOT PROVED: brackets: hold exactly"),
    ("a bracket test that overflows", [qx("open == '('", "(open - '(') * inf == 0")],
     1, "NOT PROVED: brackets: no operation overflows"),
    ("the count requires what no check gives",
     [contract(lambda text: text.replace("*/", "requires interval->close == ']';\n*/"))],
     1, "NOT PROVED: the three give count_integers' precondition"),
    ("Interval's first two members swapped",
     [replace("interval.hpp", "    int32_t a;   // left end a/b, as written: never reduced\n"
              "    int32_t b;   // 1 where the left end is a plain integer\n",
              "    int32_t b;\n    int32_t a;\n")],
     1, "NOT PROVED: range: holds exactly"),
    ("a fault assertion deleted", [qx_re(fault_line("no_closing"), "")],
     1, "fault = 5 (no_closing) passes every assertion"),
    ("a fault added to Fault that main does not assert",
     [replace("interval.hpp", "    text_before_closing     //",
              "    text_before_closing, line_too_long  //")],
     1, "fault = 15 (line_too_long) passes every assertion"),
    ("a fault assertion moved after the count",
     [qx_re(f"({fault_line('utf8_mark')})((?:.*\\n)*?{re.escape(COUNT)})", r"\2\1")],
     1, "fault = 3 (utf8_mark) passes every assertion"),
    ("the line in the notation refused too",
     [qx("    assert(fault != empty_line",
         '    assert(fault != no_fault && "the line is not in the notation");\n'
         "    assert(fault != empty_line")],
     1, "fault = 0 (no_fault), which the assertion fault != no_fault refuses"),
    ("the reader's contract reads the interval on another fault",
     [replace("interval.hpp", "in_notation: \\result == no_fault",
              "in_notation: \\result == empty_line")],
     1, "NOT PROVED: faults:"),

    ("main does not call check", [qx("    check(interval);\n\n", "")],
     3, "main does not read the line"),
    ("main counts before it checks",
     [qx("    check(interval);\n\n" + COUNT, COUNT + "\n    check(interval);\n")],
     3, "main does not read the line"),
    ("NDEBUG left defined, so a release build drops the checks",
     [qx("#undef NDEBUG\n", "")], 3, "NDEBUG is defined"),
    ("a statement between check and the count",
     [qx("    check(interval);\n", "    check(interval);\n    interval.open = '[';\n")],
     3, "main does not read the line"),
    ("the reader's result not asserted",
     [qx_re(r"(?:    assert\(fault != .*\n)+", "    (void)fault;\n")],
     3, "where only fault assertions"),
    ("the read's failure told after its assertion",
     [qx_re(r"(    tell_why\(!read_failed.*\n)(    assert\(!read_failed.*\n)", r"\2\1")],
     3, "main does not read the line"),
    ("a fault asserted twice, in place of another",
     [qx("fault != no_comma &&", "fault != second_comma &&")],
     3, "asserts fault != second_comma 2 times; it does not assert fault != no_comma"),
    ("two fault assertions with one text",
     [qx('fault != second_slash_right && "the right end',
         'fault != second_slash_right && "the left end')],
     3, "have the same text"),
    ("a fault assertion with an empty text", [qx_re(r'(fault != utf8_mark && )".*"', r'\1""')],
     3, "has an empty text"),
    ("a statement among the fault assertions",
     [qx("    assert(fault != no_comma", "    interval.open = '[';\n    assert(fault != no_comma")],
     3, "where only fault assertions"),
    ("a local of main hides a fault's name",
     [qx("    char line[200];\n", "    const Fault utf8_mark = no_fault;\n    char line[200];\n")],
     3, "names utf8_mark outside its assertion"),
    ("two faults of one value",
     [replace("interval.hpp", "    second_comma,", "    second_comma = 2 * utf16_text - 3,")],
     3, "empty_line and second_comma have the same value, 1"),
    ("no in_notation clause in the reader's contract",
     [replace("interval.hpp", "ensures in_notation:", "ensures read:")],
     3, "no single clause `ensures in_notation"),
    ("a 100-byte line", [qx("char line[200];", "char line[100];")],
     3, "main does not read the line"),
    ("main writes before the count",
     [qx("    char line[200];\n", '    std::printf("reading\\n");\n    char line[200];\n')],
     3, "calls printf"),
    ("the reason for a refusal written to the output",
     [qx("std::perror(what);", "std::puts(what);")],
     3, "tell_why, called before the count, calls puts"),
    ("main may return before the count",
     [qx("    char line[200];\n",
         "    if (!output_open) {\n        return 0;\n    }\n    char line[200];\n")],
     3, "return before the count"),
    ("count_integers called twice",
     [qx(COUNT, COUNT + "    const std::int32_t again = count_integers(&interval);\n"
         "    (void)again;\n")], 3, "more than once"),
    ("check returns early",
     [qx("    assert(1 <= b &&", "    if (a == 0) return;\n    assert(1 <= b &&")],
     3, "where only assertions may stand"),
    ("the order compared in floating point",
     [qx("static_cast<long long>(a)*d <= static_cast<long long>(c)*b",
         "static_cast<double>(a)/b <= static_cast<double>(c)/d")], 3, "check's assertion 2"),
    ("no contract above count_integers", [contract(lambda text: "")], 3, "no /*@ ... */ contract"),
    ("a contract on memory only",
     [contract(lambda text: "/*@ requires \\valid_read(interval);\n    assigns \\nothing;\n*/")],
     3, "no requires clause on values"),
    ("a named predicate in the contract",
     [contract(lambda text: text.replace("*/", "requires in_bounds(interval);\n*/"))],
     3, "'in_bounds'"),
]


def run(case):
    name, edits, status, expected = case
    with tempfile.TemporaryDirectory() as folder:
        sources = os.path.join(folder, "src")
        shutil.copytree(os.path.join(ROOT, "src"), sources)
        for edit in edits:
            edit(sources)
        result = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "proof", "checks.py"),
                                 sources], capture_output=True, text=True)
    output = result.stdout + result.stderr
    good = result.returncode == status and expected in output and (
        status != 0 or output.count("  z3: proved: ") == CLAIMS)
    verdict = "ok  " if good else "FAIL"
    return good, f"{verdict} exit {result.returncode} (wanted {status}): {name}", output


def main():
    if shutil.which("clang-format") is None:
        sys.exit("checks_test: clang-format is missing, which two controls need")
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(run, CASES))
    for good, line, output in results:
        print(line)
        if not good:
            print("    " + output.strip().replace("\n", "\n    "))
    sys.exit(0 if all(good for good, _, _ in results) else 1)


if __name__ == "__main__":
    main()
