#!/usr/bin/python3
"""Which functions of the reader and the count a fault changed, so that a
fault run proves again only those: a function's proof rests on its own text,
its contract and the contracts of what it calls, and those stand in comments
of their own. Reads the two texts as the C preprocessor leaves them
(comments kept), splits each into its top-level pieces (a comment, a
declaration, a function definition) and compares them piece by piece.

Prints the names of the function definitions that differ, one a line, or
ALL when anything else differs: a contract, the logic, a declaration, or
the pieces themselves (a function added, moved or removed). Cost: linear in
the text.

usage: changed.py PROVEN.i CHANGED.i
"""
import re
import sys


def pieces(text):
    """(kind, name, text) for each top-level piece; kind is comment,
    function or other."""
    result = []
    start = depth = 0
    i = 0
    body_opened_after_paren = False

    def close(end, kind, name=""):
        piece = text[start:end].strip()
        if piece:
            result.append((kind, name, piece))

    while i < len(text):
        if text.startswith("/*", i) or text.startswith("//", i):
            end = text.find("*/", i + 2) + 2 if text[i + 1] == "*" else text.find("\n", i)
            end = len(text) if end < 2 or end == -1 else end
            if depth == 0:
                close(i, "other")
                start = i
                close(end, "comment")
                start = end
            i = end
            continue
        ch = text[i]
        if ch in "\"'":
            i += 1
            while i < len(text) and text[i] != ch:
                i += 2 if text[i] == "\\" else 1
        elif ch == "{":
            if depth == 0:
                body_opened_after_paren = text[start:i].rstrip().endswith(")")
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0 and body_opened_after_paren:
                head = text[start:text.index("(", start)]
                close(i + 1, "function", re.findall(r"[A-Za-z_]\w*", head)[-1])
                start = i + 1
        elif ch == ";" and depth == 0:
            close(i + 1, "other")
            start = i + 1
        i += 1
    close(len(text), "other")
    return result


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[-1])
    proven, changed = (pieces(open(path, encoding="utf-8").read()) for path in sys.argv[1:])
    same_shape = [(kind, name) for kind, name, _ in proven] == [
        (kind, name) for kind, name, _ in changed]
    differing = [(kind, name) for (kind, name, a), (_, _, b) in zip(proven, changed) if a != b]
    if not same_shape or any(kind != "function" for kind, _ in differing):
        print("ALL")
        return
    for _, name in differing:
        print(name)


if __name__ == "__main__":
    main()
