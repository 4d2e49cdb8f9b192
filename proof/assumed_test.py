#!/usr/bin/python3
"""The self-test of proof/assumed.py: puts each case below into a fresh copy
of src/ (and of proof/README.md, where the case lists something there) and
requires assumed.py to give the case's exit status and to say the case's
words; and feeds it Frama-C outputs with and without warnings that
proof/README.md lists. The faults show each thing it refuses and an axiom
that is false though listed; the controls, that what it must let through
passes. An edit whose text is not found exactly once stops the test, so that
a changed source never turns a case into a no-op.

Cost: each case of the sources runs Frama-C twice and the model evaluation,
about 3 s of one core; run in parallel, about 20 s on 3 cores. Needs what
assumed.py needs (frama-c-base, Debian's /usr/bin/python3).

usage: assumed_test.py   (exit 0 when every case gives its status)
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSUMED = os.path.join(ROOT, "proof", "assumed.py")
# The release build's command for interval.c, as proof/run hands its
# output to Frama-C: preprocessed, comments kept.
PREPROCESS = ["gcc", "-E", "-C", "-x", "c", "-std=c11", "-O2", "-DNDEBUG"]


def replace(file, old, new):
    """An edit of a file of the copy of src/, or of README.md."""
    def edit(folder):
        path = os.path.join(folder, file)
        with open(path, encoding="utf-8") as source:
            text = source.read()
        if text.count(old) != 1:
            sys.exit(f"{file}: expected {old!r} once, found it {text.count(old)} times")
        with open(path, "w", encoding="utf-8") as source:
            source.write(text.replace(old, new))
    return edit


def cpp(old, new):
    return replace("src/interval.c", old, new)


def logic(old, new):
    return replace("src/interval_logic.h", old, new)


def readme(old, new):
    return replace("README.md", old, new)


LEFT_END = "    //@ assert left_end_taken_in: first_integer(lo, a, b, '[');\n"
COUNT = "int32_t count_integers(const Interval* interval) {\n"
COUNT_END = "    return hi < lo ? 0 : hi - lo + 1;\n}\n"
DECIMAL_EMPTY = "axiom decimal_empty{L}: \\forall char* p; decimal(p, p) == 0;\n"
FALSE_AXIOM = "axiom decimal_zero{L}: \\forall char *p, *q; decimal(p, q) == 0;\n"
EMPTY_MODEL = "- `decimal_empty`: no digit, no value.\n"


def added_axiom(axiom, model):
    """An axiom added to axiomatic Decimal, in src/ and in the README's quote,
    with its model in words."""
    return [logic(" @  " + DECIMAL_EMPTY, " @  " + DECIMAL_EMPTY + " @  " + axiom),
            readme(" " + DECIMAL_EMPTY, " " + DECIMAL_EMPTY + " " + axiom),
            readme(EMPTY_MODEL, EMPTY_MODEL + f"- `{axiom.split()[1].split('{')[0]}`: {model}\n")]


NEW_BLOCK = ("axiomatic Twice {\n logic integer twice(integer x);\n"
             " axiom twice_is_double: \\forall integer x; twice(x) == 2 * x;\n}\n")

# (what the case is, its edits, the exit status, what the output must say)
SOURCE_CASES = [
    ("unchanged", [], 0, "assumed: no admit; 2 axiomatic blocks and 7 axioms"),
    ("a check, which is proven, for an assertion",
     [cpp(LEFT_END, LEFT_END.replace("assert", "check"))], 0, "assumed: no admit"),
    ("admit in a plain comment and in an ACSL comment, not as a clause",
     [cpp(LEFT_END, "    /* //@ admit \\false; */\n" +
          LEFT_END.replace(";\n", "; // nothing to admit here\n"))], 0, "assumed: no admit"),
    ("the README's quote of an axiom reflowed",
     [readme(" axiom length_is_first{L}: \\forall char* s, integer i;\n   0 <= i",
             " axiom length_is_first{L}:\n  \\forall char* s, integer i; 0 <= i")],
     0, "assumed: no admit"),
    ("a true axiom added, quoted and with its model",
     added_axiom("axiom decimal_single{L}: \\forall char* p; \\base_addr(p) == \\base_addr(p) "
                 "==> decimal(p, p + 1) == *p - '0';\n", "one digit, its value."),
     0, "2 axiomatic blocks and 8 axioms"),

    ("an assertion admitted, and the ceiling's correction step dropped",
     [cpp("    if (lo * b < a) {\n        ++lo;\n    }\n" + LEFT_END,
          LEFT_END.replace("assert", "admit"))],
     3, "src/interval.c:"),
    ("admit \\false at the start of the count",
     [cpp(COUNT, COUNT + "    //@ admit \\false;\n")], 3, "an ACSL admit"),
    ("an admitted requires clause in a contract",
     [cpp(" @ requires \\valid(value);\n", " @ admit requires \\valid(value);\n")],
     3, "an ACSL admit"),
    ("admit in ghost code",
     [replace("src/interval_proof.h", "/@ assert notation_char(s[i]); @/",
              "/@ admit notation_char(s[i]); @/")],
     3, "an ACSL admit"),
    ("admit spelled by a macro in an annotation, which the preprocessor leaves unexpanded",
     [cpp(COUNT, "#define TRUSTED admit\n" + COUNT),
      cpp(LEFT_END, LEFT_END.replace("assert", "TRUSTED"))],
     3, "Frama-C refuses to read the reader and the count"),
    ("a false axiom, not listed",
     [logic(" @  " + DECIMAL_EMPTY, " @  " + DECIMAL_EMPTY + " @  " + FALSE_AXIOM)],
     3, "axiomatic Decimal is not quoted as written"),
    ("a false axiom, listed with a model",
     added_axiom(FALSE_AXIOM, "no value at all."), 1,
     "axiom decimal_zero is false for p = #1 + 0, q = #1 + 2; memory L: #1 = ['0' '9' 0]"),
    ("an axiom changed in src/ and not in the README",
     [logic("0 <= i < length(s) ==> s[i] != 0", "0 <= i <= length(s) ==> s[i] != 0")],
     3, "axiomatic Length is not quoted as written"),
    ("an axiom changed in src/ and in the README: listed, but false",
     [logic("0 <= i < length(s) ==> s[i] != 0", "0 <= i <= length(s) ==> s[i] != 0"),
      readme("0 <= i < length(s) ==> s[i] != 0", "0 <= i <= length(s) ==> s[i] != 0")],
     1, "axiom length_is_first is false for s = #1 + 0, i = 2"),
    ("a frame axiom that reads one character too many, listed",
     [logic("unchanged{L1, L2}(p, q) ==> decimal{L1}(p, q) == decimal{L2}(p, q)",
            "unchanged{L1, L2}(p, q) ==> decimal{L1}(p, q + 1) == decimal{L2}(p, q + 1)"),
      readme("unchanged{L1, L2}(p, q) ==> decimal{L1}(p, q) == decimal{L2}(p, q)",
             "unchanged{L1, L2}(p, q) ==> decimal{L1}(p, q + 1) == decimal{L2}(p, q + 1)")],
     1, "axiom decimal_frame is false for p = #1 + -1, q = #1 + -1; memory L1: #1"),
    ("an axiom that holds only for some order of pointers into different objects",
     [logic("\\base_addr(q) == \\base_addr(p) && p <= q ==>", "p <= q ==>"),
      readme("\\base_addr(q) == \\base_addr(p) && p <= q ==>", "p <= q ==>")],
     1, "axiom decimal_digit is not true whatever WP makes of what it leaves open (pointers "
        "into different objects compared"),
    ("a quote of a block that src/ no longer holds",
     [readme("### The warnings of Frama-C\n", "```acsl\n" + NEW_BLOCK + "```\n\n"
             "### The warnings of Frama-C\n")],
     3, "quotes \"axiomatic Twice {"),
    ("an axiom without its model in words",
     [readme("- `decimal_frame`: the definition reads no character outside [p, q).\n", "")],
     3, "axiom decimal_frame has no model in words"),
    ("an axiom of a logic function that has no model, listed",
     [logic(" @ logic integer two_31 = 2147483648;\n",
            " @ " + NEW_BLOCK.replace("\n", "\n @ ") + "\n @ logic integer two_31 = 2147483648;\n"),
      readme("### The warnings of Frama-C\n", "```acsl\n" + NEW_BLOCK + "```\n\n"
             "- `twice_is_double`: twice the value.\n\n### The warnings of Frama-C\n")],
     3, "axiom twice_is_double: no model evaluation for twice, which has no definition"),
    ("an axiom over int, listed",
     added_axiom("axiom decimal_int{L}: \\forall char* p, int n; decimal(p, p) == n - n;\n",
                 "zero."), 3, "no model evaluation for \\forall over int"),
    ("count_integers' definition compiled out: its contract alone",
     [cpp(COUNT, "#if 0\n" + COUNT), cpp(COUNT_END, COUNT_END + "#endif\n")],
     3, "count_integers, in interval.c's translation unit (named in src/interval.c, "
        "src/interval.h, src/ratspan_qx.cpp), has a contract but no body"),
    ("a helper declared with its contract, its body gone",
     [cpp("static bool is_digit(unsigned char ch) { return ch >= '0' && ch <= '9'; }",
          "static bool is_digit(unsigned char ch);")],
     3, "is_digit, in interval.c's translation unit (named in src/interval.c), has a "
        "contract but no body"),
    ("a function called with neither body nor contract",
     [cpp(COUNT, "int32_t tally(int32_t x);\n" + COUNT),
      cpp("    int32_t lo = a / b;\n", "    int32_t lo = a / b + tally(0);\n")],
     3, "tally, in interval.c's translation unit (named in src/interval.c), has neither"),
    ("a function of the C library called",
     [cpp("#include <stddef.h>\n", "#include <stddef.h>\n#include <string.h>\n"),
      cpp("    int32_t lo = a / b;\n", "    int32_t lo = a / b + (int32_t)strlen(\"\");\n")],
     3, "strlen, in interval.c's translation unit (named in src/interval.c), has neither "
        "a body nor a contract"),
    ("a header of the C library, nothing of it called: it brings no axioms",
     [cpp("#include <stddef.h>\n", "#include <stddef.h>\n#include <string.h>\n")],
     0, "assumed: no admit"),
    ("a function that neither the reader nor the count calls",
     [cpp(COUNT, "/*@ terminates \\true;\n @  assigns \\nothing; */\n"
          "static int32_t unused(void) { return 0; }\n\n" + COUNT)],
     3, "unused, in interval.c's translation unit (named in src/interval.c), is called by "
        "neither count_integers nor prepare_line nor read_interval"),
]

PEDANTIC = ("[wp:pedantic-assigns] build/proof/run/interval.c:73: Warning: \n"
            "  No 'assigns \\result \\from ...' clause for function 'convert'returning "
            "pointer type.\n  Callers assumptions might be imprecise.\n")
GOALS = "[wp] 34 goals scheduled\n[wp] Proved goals:   32 / 34\n  Qed:             0 \n"
# (what the case is, the run, Frama-C's output, the exit status, what the output must say)
WARNING_CASES = [
    ("no warning", "functions-cvc4", GOALS, 0, ""),
    ("convert's missing \\from, in the functions' run", "functions-cvc4", GOALS + PEDANTIC, 0, ""),
    ("the missing RTE guards, in a lemmas' run", "lemmas-z3",
     "[wp] Warning: Missing RTE guards\n" + GOALS, 0, ""),
    ("a missing \\from of another function", "functions-cvc4",
     PEDANTIC.replace("'convert'", "'match'"), 3, "for function 'match'returning"),
    ("the missing RTE guards in the functions' run", "functions-cvc4",
     "[wp] Warning: Missing RTE guards\n" + GOALS, 3, "functions-cvc4: [wp] Warning: Missing RTE"),
    ("a kernel warning of generated assigns", "smoke",
     "[kernel:annot:default-assigns] interval.c:9: Warning: \n  Neither code nor contract for "
     "function tally,\n  generating default assigns from the prototype\n" + GOALS, 3,
     "smoke: [kernel:annot:default-assigns] interval.c:9: Warning: Neither code nor contract "
     "for function tally, generating default assigns from the prototype"),
    ("the preprocessor's own warning", "functions-cvc4",
     "[kernel] Parsing interval.c (with preprocessing)\n"
     "interval.c:3: warning: \"inf\" redefined\n" + GOALS, 3, "interval.c:3: warning:"),
]


def run_sources(case):
    name, edits, status, expected = case
    with tempfile.TemporaryDirectory() as folder:
        sources, work = os.path.join(folder, "src"), os.path.join(folder, "work")
        shutil.copytree(os.path.join(ROOT, "src"), sources)
        shutil.copy(os.path.join(ROOT, "proof", "README.md"), os.path.join(folder, "README.md"))
        os.mkdir(work)
        for edit in edits:
            edit(folder)
        text = os.path.join(work, "read.i")
        preprocessed = subprocess.run(
            PREPROCESS + ["-I", sources, os.path.join(sources, "interval.c"), "-o", text],
            capture_output=True, text=True)
        if preprocessed.returncode != 0:
            return judge(name, status, expected, preprocessed)
        env = dict(os.environ, HOME=folder)
        result = subprocess.run(
            ["/usr/bin/python3", ASSUMED, "sources", sources, work,
             "--readme", os.path.join(folder, "README.md"), "--", "-c11", "-machdep",
             "gcc_x86_64", text],
            capture_output=True, text=True, env=env)
    return judge(name, status, expected, result)


def run_warnings(case):
    name, run, log, status, expected = case
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "wp.log")
        with open(path, "w", encoding="utf-8") as out:
            out.write(log)
        result = subprocess.run(["/usr/bin/python3", ASSUMED, "warnings", run, path],
                                capture_output=True, text=True)
    return judge(name, status, expected, result)


def judge(name, status, expected, result):
    output = result.stdout + result.stderr
    good = result.returncode == status and expected in output
    verdict = "ok  " if good else "FAIL"
    return good, f"{verdict} exit {result.returncode} (wanted {status}): {name}", output


def main():
    if shutil.which("frama-c") is None:
        sys.exit("assumed_test: frama-c is missing")
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        results = list(pool.map(run_sources, SOURCE_CASES)) + \
            list(pool.map(run_warnings, WARNING_CASES))
    for good, line, output in results:
        print(line)
        if not good:
            print("    " + output.strip().replace("\n", "\n    "))
    sys.exit(0 if all(good for good, _, _ in results) else 1)


if __name__ == "__main__":
    main()
