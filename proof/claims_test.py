#!/usr/bin/python3
"""The self-test of proof/claims.py: puts each case below into a fresh copy
of src/ and of proof/README.md and requires claims.py to give the case's
exit status and to say the case's words. The faults show that a changed,
deleted, added or unquoted claim fails, and the controls that white space,
the comments between items and a sibling no claim uses do not. An edit whose
text is not found exactly once stops the test, so that a changed source
never turns a case into a no-op.

Every case but the first runs claims.py with a stand-in for checks.py (as
--checks): "agree" lists the z3 claims that the copy's README quotes, or
answers with checks.py's usage when it quotes none, so that those cases
judge the ACSL quotes alone; the others list fixed claims or fail. The first
case runs the real proof/checks.py on the unchanged tree.

Cost: about 25 runs of claims.py, each well under a second, run in
parallel: a second or two. Needs what checks.py --claims needs.

usage: claims_test.py   (exit 0 when every case gives its status)
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROOF = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(PROOF)

# Stand-ins for checks.py --claims SOURCE_DIR, run with the case's README in
# CLAIMS_README.
STAND_INS = {
    "agree": f"""import os, sys
sys.path.insert(0, {PROOF!r})
import claims
with open(os.environ["CLAIMS_README"], encoding="utf-8") as readme:
    _, quoted = claims.read_section(readme.read())
if not quoted:
    print("usage: checks.py SOURCE_DIR", file=sys.stderr)
    sys.exit(2)
print(quoted[0][1])
""",
    "usage": 'import sys\nprint("usage: checks.py SOURCE_DIR", file=sys.stderr)\nsys.exit(2)\n',
    "two": 'print("the range claim\\nthe order claim")\n',
    "broken": 'import sys\nprint("z3: out of memory", file=sys.stderr)\nsys.exit(1)\n',
}

COMPLETE = (" @ ensures complete:\n"
            " @  (\\exists char *e, *m, *l, *r, *t; notation_line{Pre}(line, e, m, l, r, t)) ==>\n"
            " @  \\result == no_fault;\n")
COUNT = "\\result == (hi - lo + 1 >= 0 ? hi - lo + 1 : 0);"
ALPHABET = "space_char(ch) || digit_char(ch) || ch == '+' || ch == '-' || literal_char(ch);"
BLANKS = "end_is(m + 1, t, c, d) &&\n @    blank_run(t, e);"
RANGE = (" @ requires -1000000000 <= interval->a <= 1000000000 && "
         "-1000000000 <= interval->c <= 1000000000;")
SECTION = "## What is claimed\n"
Z3 = "```text\nthe range claim\nthe order claim\n```\n\n### `read_interval`"
DEFINITION = "void f(void)"


def without_z3_quote(folder):
    """The README's quote of the z3 claims taken out, for the cases that
    quote claims of their own or none."""
    path = os.path.join(folder, "README.md")
    with open(path, encoding="utf-8") as source:
        text = source.read()
    start = text.index("```text\n", text.index("## What is claimed"))
    end = text.index("```\n", start + len("```text\n")) + len("```\n")
    with open(path, "w", encoding="utf-8") as source:
        source.write(text[:start] + text[end:])


def replace(file, old, new):
    """An edit of src/FILE, or of the README when FILE is README."""
    def edit(folder):
        path = os.path.join(folder, "README.md" if file == "README" else f"src/{file}")
        with open(path, encoding="utf-8") as source:
            text = source.read()
        if text.count(old) != 1:
            sys.exit(f"{file}: expected {old!r} once, found it {text.count(old)} times")
        with open(path, "w", encoding="utf-8") as source:
            source.write(text.replace(old, new))
    return edit


def readme():
    with open(os.path.join(PROOF, "README.md"), encoding="utf-8") as file:
        return file.read()


def between(start, end):
    """The README's text from START up to END."""
    text = readme()
    return text[text.index(start):text.index(end)]


def quote_of(name):
    """The README's quote of the definition NAME, blank line after it included."""
    text = readme()
    start = text.index(f"predicate {name}")
    end = text.index(";\n", start) + 2
    return text[start:end + (text[end] == "\n")]


def stale_lines(folder, name):
    """The README's table gives the script one line more than it has."""
    path = os.path.join(folder, "README.md")
    with open(path, encoding="utf-8") as file:
        text = file.read()
    row = re.search(rf"\| `proof/{re.escape(name)}` \| (\d+) \|", text)
    text = text[:row.start(1)] + str(int(row.group(1)) + 1) + text[row.end(1):]
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def unlisted(folder, name):
    """The README's table without the script's row."""
    path = os.path.join(folder, "README.md")
    with open(path, encoding="utf-8") as file:
        text = file.read()
    text = re.sub(rf"\| `proof/{re.escape(name)}` \|[^\n]*\n", "", text)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


