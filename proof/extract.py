#!/usr/bin/python3
"""Derives the C that the proof reads from the C++ sources, as the compiler
sees them.

Each source is first run through the preprocessor (g++ -E with a release
build's flags, -DNDEBUG included), with proof/include first on the include
path so that assert(e) becomes a marker this script knows. Only the tokens
that come from files of the source folder are read; the standard headers are
taken as the C++ standard describes them. So a macro, a line spliced by a
backslash or a redefinition changes what is proven exactly as it changes
what is compiled.

From src/interval.cpp it translates the Interval record, the patterns table
and every function: is_space, is_digit, convert, match, read_interval and
count_integers. From src/ratspan_qx.cpp it takes the bound `inf` and the
function `check`; each of check's assertions becomes a C function that
returns the asserted condition, and check itself the sequence "end the run
when the first is false, then the second, then the third". Of main it checks
the order mechanically (main_order): the line read by fgets into the
200-byte buffer and asserted, then read_interval, its result asserted, check,
and only then count_integers, with nothing in between, and nothing before
the count that writes.

The translation is token by token and refuses whatever it does not know:
a strict subset of C++ whose meaning is the same in C for these types
(bool as _Bool, char, int, std::int32_t, std::int64_t, pointers to them, the
record, arrays of fixed size), with if, else, while, for, return,
declarations, the arithmetic, bitwise, comparison, logical, assignment and
conditional operators, ++ and --, indexing, the record's members,
static_cast to an integer type, std::int64_t{N}, nullptr, true, false and
std::min of two integers (both of one type, as C++ deduces it, so that a
64-bit minimum gives the same value). A reference parameter becomes a
pointer, except a const record that only the opening structured binding
reads, which is passed by value. char is spelled proof_char, which the
proof defines once as signed char and once as unsigned char.

The hints of proof/hints.acsl go before the statement each names. From the
patterns table it also writes ACSL facts that read_interval asserts (each
entry's characters, and so the form that match reads); WP proves them like
any other claim.

usage: extract.py SOURCE_DIR OUTPUT_DIR
writes OUTPUT_DIR/record.h, tables.h, table_facts.h and code.c; exits 3 when
the sources do not have the shape it knows (a refusal), 2 on any other error.
"""
import os
import re
import subprocess
import sys

PROOF = os.path.dirname(os.path.abspath(__file__))
INCLUDE = os.path.join(PROOF, "include")
HINTS = os.path.join(PROOF, "hints.acsl")

# A release build's flags, as far as they reach the preprocessor.
FLAGS = ["-std=c++17", "-O2", "-DNDEBUG"]

ASSERT = "__ratspan_proof_assert__"
ASSERT_OFF = "__ratspan_proof_assertion_compiled_out__"

# Names the proof gives the three assertions of check, in their source order.
CHECK_NAMES = ["check_range", "check_order", "check_brackets"]

# The functions of interval.cpp, in the order the C defines them, and
# whether the anonymous namespace holds them.
READER = ["is_space", "is_digit", "convert", "match"]
PUBLIC = ["read_interval", "count_integers"]

TYPES = {"bool": "_Bool", "char": "proof_char", "int": "int", "void": "void",
         "std::int32_t": "int32_t", "std::int64_t": "int64_t", "Interval": "struct Interval",
         "long long": "long long"}
INTEGER_TYPES = {"bool", "char", "int", "std::int32_t", "std::int64_t", "long long"}
BITS = {"bool": 1, "char": 8, "int": 32, "std::int32_t": 32, "std::int64_t": 64}

ESCAPES = {"n": 10, "t": 9, "v": 11, "f": 12, "r": 13, "0": 0, "\\": 92, "'": 39, '"': 34}


class ShapeError(Exception):
    pass


# The C text of each function, as written into code.c.
FUNCTION_TEXTS = {}


def fail(where, message):
    raise ShapeError(f"{where}: {message}")


class Token:
    def __init__(self, kind, text, file, line):
        self.kind, self.text, self.file, self.line = kind, text, file, line

    def __repr__(self):
        return self.text


TOKEN = re.compile(
    r"(?P<space>[ \t\r\n]+)|(?P<num>\d[\w.']*)|(?P<chr>'(?:[^'\\\n]|\\.)*')"
    r"|(?P<str>\"(?:[^\"\\\n]|\\.)*\")|(?P<id>[A-Za-z_]\w*)"
    r"|(?P<op>::|->|\+\+|--|<<=|>>=|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|\.\.\."
    r"|[-+*/%<>=!?:;(){},\[\].&|^~#])")
MARKER = re.compile(r'# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)$')


def preprocess(sources, name):
    """The tokens of SOURCE_DIR/NAME after the preprocessor that come from
    files of the source folder, with the file and line each came from."""
    path = os.path.join(sources, name)
    folder = os.path.realpath(sources)
    command = ["g++", "-E", *FLAGS, "-I", INCLUDE, "-I", sources, path]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise OSError(f"the preprocessor failed on {path}")
    tokens, file, line, keep = [], None, 0, False
    for text in result.stdout.split("\n"):
        marker = MARKER.match(text)
        if marker:
            line, file = int(marker.group(1)), marker.group(2)
            real = os.path.realpath(file) if not file.startswith("<") else ""
            keep = real.startswith(folder + os.sep)
            file = os.path.relpath(real, folder) if keep else file
            continue
        if keep:
            where = f"{name} (from {file}:{line})"
            if text.lstrip().startswith("#"):
                fail(where, f"a directive is left after the preprocessor: {text.strip()!r}")
            position = 0
            while position < len(text):
                match = TOKEN.match(text, position)
                if match is None:
                    fail(where, f"cannot read the text at {text[position:position + 30]!r}")
                if match.lastgroup != "space":
                    tokens.append(Token(match.lastgroup, match.group(), file, line))
                position = match.end()
        line += 1
    return tokens


