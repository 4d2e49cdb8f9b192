#!/usr/bin/python3
"""Known faults that the proof must catch, each a precise textual edit of one
source file. `proof/run --faults` applies each to a fresh copy of src/ and
requires the proof of that copy to fail; a fault whose text is not found
exactly once stops the run, so that a changed source never lets a fault
silently become a no-op.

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