# (case, stand-in, edits, expected status, words the output must hold)
CASES = [
    ("unchanged, with the real checks.py", None, [], 0, "match README.md's quotes"),
    ("unchanged", "agree", [], 0, "match README.md's quotes"),
    # The claims changed in the sources.
    ("`ensures complete` deleted", "agree", [replace("interval.h", COMPLETE, "")], 1,
     "`ensures complete` is quoted but is not in the sources"),
    ("the count's result left free", "agree",
     [replace("interval.h", COUNT, COUNT.replace(": 0)", ": \\result)"))], 1,
     "count_integers: `ensures #1` differs from its quote"),
    ("the alphabet widened", "agree",
     [replace("interval_logic.h", ALPHABET, ALPHABET.replace(");", ") || ch == '.';"))], 1,
     "predicate notation_char differs from its quote"),
    ("a requires added", "agree",
     [replace("interval.h", " @ requires \\valid(interval);\n",
              " @ requires \\valid(interval);\n @ requires line[0] == '(';\n")], 1,
     "`requires #5` is in the sources but is not quoted"),
    ("a second contract of read_interval, before its definition", "agree",
     [replace("interval.c", "\nFault read_interval(char* line, Interval* interval) {",
              "\n/*@ requires \\true; */\nFault read_interval(char* line, Interval* interval) {")],
     1, "read_interval has 2 contracts in the sources"),
    ("read_interval's contract left out by a condition", "agree",
     [replace("interval.h", "/*@\n @ requires string(line)",
              "#if 0\n/*@\n @ requires string(line)"),
      replace("interval.h", "Fault read_interval(char* line, Interval* interval);",
              "#endif\nFault read_interval(char* line, Interval* interval);")], 1,
     "read_interval has 0 contracts in the sources"),
    ("a comment within the count's contract changed", "agree",
     [replace("interval.h", "written out: z3 is much slower", "written out")], 1,
     "count_integers: `ensures #1` differs from its quote"),
    ("the count's assigns moved above a requires", "agree",
     [replace("interval.h", f"{RANGE}\n @ terminates \\true;\n @ assigns \\nothing;\n",
              f" @ terminates \\true;\n @ assigns \\nothing;\n{RANGE}\n")], 1,
     "differs from its quote in its order or its comments"),
    ("a quoted predicate deleted", "agree",
     [replace("interval_logic.h",
              " @ predicate char_at{L}(char* s, integer i, integer ch) = s[i] == ch;\n", "")], 1,
     "predicate char_at is quoted but is not in the sources"),
    ("a new predicate, unquoted, used by a quoted one", "agree",
     [replace("interval_logic.h", BLANKS, "end_is(m + 1, t, c, d) &&\n @    tail(t, e);"),
      replace("interval_logic.h", " @ // Both ends with the ',' between them",
              " @ predicate tail{L}(char* t, char* e) = blank_run(t, e);\n"
              " @ // Both ends with the ',' between them"),
      replace("README", "end_is(m + 1, t, c, d) &&\n   blank_run(t, e);",
              "end_is(m + 1, t, c, d) &&\n   tail(t, e);")], 1,
     "the claims use predicate tail, which is not quoted"),
    # What is not a change of the claims.
    ("a sibling predicate that no claim uses", "agree",
     [replace("interval_logic.h", " @ predicate closing_char(",
              " @ predicate sign_char(integer ch) = ch == '+' || ch == '-';\n"
              " @ predicate closing_char(")], 0, "match README.md's quotes"),
    ("lines joined and broken anew, margins changed", "agree",
     [replace("interval.h", " @ ensures complete:\n @  (", " @ ensures complete: ("),
      replace("interval_logic.h", "predicate digit_char(integer ch) = '0' <= ch <= '9';",
              "predicate digit_char(integer ch) =\n      '0' <= ch <=   '9';")],
     0, "match README.md's quotes"),
    ("a comment between definitions changed", "agree",
     [replace("interval_logic.h", "and the decimal digits.", "and the ten digits.")], 0,
     "match README.md's quotes"),
    # ACSL that claims.py does not read.
    ("an inductive definition", "agree",
     [replace("interval_logic.h", " @ predicate closing_char(",
              " @ inductive even(integer n) { case zero: even(0); }\n"
              " @ predicate closing_char(")], 3, "ACSL this script does not read"),
    ("a contract before no function", "agree",
     [replace("interval.h", "typedef struct Interval {",
              "/*@ requires \\true; */\nint table[2];\ntypedef struct Interval {")], 3,
     "a contract before no function declaration"),
    # The quotes changed.
    ("no section of the claims", "agree", [replace("README", SECTION, "## Claimed\n")], 1,
     "has no one section"),
    ("a quote weakened", "agree",
     [replace("README", "(open == '(' ==> n*b > a >= (n-1)*b)",
              "(open == '(' ==> n*b >= a >= (n-1)*b)")], 1,
     "predicate first_integer differs from its quote"),
    ("the quote of read_interval's contract deleted", "agree",
     [replace("README", between("```acsl\n/*@", "### `count_integers`"), "")], 1,
     "the section quotes 0 contracts of read_interval"),
    ("the declaration under read_interval's quote deleted", "agree",
     [replace("README", "Fault read_interval(char* line, Interval* interval);\n", "")], 1,
     "a contract before no function declaration"),
    ("a predicate reached only through decimal's axioms unquoted", "agree",
     [replace("README", quote_of("unchanged"), "")], 1,
     "the claims use predicate unchanged, which is not quoted"),
    ("a predicate no claim uses quoted", "agree",
     [replace("README", "predicate closing_char(",
              "predicate plain_char(integer ch) = space_char(ch) || digit_char(ch) || "
              "ch == '+' || ch == '-';\n\npredicate closing_char(")], 1,
     "predicate plain_char is quoted but no claim uses it"),
    ("a lemma quoted", "agree",
     [replace("README", "predicate closing_char(",
              "lemma ascii_byte: \\forall char c; (unsigned char)c < 128 ==> "
              "(unsigned char)c == c;\n\npredicate closing_char(")], 1,
     "quotes the lemma ascii_byte"),
    ("the contract of a function that is not claimed quoted", "agree",
     [replace("README", "### `count_integers`",
              f"```acsl\n/*@ assigns \\nothing; */\n{DEFINITION};\n```\n\n### `count_integers`")],
     1, "quotes the contract of f, which is not claimed"),
    # The faults and the table of scripts.
    ("two faults of the enumeration exchanged", "agree",
     [replace("interval.h", "    second_slash_left,      // a second '/' in the left end\n"
              "    second_slash_right,     // a second '/' in the right end\n",
              "    second_slash_right,     // a second '/' in the right end\n"
              "    second_slash_left,      // a second '/' in the left end\n")], 1,
     "the declaration of Fault differs from its quote"),
    ("a fault's comment changed", "agree",
     [replace("interval.h", "// a second '/' in the left end", "// two '/' on the left")], 0,
     "match README.md's quotes"),
    ("a script's lines stated otherwise", "agree",
     [lambda folder: stale_lines(folder, "changed.py")], 1,
     "gives proof/changed.py"),
    ("a script of proof/ left out of the table", "agree",
     [lambda folder: unlisted(folder, "faults.py")], 1,
     "lists proof/faults.py 0 times, not once"),
    # The z3 claims.
    ("z3 claims quoted and listed alike", "two",
     [without_z3_quote, replace("README", "### `read_interval`", Z3)],
     0, "match README.md's quotes"),
    ("a z3 claim listed but not quoted", "two",
     [without_z3_quote, replace("README", "### `read_interval`", Z3),
      replace("README", "the order claim\n", "")], 1,
     "`the order claim` is listed by checks.py --claims but not quoted"),
    ("z3 claims listed and none quoted", "two", [without_z3_quote], 1, "in 0 ```text blocks"),
    ("z3 claims quoted but checks.py cannot list them", "usage",
     [without_z3_quote, replace("README", "### `read_interval`", Z3)], 1, "it has no --claims"),
    ("checks.py --claims failing", "broken", [], 2, "failed with status 1"),
    ("the range claim's quote changed, with the real checks.py", None,
     [replace("README", "only when 1 <= b, d <= 10^9", "only when 1 <= b, d <= 2*10^9")], 1,
     "is quoted but checks.py --claims does not list it"),
]