def char_value(token, where):
    body = token.text[1:-1]
    if len(body) == 1 and body != "\\":
        return ord(body)
    if len(body) == 2 and body[0] == "\\" and body[1] in ESCAPES:
        return ESCAPES[body[1]]
    fail(where, f"the character literal {token.text} is not one this translates")


class Cursor:
    """A position in a list of tokens."""

    def __init__(self, tokens, where):
        self.tokens, self.position, self.where = tokens, 0, where

    def peek(self, offset=0):
        index = self.position + offset
        return self.tokens[index].text if index < len(self.tokens) else None

    def token(self):
        if self.position >= len(self.tokens):
            fail(self.where, "ends too early")
        return self.tokens[self.position]

    def here(self):
        if self.position < len(self.tokens):
            token = self.tokens[self.position]
            return f"{self.where} ({token.file}:{token.line})"
        return self.where

    def take(self, *expected):
        token = self.token()
        if expected and token.text not in expected:
            context = " ".join(t.text for t in self.tokens[self.position:self.position + 8])
            fail(self.here(), f"expected {' or '.join(expected)} at `{context}`")
        self.position += 1
        return token

    def done(self):
        return self.position >= len(self.tokens)

    def balanced(self, opening, closing):
        """The tokens up to the one that closes an `opening` just taken."""
        depth, start = 1, self.position
        while depth:
            text = self.take().text
            depth += (text == opening) - (text == closing)
        return self.tokens[start:self.position - 1]


def parse_type(cursor):
    """A type as the subset spells it: const, constexpr, a base type, and any
    number of `*` each optionally const. Returns (base, pointer levels,
    whether the object is const, C spelling)."""
    const, spelled = False, []
    while cursor.peek() in ("const", "constexpr"):
        cursor.take()
        const = True
        spelled.append("const")
    if cursor.peek() == "std" and cursor.peek(1) == "::":
        cursor.take(), cursor.take()
        base = "std::" + cursor.take("int32_t", "int64_t").text
    elif cursor.peek() == "long" and cursor.peek(1) == "long":
        cursor.take(), cursor.take()
        base = "long long"
    else:
        base = cursor.take(*[name for name in TYPES if "::" not in name and " " not in name]).text
    spelled.append(TYPES[base])
    if cursor.peek() == "const":
        cursor.take()
        spelled.append("const")
        const = True
    pointers = 0
    while cursor.peek() == "*":
        cursor.take()
        pointers += 1
        spelled.append("*")
        const = False
        if cursor.peek() == "const":
            cursor.take()
            spelled.append("const")
            const = True
    return base, pointers, const, " ".join(spelled).replace(" *", "*")


class Symbol:
    def __init__(self, base, pointers, kind, array=0, reference=False, const=False):
        self.base, self.pointers, self.kind = base, pointers, kind
        self.array, self.reference, self.const = array, reference, const


class Function:
    def __init__(self, name, result, parameters, body, in_namespace, signature):
        self.name, self.result, self.parameters = name, result, parameters
        self.body, self.in_namespace, self.signature = body, in_namespace, signature


def parse_record(cursor):
    cursor.take("struct"), cursor.take("Interval"), cursor.take("{")
    fields = []
    while cursor.peek() != "}":
        base, pointers, const, spelled = parse_type(cursor)
        if base not in ("char", "std::int32_t") or pointers or const:
            fail(cursor.here(), "Interval has a member this does not translate")
        name = cursor.take().text
        if not re.fullmatch(r"[a-z_]\w*", name):
            fail(cursor.here(), f"a member named {name!r}")
        cursor.take(";")
        fields.append((spelled, name, base))
    cursor.take("}"), cursor.take(";")
    if not fields:
        fail(cursor.where, "Interval has no members")
    return fields


def parse_parameters(cursor):
    parameters = []
    if cursor.peek() == ")":
        return parameters
    while True:
        base, pointers, const, spelled = parse_type(cursor)
        reference = cursor.peek() == "&"
        if reference:
            cursor.take()
        name = cursor.take().text
        parameters.append((name, base, pointers, const, spelled, reference))
        if cursor.peek() == ")":
            return parameters
        cursor.take(",")


def parse_signature(cursor, declarations):
    """A function's result type, name and parameters, and the signature as
    its tokens spell it. A declaration, which ends in `;`, is added to
    `declarations` and gives None; a definition leaves the cursor at its
    body."""
    start = cursor.position
    result = parse_type(cursor)
    name = cursor.take().text
    cursor.take("(")
    parameters = parse_parameters(cursor)
    cursor.take(")")
    signature = " ".join(token.text for token in cursor.tokens[start:cursor.position])
    if cursor.peek() == ";":
        cursor.take()
        declarations.append(signature)
        return None
    return result, name, parameters, signature


