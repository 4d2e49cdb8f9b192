#!/usr/bin/python3
"""Known faults that the proof must catch, each a precise textual edit of one
source file. `proof/run --faults` applies each to a fresh copy of src/ and
requires the proof of that copy to fail or to refuse the copy; a fault whose
text is not found exactly once stops the run, so that a changed source never
lets a fault silently become a no-op.

usage: faults.py count | name N | apply N SOURCE_DIR   (N counts from 1)
"""
import sys

# (what the fault is, file under src/, the text replaced, its replacement)
FAULTS = [
    ("a correction step dropped (left end)", "interval.cpp",
     "    if (lo * b < a) {\n        ++lo;\n    }\n", ""),
    ("<= for < in a correction (left end)", "interval.cpp",
     "if (lo * b < a) {", "if (lo * b <= a) {"),
    (">= for > in a correction (right end)", "interval.cpp",
     "if (hi * d > c) {", "if (hi * d >= c) {"),
    ("the open-end step skipped (left end)", "interval.cpp",
     "    if (open == '(' && lo * b == a) {\n        ++lo;\n    }\n",
     "    if (open == '(' && lo * b == a) {\n    }\n"),
    ("the bounds widened to 2*10^9", "ratspan_qx.cpp",
     "constexpr std::int32_t inf = 1000000000;", "constexpr std::int32_t inf = 2000000000;"),
    ("the 64-bit cast dropped from the order check", "ratspan_qx.cpp",
     "static_cast<long long>(a)*d <=", "a*d <="),
    # Edits outside the text of the functions: only a proof of what the
    # compiler reads sees them.
    ("inf redefined by a macro after the constant", "ratspan_qx.cpp",
     "constexpr std::int32_t inf = 1000000000;\n",
     "constexpr std::int32_t inf = 1000000000;\n#define inf 2000000000\n"),
    ("a comment ending in a backslash swallows the floor's step", "interval.cpp",
     "    if (hi * d > c) {\n", "    if (hi * d > c) {  // one step down \\\n"),
    ("`if` redefined to negate its condition", "interval.cpp",
     "std::int32_t count_integers(const Interval& interval) {",
     "#define if(x) if (!(x))\nstd::int32_t count_integers(const Interval& interval) {"),
    ("main does not call check", "ratspan_qx.cpp", "    check(interval);\n\n", ""),
    ("main counts before it checks", "ratspan_qx.cpp",
     "    check(interval);\n\n    const std::int32_t count = count_integers(interval);\n",
     "    const std::int32_t count = count_integers(interval);\n\n    check(interval);\n"),
    ("NDEBUG left defined, so a release build drops the checks", "ratspan_qx.cpp",
     "#undef NDEBUG\n", ""),
    # The reader.
    ("the scan starts at line + 2", "interval.cpp",
     "char* end = line + 1;", "char* end = line + 2;"),
    ("the white-space-only tail check dropped", "interval.cpp",
     "    return *text == '\\0';\n", "    return true;\n"),
    ("a digit bound off by one", "interval.cpp",
     "ch >= '0' && ch <= '9'", "ch >= '0' && ch <= ':'"),
    ("the saturation bound 2^30", "interval.cpp",
     "std::int64_t{1} << 31", "std::int64_t{1} << 30"),
]


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "count":
        print(len(FAULTS))
        return
    if len(sys.argv) < 3 or not sys.argv[2].isdigit() or not 1 <= int(sys.argv[2]) <= len(FAULTS):
        sys.exit(__doc__.split("\n\n")[1])
    name, file, old, new = FAULTS[int(sys.argv[2]) - 1]
    if sys.argv[1] == "name" and len(sys.argv) == 3:
        print(name)
        return
    if sys.argv[1] != "apply" or len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    path = f"{sys.argv[3]}/{file}"
    with open(path, encoding="utf-8") as source:
        text = source.read()
    found = text.count(old)
    if found != 1:
        sys.exit(f"fault '{name}': expected its text once in {file}, found it {found} times")
    with open(path, "w", encoding="utf-8") as source:
        source.write(text.replace(old, new))


if __name__ == "__main__":
    main()