def run(case):
    name, stand_in, edits, status, words = case
    with tempfile.TemporaryDirectory() as folder:
        shutil.copytree(os.path.join(ROOT, "src"), os.path.join(folder, "src"))
        shutil.copy(os.path.join(PROOF, "README.md"), os.path.join(folder, "README.md"))
        for edit in edits:
            edit(folder)
        command = [sys.executable, os.path.join(PROOF, "claims.py"),
                   os.path.join(folder, "src"), os.path.join(folder, "README.md")]
        if stand_in:
            script = os.path.join(folder, "checks.py")
            with open(script, "w", encoding="utf-8") as file:
                file.write(STAND_INS[stand_in])
            command += ["--checks", script]
        result = subprocess.run(command, capture_output=True, text=True, timeout=300,
                                env=dict(os.environ, CLAIMS_README=os.path.join(folder,
                                                                                "README.md")))
    output = result.stdout + result.stderr
    if result.returncode == status and words in " ".join(output.split()):
        return f"ok   {name}: status {status}"
    return (f"FAIL {name}: status {result.returncode}, expected {status} and the words "
            f"{words!r}\n{output}")


def main():
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        reports = list(pool.map(run, CASES))
    print("\n".join(reports))
    if any(not report.startswith("ok") for report in reports):
        sys.exit(1)


if __name__ == "__main__":
    main()