def parse_unit(tokens, where, allowed):
    """The declarations of a preprocessed unit: the record, the header's
    declarations, the anonymous namespace, tables, constants and function
    definitions. `allowed` names the functions that may be defined; anything
    else is refused."""
    cursor = Cursor(tokens, where)
    unit = {"record": None, "functions": {}, "declarations": [], "tables": {}, "constants": {},
            "order": []}

    def items(in_namespace):
        while not cursor.done() and cursor.peek() != "}":
            if cursor.peek() == "struct":
                if unit["record"] is not None:
                    fail(cursor.here(), "a second record")
                unit["record"] = parse_record(cursor)
            elif cursor.peek() == "namespace":
                cursor.take(), cursor.take("{")
                if in_namespace:
                    fail(cursor.here(), "a namespace within a namespace")
                items(True)
                cursor.take("}")
            elif cursor.peek() == "constexpr" and cursor.peek(1) == "const":
                table(in_namespace)
            elif cursor.peek() == "constexpr":
                constant(in_namespace)
            else:
                function(in_namespace)

    def table(in_namespace):
        cursor.take("constexpr"), cursor.take("const"), cursor.take("char"), cursor.take("*")
        name = cursor.take().text
        cursor.take("[")
        size = cursor.take().text
        cursor.take("]"), cursor.take("=")
        cursor.take("{")
        strings = []
        while True:
            token = cursor.take()
            if token.kind != "str":
                fail(cursor.here(), f"the table {name} holds {token.text}, not a string")
            strings.append(token.text)
            if cursor.take(",", "}").text == "}":
                break
        cursor.take(";")
        if not size.isdigit() or int(size) != len(strings):
            fail(cursor.here(), f"the table {name} has {len(strings)} strings for {size} places")
        unit["tables"][name] = (strings, in_namespace)

    def constant(in_namespace):
        cursor.take("constexpr")
        base, pointers, const, spelled = parse_type(cursor)
        name = cursor.take().text
        cursor.take("=")
        value = cursor.take()
        cursor.take(";")
        if base != "std::int32_t" or pointers or value.kind != "num" or not value.text.isdigit():
            fail(cursor.here(), f"the constant {name} is not a std::int32_t decimal literal")
        unit["constants"][name] = int(value.text)

    def function(in_namespace):
        parsed = parse_signature(cursor, unit["declarations"])
        if parsed is None:
            return
        (base, pointers, _, spelled), name, parameters, signature = parsed
        if name not in allowed:
            fail(cursor.here(), f"defines `{name}`, which the proof does not know")
        if name in unit["functions"]:
            fail(cursor.here(), f"defines `{name}` twice")
        cursor.take("{")
        body = cursor.balanced("{", "}")
        unit["functions"][name] = Function(name, (base, pointers, spelled), parameters, body,
                                           in_namespace, signature)
        unit["order"].append(name)

    items(False)
    if not cursor.done():
        fail(cursor.here(), "a `}` that closes nothing")
    for signature in unit["declarations"]:
        if signature not in (function.signature for function in unit["functions"].values()):
            fail(where, f"declares `{signature}`, which it does not define")
    return unit


