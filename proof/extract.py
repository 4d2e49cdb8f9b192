#!/usr/bin/python3
"""Derives the C that the proof reads from the C++ sources, mechanically.

Takes exactly three things and nothing else: the Interval record from
src/interval.hpp, the function count_integers from src/interval.cpp, and from
src/ratspan_qx.cpp the bound `inf` and the function `check` with its three
assertions. Each assertion becomes a C function of its own that returns the
asserted condition, so that its contract can say exactly when it holds.

The translation is token by token and refuses whatever it does not know. It
allows the structured binding that opens each function (in C, one constant a
member, bound by position as C++ binds), std::int32_t locals, if, return,
the conditional operator, integer and character literals, the arithmetic,
comparison and logical operators, and static_cast<long long>; all of these
mean the same in C and C++ for int and long long operands. Anything else, or
a function of another shape, stops it with a message naming the file and the
text, so a changed source is never proven in a shape it no longer has. The
record is passed by value, as the binding copies it whole and nothing else
reads through the reference. The record is written with the same member
names, types and order as the C++ one; proof/layout.cpp ties the two
together with static_asserts. The hint assertions of proof/hints.acsl go into
count_integers where that file says.

usage: extract.py SOURCE_DIR OUTPUT_DIR
writes OUTPUT_DIR/record.h (the record) and OUTPUT_DIR/code.c (the functions).
"""
import os
import re
import sys

# C++ field types the record may use, and their C spelling.
FIELD_TYPES = {"std::int32_t": "int32_t", "char": "char"}

# The hint assertions put into count_integers.
HINTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hints.acsl")

# Names the proof gives the three assertions of check, in their source order.
CHECK_NAMES = ["check_range", "check_order", "check_brackets"]

TOKEN = re.compile(
    r"\s*(?:(?P<num>\d+)|(?P<chr>'(?:[^'\\\n]|\\.)')|(?P<id>[A-Za-z_]\w*)"
    r"|(?P<op>\+\+|--|<=|>=|==|!=|&&|\|\||[-+*/%<>=!?:;(){},\[\]&]))"
)
KEYWORDS = {"if", "else", "return", "const", "int32_t"}
OPERATORS = {"++", "--", "<=", ">=", "==", "!=", "&&", "||",
             "-", "+", "*", "/", "%", "<", ">", "=", "!", "?", ":", ";", "(", ")", "{", "}"}


class ShapeError(Exception):
    pass


def fail(where, message):
    raise ShapeError(f"{where}: {message}")


def read(path):
    try:
        with open(path, encoding="utf-8") as source:
            return source.read()
    except OSError as error:
        fail(path, f"cannot be read ({error.strerror})")


def strip_comments(text, where):
    # The functions taken hold no string literals, so "//" always starts a
    # comment; a block comment or a string is a shape this does not handle.
    if "/*" in text or '"' in text:
        fail(where, "holds a block comment or a string literal")
    text = re.sub(r"[ \t]*//[^\n]*", "", text)
    return re.sub(r"\n(?:[ \t]*\n)+", "\n", text)


def one_match(pattern, text, where, what):
    found = list(re.finditer(pattern, text, re.MULTILINE | re.DOTALL))
    if len(found) != 1:
        fail(where, f"expected exactly one {what}, found {len(found)}")
    return found[0]


def function_body(text, signature, where):
    """The text between the braces of a function whose signature line is given
    exactly; the body ends at the first line that is a lone "}"."""
    start = one_match(r"^" + re.escape(signature) + r" \{\n", text, where,
                      f"definition `{signature} {{`")
    end = re.compile(r"^\}\n", re.MULTILINE).search(text, start.end())
    if end is None:
        fail(where, f"`{signature}` has no closing brace at the start of a line")
    return text[start.end():end.start()]


def tokens(text, where):
    position, found = 0, []
    while True:
        match = TOKEN.match(text, position)
        if match is None:
            if text[position:].strip():
                fail(where, f"cannot translate the text at {text[position:position + 40]!r}")
            return found
        found.append(match.group(match.lastgroup))
        position = match.end()


def record(header):
    where = "src/interval.hpp"
    text = read(header)
    block = one_match(r"^struct Interval \{\n(.*?)^\};\n", text, where, "`struct Interval { ... };`")
    fields = []
    for line in block.group(1).splitlines():
        field = re.fullmatch(r"\s*(std::int32_t|char)\s+([a-z_]\w*);\s*(?://.*)?", line)
        if field is None:
            fail(where, f"Interval has a member line this does not translate: {line.strip()!r}")
        fields.append((FIELD_TYPES[field.group(1)], field.group(2)))
    if not fields:
        fail(where, "Interval has no members")
    return fields


def unpack(body, fields, where):
    """Translates the structured binding that opens the body. It binds by
    position, so the i-th name takes the i-th field whatever it is called.
    The binding copies the whole record, and nothing else reads through the
    reference, so in C the record is passed by value."""
    binding = re.match(r"\s*const auto \[([\w, ]+)\] = interval;\n", body)
    if binding is None:
        fail(where, "the body does not open with `const auto [...] = interval;`")
    names = [name.strip() for name in binding.group(1).split(",")]
    if len(names) != len(fields):
        fail(where, f"the binding names {len(names)} members, Interval has {len(fields)}")
    lines = [f"    const {kind} {name} = interval.{field};"
             for name, (kind, field) in zip(names, fields)]
    return "\n".join(lines) + "\n", names, body[binding.end():]