class Translator:
    """Translates one function body to C, statement by statement."""

    def __init__(self, function, unit, hints, by_value, fields):
        self.function, self.unit, self.hints = function, unit, hints
        self.where = f"{function.name}"
        self.symbols = {}
        self.fields = {name: base for _, name, base in fields}
        self.field_names = [name for _, name, _ in fields]
        self.by_value = by_value
        for name, (strings, _) in unit["tables"].items():
            self.symbols[name] = Symbol("char", 1, "table", array=len(strings), const=True)
        for name in unit["constants"]:
            self.symbols[name] = Symbol("std::int32_t", 0, "constant", const=True)
        for name, base, pointers, const, spelled, reference in function.parameters:
            self.symbols[name] = Symbol(base, pointers, "parameter",
                                        reference=reference and name not in by_value,
                                        const=const)
        self.lines = []

    # -- statements ---------------------------------------------------------
    def statements(self, tokens):
        cursor = Cursor(tokens, self.where)
        while not cursor.done():
            self.statement(cursor, 1)
        return self.lines

    def emit(self, depth, text):
        self.lines.append("    " * depth + text)

    def hint(self, cursor, depth):
        rest = [token.text for token in cursor.tokens[cursor.position:]]
        for hint in self.hints:
            if hint["function"] == self.function.name and rest[:len(hint["anchor"])] == hint["anchor"]:
                hint["seen"] += 1
                if hint["ordinal"] in (None, hint["seen"]):
                    hint["used"] += 1
                    for line in hint["text"]:
                        self.emit(depth, line)

    def body(self, cursor, depth):
        """A statement that is a branch or a loop body, always written as a block."""
        if cursor.peek() == "{":
            self.statement(cursor, depth - 1)
        else:
            self.emit(depth - 1, "{")
            self.statement(cursor, depth)
            self.emit(depth - 1, "}")

    def statement(self, cursor, depth):
        self.hint(cursor, depth)
        word = cursor.peek()
        if word == "{":
            cursor.take()
            inner = Cursor(cursor.balanced("{", "}"), self.where)
            self.emit(depth, "{")
            saved = dict(self.symbols)
            while not inner.done():
                self.statement(inner, depth + 1)
            self.symbols = saved
            self.emit(depth, "}")
        elif word == "if":
            cursor.take(), cursor.take("(")
            condition = self.expression(Cursor(cursor.balanced("(", ")"), self.where))
            self.emit(depth, f"if ({condition})")
            self.body(cursor, depth + 1)
            if cursor.peek() == "else":
                cursor.take()
                self.emit(depth, "else")
                self.body(cursor, depth + 1)
        elif word == "while":
            cursor.take(), cursor.take("(")
            condition = self.expression(Cursor(cursor.balanced("(", ")"), self.where))
            self.emit(depth, f"while ({condition})")
            self.body(cursor, depth + 1)
        elif word == "for":
            cursor.take(), cursor.take("(")
            parts = self.split(cursor.balanced("(", ")"), ";")
            if len(parts) != 3:
                fail(cursor.here(), "a for statement without two `;`")
            translated = [self.expression(Cursor(part, self.where)) if part else ""
                          for part in parts]
            self.emit(depth, f"for ({translated[0]}; {translated[1]}; {translated[2]})")
            self.body(cursor, depth + 1)
        elif word == "return":
            cursor.take()
            value = self.until_semicolon(cursor)
            self.emit(depth, f"return {self.expression(Cursor(value, self.where))};"
                      if value else "return;")
        elif word in ("const", "constexpr", "bool", "char", "int", "std") and not (
                word == "std" and cursor.peek(2) == "min"):
            self.declaration(cursor, depth)
        elif word in ("else", "do", "goto", "switch", "break", "continue", "case", "default",
                      "try", "throw", "asm", "static", "auto"):
            fail(cursor.here(), f"`{word}` is not translated")
        else:
            tokens = self.until_semicolon(cursor)
            self.emit(depth, f"{self.expression(Cursor(tokens, self.where))};")

    def until_semicolon(self, cursor):
        start, depth = cursor.position, 0
        while True:
            text = cursor.take().text
            if text in "([{":
                depth += 1
            elif text in ")]}":
                depth -= 1
            elif text == ";" and depth == 0:
                return cursor.tokens[start:cursor.position - 1]

    @staticmethod
    def split(tokens, separator):
        parts, depth, current = [], 0, []
        for token in tokens:
            if token.text in "([{":
                depth += 1
            elif token.text in ")]}":
                depth -= 1
            if token.text == separator and depth == 0:
                parts.append(current)
                current = []
            else:
                current.append(token)
        parts.append(current)
        return parts

    def declaration(self, cursor, depth):
        if cursor.peek() == "const" and cursor.peek(1) == "auto":
            cursor.take(), cursor.take(), cursor.take("[")
            names = [token.text for token in cursor.balanced("[", "]") if token.text != ","]
            cursor.take("=")
            source = cursor.take().text
            cursor.take(";")
            if source not in self.by_value:
                fail(cursor.here(), "a structured binding of anything but the record parameter")
            if len(names) != len(self.field_names):
                fail(cursor.here(), f"the binding names {len(names)} members, "
                                    f"Interval has {len(self.field_names)}")
            # It binds by position: the i-th name takes the i-th member.
            for name, field in zip(names, self.field_names):
                self.declare(name, Symbol(self.fields[field], 0, "local", const=True), cursor)
                kind = TYPES[self.fields[field]]
                self.emit(depth, f"const {kind} {name} = {source}.{field};")
            return
        base, pointers, const, spelled = parse_type(cursor)
        name = cursor.take().text
        array = 0
        if cursor.peek() == "[":
            cursor.take()
            size = cursor.take().text
            cursor.take("]")
            if not size.isdigit():
                fail(cursor.here(), "an array whose size is not a decimal literal")
            array = int(size)
        if base not in INTEGER_TYPES:
            fail(cursor.here(), f"a local of type {base}")
        cursor.take("=")
        if array:
            cursor.take("{"), cursor.take("}"), cursor.take(";")
            self.declare(name, Symbol(base, pointers, "local", array=array, const=const), cursor)
            self.emit(depth, f"{spelled} {name}[{array}] = {{0}};")
            return
        value = self.expression(Cursor(self.until_semicolon(cursor), self.where))
        self.declare(name, Symbol(base, pointers, "local", const=const), cursor)
        self.emit(depth, f"{spelled} {name} = {value};")

    def declare(self, name, symbol, cursor):
        if not re.fullmatch(r"[a-z_]\w*", name) or name in TYPES or name in self.symbols:
            fail(cursor.here(), f"declares `{name}`, which is a keyword or taken")
        self.symbols[name] = symbol

    # -- expressions ----------------------------------------------------------
    def expression(self, cursor):
        text = self.assignment(cursor)
        if not cursor.done():
            fail(cursor.here(), f"unexpected `{cursor.peek()}`")
        return text

    def assignment(self, cursor):
        left = self.conditional(cursor)
        if cursor.peek() in ("=", "|=", "&=", "+=", "-=", "*="):
            operator = cursor.take().text
            right = self.assignment(cursor)
            return f"{left} {operator} {right}"
        return left

    def conditional(self, cursor):
        condition = self.binary(cursor, 0)
        if cursor.peek() == "?":
            cursor.take()
            yes = self.assignment(cursor)
            cursor.take(":")
            no = self.conditional(cursor)
            return f"({condition} ? {yes} : {no})"
        return condition

    LEVELS = [["||"], ["&&"], ["|"], ["^"], ["&"], ["==", "!="], ["<", "<=", ">", ">="],
              ["<<", ">>"], ["+", "-"], ["*", "/", "%"]]

    def binary(self, cursor, level):
        if level == len(self.LEVELS):
            return self.unary(cursor)
        left = self.binary(cursor, level + 1)
        while cursor.peek() in self.LEVELS[level]:
            operator = cursor.take().text
            right = self.binary(cursor, level + 1)
            left = f"({left} {operator} {right})"
        return left

    def unary(self, cursor):
        word = cursor.peek()
        if word in ("!", "-", "+", "~", "*", "&"):
            cursor.take()
            operand = self.unary(cursor)
            return f"({word}{operand})"
        if word in ("++", "--"):
            cursor.take()
            return f"({word}{self.unary(cursor)})"
        if word == "static_cast":
            cursor.take(), cursor.take("<")
            base, pointers, const, spelled = parse_type(cursor)
            cursor.take(">"), cursor.take("(")
            if base not in INTEGER_TYPES or pointers:
                fail(cursor.here(), "a static_cast to anything but an integer type")
            operand = self.expression(Cursor(cursor.balanced("(", ")"), self.where))
            return self.postfix(cursor, f"(({spelled})({operand}))")
        return self.postfix(cursor, self.primary(cursor))

    def postfix(self, cursor, text):
        while cursor.peek() in ("++", "--", "[", "."):
            word = cursor.take().text
            if word == "[":
                index = self.expression(Cursor(cursor.balanced("[", "]"), self.where))
                text = f"{text}[{index}]"
            elif word == ".":
                member = cursor.take().text
                if member not in self.fields:
                    fail(cursor.here(), f"the member `{member}`")
                text = f"{text}.{member}"
            else:
                text = f"({text}{word})"
        return text

    def primary(self, cursor):
        token = cursor.take()
        word = token.text
        if word == "(":
            inner = self.expression(Cursor(cursor.balanced("(", ")"), self.where))
            return f"({inner})"
        if token.kind == "num":
            if not word.isdigit() or (len(word) > 1 and word[0] == "0") or int(word) > 2**31 - 1:
                fail(cursor.here(), f"the literal {word}")
            return word
        if token.kind == "chr":
            char_value(token, cursor.here())
            return word
        if word in ("true", "false"):
            return "1" if word == "true" else "0"
        if word == "nullptr":
            return "((void*)0)"
        if word == "std" and cursor.peek() == "::":
            cursor.take()
            name = cursor.take().text
            if name == "int64_t" and cursor.peek() == "{":
                cursor.take()
                value = cursor.take()
                cursor.take("}")
                if value.kind != "num" or not value.text.isdigit():
                    fail(cursor.here(), "std::int64_t{...} of anything but a decimal literal")
                return f"((int64_t){value.text})"
            if name == "min" and cursor.peek() == "(":
                cursor.take()
                arguments = self.split(cursor.balanced("(", ")"), ",")
                if len(arguments) != 2:
                    fail(cursor.here(), "std::min of other than two operands")
                first, second = (self.expression(Cursor(a, self.where)) for a in arguments)
                return f"proof_min({first}, {second})"
            fail(cursor.here(), f"std::{name}")
        if token.kind != "id":
            fail(cursor.here(), f"unexpected `{word}`")
        if cursor.peek() == "(":
            return self.call(cursor, word)
        if word not in self.symbols:
            fail(cursor.here(), f"uses `{word}`, which is not a parameter, local or constant")
        if self.symbols[word].reference:
            return f"(*{word})"
        return word

    def call(self, cursor, name):
        callee = self.unit["functions"].get(name)
        if callee is None or self.unit["order"].index(name) >= self.unit["order"].index(
                self.function.name):
            fail(cursor.here(), f"calls `{name}`, which is not a function defined before")
        cursor.take("(")
        arguments = self.split(cursor.balanced("(", ")"), ",")
        if arguments == [[]]:
            arguments = []
        if len(arguments) != len(callee.parameters):
            fail(cursor.here(), f"calls `{name}` with {len(arguments)} arguments")
        translated = []
        for argument, parameter in zip(arguments, callee.parameters):
            text = self.expression(Cursor(argument, self.where))
            translated.append(f"&({text})" if parameter[5] else text)
        return f"{name}({', '.join(translated)})"


def read_hints():
    """proof/hints.acsl: each hint is a line `in FUNCTION before: TOKENS`
    followed by the ACSL to put before the one statement of FUNCTION whose
    tokens, as the preprocessor leaves them, start with TOKENS; with `#N`
    after the tokens, before the N-th such statement in the text's order."""
    try:
        with open(HINTS, encoding="utf-8") as file:
            text = file.read()
    except OSError as error:
        raise OSError(f"{HINTS} cannot be read ({error.strerror})")
    hints = []
    for line in text.splitlines():
        heading = re.fullmatch(r"in (\w+) before: (.+?)(?: #(\d+))?", line)
        if heading:
            anchor = []
            for match in TOKEN.finditer(heading.group(2)):
                if match.lastgroup != "space":
                    anchor.append(match.group())
            ordinal = int(heading.group(3)) if heading.group(3) else None
            hints.append({"function": heading.group(1), "anchor": anchor, "text": [], "used": 0,
                          "seen": 0, "ordinal": ordinal, "heading": line})
        elif hints and line.strip() and not line.startswith("//"):
            hints[-1]["text"].append(line.rstrip())
        elif line.strip() and not line.startswith("//"):
            fail("proof/hints.acsl", f"text before the first hint heading: {line.strip()!r}")
    return hints


def expected_signature(function, by_value):
    parameters = []
    for name, base, pointers, const, spelled, reference in function.parameters:
        if reference and name not in by_value:
            parameters.append(f"{spelled}* {name}")
        else:
            parameters.append(f"{'const ' if reference and not spelled.startswith('const') else ''}"
                              f"{spelled} {name}")
    return f"{function.result[2]} {function.name}({', '.join(parameters)})"