def translate(text, known, where):
    """Checks that the text uses only the C-and-C++ common subset this proof
    covers and returns it in C: std::int32_t becomes int32_t, and
    static_cast<long long>(x) becomes ((long long)(x))."""
    text = text.replace("std::int32_t", "int32_t")
    text = re.sub(r"static_cast<long long>\(", "(long long)(", text)
    names = set(known)
    # A cast to long long is the one use of `long` allowed; it is checked as
    # if it were not there.
    found = tokens(text.replace("(long long)", " "), where)
    for index, token in enumerate(found):
        if token[0].isalpha() or token[0] == "_":
            if token in KEYWORDS:
                continue
            if index >= 1 and found[index - 1] == "int32_t":
                names.add(token)  # a local declared here
                continue
            if token not in names:
                fail(where, f"uses `{token}`, which is not a member or a local")
        elif token[0].isdigit() or token[0] == "'":
            continue
        elif token not in OPERATORS:
            fail(where, f"uses the operator `{token}`")
    return text


def insert_hints(body, where):
    """Puts each hint of proof/hints.acsl before the one line of the body that
    starts with its anchor, indented as that line is."""
    hints, anchor = [], None
    for line in read(HINTS).splitlines():
        if line.startswith("before:"):
            anchor = line[len("before:"):].strip()
            hints.append((anchor, []))
        elif anchor is not None and line.strip():
            hints[-1][1].append(line.strip())
        elif anchor is None and line.strip() and not line.startswith("//"):
            fail(HINTS, f"text before the first `before:` line: {line.strip()!r}")
    lines = body.split("\n")
    for anchor, text in hints:
        found = [index for index, line in enumerate(lines) if line.strip().startswith(anchor)]
        if len(found) != 1:
            fail(where, f"expected one line starting with `{anchor}` for a hint, found {len(found)}")
        indent = lines[found[0]][:len(lines[found[0]]) - len(lines[found[0]].lstrip())]
        lines[found[0]:found[0]] = [indent + hint for hint in text]
    return "\n".join(lines)


def count_function(source, fields):
    where = "src/interval.cpp, count_integers"
    body = strip_comments(
        function_body(read(source), "std::int32_t count_integers(const Interval& interval)", where),
        where)
    opening, names, rest = unpack(body, fields, where)
    rest = translate(rest, names, where)
    if len(re.findall(r"\breturn\b", rest)) != 1 or not re.search(r"\n\s*return\b[^;]*;\s*$", rest):
        fail(where, "expected one return statement, as the last one")
    if re.search(r"\b(for|while|do|goto|switch)\b", rest):
        fail(where, "holds a loop or a jump")
    rest = insert_hints(rest, where)
    return ("int32_t count_integers(const struct Interval interval)\n{\n"
            + opening + rest.rstrip() + "\n}\n")


def split_assertions(rest, where):
    conditions, position = [], 0
    while True:
        start = re.compile(r"\s*assert\(").match(rest, position)
        if start is None:
            break
        depth, index = 1, start.end()
        while depth and index < len(rest):
            depth += {"(": 1, ")": -1}.get(rest[index], 0)
            index += 1
        if depth or not rest.startswith(";", index):
            fail(where, "an assert( has no matching `);`")
        conditions.append(rest[start.end():index - 1])
        position = index + 1
    if rest[position:].strip():
        fail(where, f"holds more than assertions: {rest[position:].strip()[:40]!r}")
    return conditions


def check_conditions(source, fields):
    """The bound `inf`, the binding's names and the three asserted conditions
    of check, in C."""
    where = "src/ratspan_qx.cpp"
    text = read(source)
    bound = one_match(r"^constexpr std::int32_t inf = (\d+);$", text, where,
                      "`constexpr std::int32_t inf = N;`")
    where += ", check"
    body = strip_comments(function_body(text, "void check(const Interval& interval)", where), where)
    opening, names, rest = unpack(body, fields, where)
    conditions = split_assertions(rest, where)
    if len(conditions) != len(CHECK_NAMES):
        fail(where, f"expected {len(CHECK_NAMES)} assertions, found {len(conditions)}")
    translated = []
    for condition in conditions:
        condition = translate(condition, names + ["inf"], where).strip()
        if ";" in condition or "=" in re.sub(r"[<>=!]=", "", condition):
            fail(where, "an assertion holds an assignment or a statement")
        translated.append(condition)
    return int(bound.group(1)), opening, names, translated


def check_functions(source, fields):
    bound, opening, _, conditions = check_conditions(source, fields)
    parts = [f"static const int32_t inf = {bound};\n"]
    for name, condition in zip(CHECK_NAMES, conditions):
        parts.append(f"int {name}(const struct Interval interval)\n{{\n"
                     + opening + f"    return {condition};\n}}\n")
    return "\n".join(parts)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: extract.py SOURCE_DIR OUTPUT_DIR")
    sources, output = sys.argv[1], sys.argv[2]
    try:
        fields = record(f"{sources}/interval.hpp")
        count = count_function(f"{sources}/interval.cpp", fields)
        checks = check_functions(f"{sources}/ratspan_qx.cpp", fields)
    except ShapeError as error:
        sys.exit(f"proof: the sources no longer have the shape the extraction expects\n  {error}")
    members = "".join(f"    {kind} {name};\n" for kind, name in fields)
    generated = "/* Generated by proof/extract.py from {}; do not edit. */\n"
    with open(f"{output}/record.h", "w", encoding="utf-8") as out:
        out.write(generated.format("src/interval.hpp"))
        out.write("struct Interval {\n" + members + "};\n")
    with open(f"{output}/code.c", "w", encoding="utf-8") as out:
        out.write(generated.format("src/interval.cpp and src/ratspan_qx.cpp"))
        out.write(count + "\n" + checks)


if __name__ == "__main__":
    main()