def binding_only(function):
    """The const record parameters that only the opening structured binding
    reads: C takes them by value, as the binding copies the record whole."""
    names = set()
    body = [token.text for token in function.body]
    for name, base, pointers, const, spelled, reference in function.parameters:
        if base == "Interval" and reference and const and body[:2] == ["const", "auto"]:
            close = body.index("]") if "]" in body else -1
            if body[close + 1:close + 4] == ["=", name, ";"] and body.count(name) == 1:
                names.add(name)
    return names


def interval_unit(sources, hints):
    where = "src/interval.cpp"
    tokens = preprocess(sources, "interval.cpp")
    unit = parse_unit(tokens, where, set(READER + PUBLIC))
    if unit["record"] is None:
        fail(where, "no record Interval")
    if unit["order"] != READER + PUBLIC:
        fail(where, f"defines {', '.join(unit['order'])}; expected {', '.join(READER + PUBLIC)}")
    if unit["constants"] or list(unit["tables"]) != ["patterns"]:
        fail(where, "expected one table, `patterns`, and no constant")
    for name in READER:
        if not unit["functions"][name].in_namespace:
            fail(where, f"{name} is outside the anonymous namespace")
    for name in PUBLIC:
        function = unit["functions"][name]
        if function.in_namespace:
            fail(where, f"{name} is inside the anonymous namespace")
        if function.signature not in unit["declarations"]:
            fail(where, f"{name} is not defined as src/interval.hpp declares it")
    strings, in_namespace = unit["tables"]["patterns"]
    if len(strings) != 4:
        fail(where, f"the patterns table has {len(strings)} patterns, not one for each shape")
    if not in_namespace:
        fail(where, "the patterns table is outside the anonymous namespace")
    for string in strings:
        if not re.fullmatch(r'"[%d/,]*"', string):
            fail(where, f"a pattern this does not translate: {string}")
    fields = unit["record"]
    code = []
    for name in READER + PUBLIC:
        function = unit["functions"][name]
        by_value = binding_only(function)
        translator = Translator(function, unit, hints, by_value, fields)
        lines = translator.statements(function.body)
        static = "static " if function.in_namespace else ""
        code.append(f"{static}{expected_signature(function, by_value)}\n{{\n"
                    + "\n".join(lines) + "\n}\n")
        FUNCTION_TEXTS[name] = code[-1]
    tables = [f"static const proof_char patterns_{index}[] = {string};"
              for index, string in enumerate(strings)]
    tables.append(f"static const proof_char* const patterns[{len(strings)}] = {{"
                  + ", ".join(f"patterns_{index}" for index in range(len(strings))) + "};")
    return fields, "\n".join(tables) + "\n", pattern_predicates(strings), "\n".join(code)


def pattern_predicates(strings):
    """ACSL facts about the table, derived from its strings: each entry is
    the string of its index, character by character, with a zero at its
    end, and so has the form that match reads. read_interval asserts them
    (a claim to prove from the table's initialisation, not an assumption)
    before it hands a pattern to match."""
    facts, forms, extents = [], [], []
    for index, string in enumerate(strings):
        text = bytes(string[1:-1], "ascii").decode("unicode_escape")
        name = f"patterns_{index}"
        forms.append(f"pattern_of((proof_char*){name}, {(len(text) + 1) // 3})")
        facts.append(f"patterns[{index}] == {name}")
        facts += [f"{name}[{i}] == {ord(ch)}" for i, ch in enumerate(text)]
        facts.append(f"{name}[{len(text)}] == 0")
        extents.append(f"{name} + (0 .. {len(text)})")
    separator = " &&\n    "
    apart = ", ".join(extents)
    return ("/*@\n  // The table as written: each entry, character by character.\n"
            f"  predicate table_as_written = {separator.join(facts)};\n"
            "  // So each entry has the form match reads, with its number of conversions.\n"
            f"  predicate table_forms = {' && '.join(forms)};\n"
            "  // A character that is none of the table's.\n"
            f"  predicate apart_from_table(proof_char* p) = \\separated(p, {apart});\n*/\n")


def assertions(tokens, where):
    """Splits a statement list into the assertion markers it holds and fails
    on anything else; returns the condition tokens of each."""
    cursor = Cursor(tokens, where)
    conditions = []
    while not cursor.done():
        if cursor.peek() == ASSERT_OFF:
            fail(cursor.here(), "NDEBUG is defined where <cassert> is included, "
                                "so the assertions are compiled out")
        cursor.take(ASSERT), cursor.take("(")
        conditions.append(cursor.balanced("(", ")"))
        cursor.take(";")
    return conditions


def qx_unit(sources, fields):
    where = "src/ratspan_qx.cpp"
    tokens = preprocess(sources, "ratspan_qx.cpp")
    if any(token.text == ASSERT_OFF for token in tokens):
        fail(where, "NDEBUG is defined where <cassert> is included, "
                    "so the assertions are compiled out")
    unit = parse_unit_qx(tokens, where)
    if unit["record"] != fields:
        fail(where, "sees another record than src/interval.cpp")
    return unit


def parse_unit_qx(tokens, where):
    """ratspan_qx.cpp: the header, the anonymous namespace with `inf`,
    `check` and `output_is_the_input`, and main. The bodies of the last two
    are kept as tokens for main_order."""
    cursor = Cursor(tokens, where)
    unit = {"record": None, "declarations": [], "bodies": {}, "inf": None, "check": None}
    known = {"check": "void check ( const Interval & interval )",
             "output_is_the_input": "bool output_is_the_input ( bool input_open )",
             "main": "int main ( )"}

    def items(in_namespace):
        while not cursor.done() and cursor.peek() != "}":
            if cursor.peek() == "struct":
                unit["record"] = parse_record(cursor)
            elif cursor.peek() == "namespace" and cursor.peek(1) == "{" and not in_namespace:
                cursor.take(), cursor.take()
                items(True)
                cursor.take("}")
            elif cursor.peek() == "constexpr" and in_namespace and unit["inf"] is None:
                cursor.take(), cursor.take("std"), cursor.take("::"), cursor.take("int32_t")
                cursor.take("inf"), cursor.take("=")
                value = cursor.take()
                cursor.take(";")
                if value.kind != "num" or not value.text.isdigit():
                    fail(cursor.here(), "inf is not a decimal literal")
                unit["inf"] = int(value.text)
            else:
                parsed = parse_signature(cursor, unit["declarations"])
                if parsed is None:
                    continue
                _, name, _, signature = parsed
                if known.get(name) != signature or name in unit["bodies"] or (
                        in_namespace != (name != "main")):
                    fail(cursor.here(), f"defines `{signature}`, which the proof does not know")
                cursor.take("{")
                unit["bodies"][name] = cursor.balanced("{", "}")

    items(False)
    if not cursor.done():
        fail(cursor.here(), "a `}` that closes nothing")
    if unit["inf"] is None:
        fail(where, "no `constexpr std::int32_t inf = N;` in the anonymous namespace")
    missing = set(known) - set(unit["bodies"])
    if missing:
        fail(where, f"does not define {', '.join(sorted(missing))}")
    return unit


def check_conditions(sources, fields):
    """The bound `inf`, the binding's names, and the three asserted conditions
    of check in C."""
    unit = qx_unit(sources, fields)
    where = "src/ratspan_qx.cpp, check"
    body = unit["bodies"]["check"]
    function = Function("check", ("void", 0, "void"),
                        [("interval", "Interval", 0, True, "struct Interval", True)],
                        body, True, "")
    by_value = binding_only(function)
    if by_value != {"interval"}:
        fail(where, "the body does not open with `const auto [...] = interval;`")
    close = [token.text for token in body].index("]")
    names = [token.text for token in body[3:close] if token.text != ","]
    context = {"functions": {}, "order": [], "tables": {}, "constants": {"inf": unit["inf"]}}
    translator = Translator(function, context, [], by_value, fields)
    translator.statements(body[:close + 4])
    opening = "\n".join(translator.lines) + "\n"
    conditions = assertions(body[close + 4:], where)
    if len(conditions) != len(CHECK_NAMES):
        fail(where, f"expected {len(CHECK_NAMES)} assertions, found {len(conditions)}")
    translated = []
    for condition in conditions:
        if any(token.text in ("=", "|=", "&=", "+=", "-=", "*=", "++", "--") for token in condition):
            fail(where, "an assertion holds an assignment")
        translated.append(translator.expression(Cursor(condition, where)))
    return unit, opening, names, translated


def check_functions(unit, opening, conditions):
    parts = [f"static const int32_t inf = {unit['inf']};\n"]
    for name, condition in zip(CHECK_NAMES, conditions):
        parts.append(f"int {name}(const struct Interval interval)\n{{\n"
                     + opening + f"    return {condition};\n}}\n")
        # Each reads inf, so a changed bound changes each one's text.
        FUNCTION_TEXTS[name] = parts[0] + parts[-1]
    # check as the sequence of its assertions: a false condition ends the run.
    calls = "".join(f"    if (!{name}(interval)) {{\n        assertion_failed();\n    }}\n"
                    for name in CHECK_NAMES)
    parts.append(f"void check(const struct Interval interval)\n{{\n{calls}}}\n")
    FUNCTION_TEXTS["check"] = parts[-1]
    return "\n".join(parts)


def statements_of(tokens, where):
    """The top-level statements of a body, as token lists; a compound
    statement (if, a block) is one statement."""
    cursor = Cursor(tokens, where)
    result = []
    while not cursor.done():
        start, depth = cursor.position, 0
        while True:
            text = cursor.take().text
            if text in ("(", "[", "{"):
                depth += 1
            elif text in (")", "]", "}"):
                depth -= 1
                if depth == 0 and text == "}" and cursor.peek() not in (";", "else"):
                    first = cursor.tokens[start].text
                    if first in ("if", "{", "while", "for") and cursor.peek() != "else":
                        break
            elif text == ";" and depth == 0:
                break
        result.append(cursor.tokens[start:cursor.position])
    return result


def words(statement):
    return " ".join(token.text for token in statement)


# Functions main may call before the count: none of them writes to a stream.
BEFORE_COUNT = {"setrlimit", "freopen", "fgets", "output_is_the_input", "read_interval",
                "check", ASSERT, "fileno", "fstat", "stat"}


def main_order(sources, fields):
    """Checks main's order on the preprocessed text; returns what it found.
    The eight statements must follow one another exactly so:

        char line [ 200 ] ;
        const bool L = std :: fgets ( line , sizeof line , stdin ) != nullptr ;
        ASSERT ( L [&& "text"] ) ;
        Interval interval { } ;
        const bool N = read_interval ( line , interval ) ;
        ASSERT ( N [&& "text"] ) ;
        check ( interval ) ;
        const std :: int32_t count = count_integers ( interval ) ;

    and before them main (and output_is_the_input, which it calls) calls
    only functions of BEFORE_COUNT, with no return, loop or jump."""
    unit = qx_unit(sources, fields)
    where = "src/ratspan_qx.cpp, main"
    statements = statements_of(unit["bodies"]["main"], where)
    texts = [words(statement) for statement in statements]
    start = [index for index, text in enumerate(texts) if text == "char line [ 200 ] ;"]
    if len(start) != 1:
        fail(where, "expected one `char line[200];`")
    first = start[0]
    sequence = texts[first:first + 8]
    assertion = r"{} \( {} (?:&& \"(?:[^\"\\]|\\.)*\" )?\) ;".format(re.escape(ASSERT), "{}")
    patterns = [
        r"char line \[ 200 \] ;",
        r"const bool (\w+) = std :: fgets \( line , sizeof line , stdin \) != nullptr ;",
        assertion.format(r"(\w+)"),
        r"Interval interval \{ \} ;",
        r"const bool (\w+) = read_interval \( line , interval \) ;",
        assertion.format(r"(\w+)"),
        r"check \( interval \) ;",
        r"const std :: int32_t (\w+) = count_integers \( interval \) ;",
    ]
    if len(sequence) != len(patterns):
        fail(where, "the line buffer is not followed by the read, the checks and the count")
    found = []
    for pattern, text in zip(patterns, sequence):
        match = re.fullmatch(pattern, text)
        if match is None:
            fail(where, f"expected `{pattern}` where it reads `{text}`")
        found.append(match.groups())
    if found[1] != found[2] or found[4] != found[5]:
        fail(where, "an assertion does not assert the result of the call before it")
    everything = " ".join(texts)
    for name in ("read_interval", "check", "count_integers", "fgets"):
        if len(re.findall(rf"\b{name} \(", everything)) != 1:
            fail(where, f"calls {name} more than once")
    before = [token for statement in statements[:first + 7] for token in statement]
    for token in before:
        if token.text in ("return", "goto", "for", "while", "do", "switch", "throw", "asm",
                          "co_return", "operator"):
            fail(f"{where} ({token.file}:{token.line})", f"`{token.text}` before the count")
    before += unit["bodies"]["output_is_the_input"]
    for index, token in enumerate(before[:-1]):
        if token.kind == "id" and before[index + 1].text == "(" and \
                token.text not in BEFORE_COUNT:
            fail(f"{where} ({token.file}:{token.line})",
                 f"calls `{token.text}` before the count, which the proof does not know "
                 "to write nothing")
    return {"count": found[7][0], "read": found[4][0], "line": found[1][0]}


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: extract.py SOURCE_DIR OUTPUT_DIR\n")
        sys.exit(2)
    sources, output = sys.argv[1], sys.argv[2]
    try:
        hints = read_hints()
        fields, tables, facts, code = interval_unit(sources, hints)
        unit, opening, names, conditions = check_conditions(sources, fields)
        checks = check_functions(unit, opening, conditions)
        order = main_order(sources, fields)
        for hint in hints:
            if hint["used"] != 1 or (hint["ordinal"] is None and hint["seen"] != 1):
                fail("proof/hints.acsl", f"`{hint['heading']}` names {hint['used']} statements, "
                                         "not one")
    except ShapeError as error:
        print(f"proof: the sources no longer have the shape the extraction expects\n  {error}",
              file=sys.stderr)
        sys.exit(3)
    except OSError as error:
        print(f"proof: {error}", file=sys.stderr)
        sys.exit(2)
    members = "".join(f"    {kind} {name};\n" for kind, name, _ in fields)
    checked_count = ("\nint32_t checked_count(const struct Interval interval)\n{\n"
                     "    check(interval);\n    return count_integers(interval);\n}\n")
    FUNCTION_TEXTS["checked_count"] = checked_count
    generated = "/* Generated by proof/extract.py from {}; do not edit. */\n"
    with open(f"{output}/record.h", "w", encoding="utf-8") as out:
        out.write(generated.format("src/interval.hpp"))
        out.write("struct Interval {\n" + members + "};\n")
    with open(f"{output}/tables.h", "w", encoding="utf-8") as out:
        out.write(generated.format("src/interval.cpp"))
        out.write(tables)
    with open(f"{output}/table_facts.h", "w", encoding="utf-8") as out:
        out.write(generated.format("src/interval.cpp"))
        out.write(facts)
    with open(f"{output}/code.c", "w", encoding="utf-8") as out:
        out.write(generated.format("src/interval.cpp and src/ratspan_qx.cpp"))
        out.write(code + "\n" + checks)
        # main's order, as main_order found it: the count only after check.
        out.write(checked_count)
    # One file a function, so that a fault run can tell which functions it
    # changed: a function whose text, callees' contracts and hints are those
    # already proven needs no proof again.
    os.makedirs(f"{output}/functions", exist_ok=True)
    for name, text in FUNCTION_TEXTS.items():
        with open(f"{output}/functions/{name}.c", "w", encoding="utf-8") as out:
            out.write(text)
    print(f"extracted: main reads `{order['line']}`, then `{order['read']}`, checks, "
          f"and counts into `{order['count']}`")


if __name__ == "__main__":
    main()
