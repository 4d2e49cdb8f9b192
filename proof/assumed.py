#!/usr/bin/python3
"""What the proof takes as true without proving it, held to the list in
proof/README.md's section "What the proof assumes". WP proves every goal
from the contracts and the logic it is given, so anything in them that is
taken and not proven must be named there, and each axiom must be true.

`sources` refuses (exit 3), with one line saying what and where:
- an ACSL `admit` (a clause, an annotation, in ghost code too) anywhere in
  the annotations of src/, or in the text Frama-C reads after it has
  expanded the macros in annotations;
- an `axiomatic` block or an `axiom` of src/ that the section does not quote
  as written (white space and the ` @` margin aside), an axiom without its
  model in words there, or a quote of something src/ no longer holds; and
  an axiom that Frama-C reads but no annotation of src/ spells out;
- a function of interval.c's translation unit that Frama-C sees declared
  with a contract and no body (WP would take the contract as true), or one
  that the code calls and that has neither body nor contract (WP would make
  up its assigns), as Frama-C's metrics list them; Frama-C's own library
  counts only for the functions the code calls;
- a warning of Frama-C that the section does not list;
- an axiom that uses something the model evaluation below does not know.
It fails (exit 1) when an axiom is false in its model: each axiom, as
written in src/ and as Frama-C prints it, is evaluated on many small
concrete memories (a few objects each, byte strings with and without a
terminator, digits, zeros and other bytes, and the cells around them), for
every pointer into them (one past the end and beyond included) and every
integer in a range around them; an axiom over two states runs on pairs of
memories that differ in one byte, inside or outside any range, or in many.
`length` and `decimal` have the models that the comments of
src/interval_logic.h state; every predicate or logic function an axiom
uses is evaluated from its definition in the same text. Comparing or
subtracting pointers into different objects is left open, as WP leaves it,
so an axiom that holds only for some outcome of such a comparison fails.

`warnings RUN LOG` refuses (exit 3) when Frama-C's output LOG of the run
named RUN holds a warning that the section does not list; proof/run calls
it after each WP run.

Cost: `sources` runs Frama-C twice (its metrics, with and without its own
library, and its print of the text it reads), about a second, and the
evaluation, one or two seconds. Tested by proof/assumed_test.py.

usage: assumed.py sources SOURCE_DIR WORK_DIR [--readme README] -- FRAMA_C_INPUT...
       assumed.py warnings RUN LOG [--readme README]
FRAMA_C_INPUT is how Frama-C reads the reader and the count: C11, its
machine model and the .i file that the build's command wrote.
exit status: 0 nothing is assumed that is not listed and true, 1 an axiom is
false in its model, 2 a tool could not run, 3 the sources refused
"""
import itertools
import os
import re
import subprocess
import sys

PROOF = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(PROOF, "README.md")
SECTION = "## What the proof assumes"
AXIOMS = "### The axioms and their models"
WARNINGS = "### The warnings of Frama-C"


class Unsupported(Exception):
    """Something the model evaluation does not know."""


# --------------------------------------------------------------------------
# Annotations: the /*@ ... */ and //@ comments of C or C++ text.

def annotations(text):
    """(line, body) for each annotation comment of the text, in order; a
    comment inside a string literal, or a //@ inside another comment, is
    none."""
    found = []
    i, line, n = 0, 1, len(text)
    while i < n:
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end
            if text.startswith("@", i + 2):
                found.append((line, text[i + 3:end]))
            line += text.count("\n", i, end)
            i = end + 2
        elif text.startswith("//", i):
            end = i
            # A backslash at the end of the line carries the comment on.
            while True:
                end = text.find("\n", end + 1)
                if end < 0:
                    end = n
                    break
                last = end - 2 if text[end - 1] == "\r" else end - 1
                if text[last] != "\\":
                    break
            if text.startswith("@", i + 2):
                found.append((line, text[i + 3:end]))
            line += text.count("\n", i, end)
            i = end
        elif text[i] == '"' and re.search(r"(?<![A-Za-z0-9_])(?:u8|[uUL])?R$",
                                          text[max(0, i - 4):i]):
            delimiter = text[i + 1:text.find("(", i)]
            end = text.find(")" + delimiter + '"', i)
            end = n if end < 0 else end + len(delimiter) + 2
            line += text.count("\n", i, end)
            i = end
        elif text[i] in "\"'":
            quote, j = text[i], i + 1
            while j < n and text[j] != quote and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            line += text[i] == "\n"
            i += 1
    return found


# --------------------------------------------------------------------------
# ACSL's tokens, in the ASCII spelling of the sources and in the Unicode one
# that Frama-C prints.

UNICODE = {"≡": "==", "≢": "!=", "≤": "<=", "≥": ">=", "⇒": "==>", "⇔": "<==>", "∧": "&&",
           "∨": "||", "¬": "!", "⊻": "^^", "∀": "\\forall", "∃": "\\exists", "ℤ": "integer",
           "ℝ": "real", "𝔹": "boolean"}
OPERATORS = sorted(["<==>", "==>", "<-->", "-->", "..", "->", "==", "!=", "<=", ">=", "&&", "||",
                    "^^", "<<", ">>"], key=len, reverse=True)
TOKEN = re.compile(r"""
    (?P<space>[ \t\r\n\f\v@]+|//[^\n]*)
  | (?P<id>\\?[A-Za-z_][A-Za-z0-9_]*)
  | (?P<num>0[xX][0-9a-fA-F]+[uUlL]*|[0-9]+[uUlL]*)
  | (?P<char>'(?:\\.[0-7]*|[^'\\])[^']*')
  | (?P<str>"(?:\\.|[^"\\])*")
  """, re.VERBOSE)


class Token:
    __slots__ = ("kind", "text", "start", "end")

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end

    def __repr__(self):
        return self.text


def lex(body):
    """The tokens of annotation text; ACSL's line comments and the @ that
    ACSL reads as a blank are dropped, and any other character is a token
    of its own, so that no text fails to lex."""
    tokens, i = [], 0
    while i < len(body):
        match = TOKEN.match(body, i)
        if match:
            kind = match.lastgroup
            if kind != "space":
                tokens.append(Token(kind, match.group(), i, match.end()))
            i = match.end()
            continue
        if body[i] in UNICODE:
            word = UNICODE[body[i]]
            tokens.append(Token("id" if word[0].isalpha() or word[0] == "\\" else "op",
                                word, i, i + 1))
            i += 1
            continue
        operator = next((o for o in OPERATORS if body.startswith(o, i)), body[i])
        tokens.append(Token("op", operator, i, i + len(operator)))
        i += len(operator)
    return tokens


# --------------------------------------------------------------------------
# The parser: ACSL terms and predicates as one expression grammar, with
# ACSL's precedences and its chains of comparisons.

TYPE_WORDS = {"char", "int", "integer", "real", "boolean", "unsigned", "signed", "short", "long",
              "const", "volatile", "float", "double", "bool", "_Bool", "void", "size_t",
              "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t",
              "uint64_t", "intptr_t", "uintptr_t", "ptrdiff_t"}
RELATIONS = {"==", "!=", "<", "<=", ">", ">="}
# From the loosest: each level's operators and whether it groups to the right.
LEVELS = [({"<==>"}, False), ({"==>"}, True), ({"||"}, False), ({"^^"}, False), ({"&&"}, False),
          ({"<-->"}, False), ({"-->"}, True), ({"|"}, False), ({"^"}, False), ({"&"}, False),
          (RELATIONS, False), ({"<<", ">>"}, False), ({"+", "-"}, False),
          ({"*", "/", "%"}, False)]
RELATION_LEVEL = 10


class Parser:
    def __init__(self, tokens):
        self.tokens, self.i = tokens, 0

    def peek(self, ahead=0):
        i = self.i + ahead
        return self.tokens[i].text if i < len(self.tokens) else None

    def take(self, expected=None):
        if self.i >= len(self.tokens):
            raise Unsupported(f"the text ends where {expected or 'more'} should follow")
        token = self.tokens[self.i]
        if expected is not None and token.text != expected:
            raise Unsupported(f"'{expected}' expected at '{token.text}'")
        self.i += 1
        return token.text

    def name(self):
        token = self.tokens[self.i] if self.i < len(self.tokens) else None
        if token is None or token.kind != "id" or token.text.startswith("\\"):
            raise Unsupported(f"a name expected at '{token.text if token else 'the end'}'")
        self.i += 1
        return token.text

    def labels(self):
        """{L1, L2} after a name, or none."""
        if self.peek() != "{":
            return []
        self.take("{")
        labels = [self.name()]
        while self.peek() == ",":
            self.take(",")
            labels.append(self.name())
        self.take("}")
        return labels

    def base_type(self):
        words = []
        while self.peek() in TYPE_WORDS:
            words.append(self.take())
        if not words:
            raise Unsupported(f"a type expected at '{self.peek()}'")
        return " ".join(w for w in words if w not in ("const", "volatile")) or "int"

    def declarator(self, base):
        stars = 0
        while self.peek() == "*":
            self.take("*")
            stars += 1
        return base + "*" * stars, self.name()

    def starts_type(self):
        return self.peek() in TYPE_WORDS

    def binders(self):
        """The variables of \\forall or \\exists, up to their ';'."""
        bound = []
        base = self.base_type()
        bound.append(self.declarator(base))
        while self.peek() == ",":
            self.take(",")
            if self.starts_type():
                base = self.base_type()
            bound.append(self.declarator(base))
        self.take(";")
        return bound

    def parameters(self):
        self.take("(")
        params = []
        if self.peek() != ")":
            params.append(self.declarator(self.base_type()))
            while self.peek() == ",":
                self.take(",")
                params.append(self.declarator(self.base_type()))
        self.take(")")
        return params

    def expression(self):
        if self.peek() in ("\\forall", "\\exists"):
            kind = self.take()[1:]
            bound = self.binders()
            return (kind, bound, self.expression())
        if self.peek() == "\\let":
            self.take()
            name = self.name()
            self.take("=")
            value = self.expression()
            self.take(";")
            return ("let", name, value, self.expression())
        condition = self.binary(0)
        if self.peek() == "?":
            self.take("?")
            then = self.expression()
            self.take(":")
            return ("ite", condition, then, self.expression())
        return condition

    def binary(self, level):
        if level == len(LEVELS):
            return self.unary()
        operators, right = LEVELS[level]
        left = self.binary(level + 1)
        if level == RELATION_LEVEL:
            terms, ops = [left], []
            while self.peek() in RELATIONS:
                ops.append(self.take())
                terms.append(self.binary(level + 1))
            return left if not ops else ("chain", ops, terms)
        while self.peek() in operators:
            op = self.take()
            if right:
                return ("bin", op, left, self.binary(level))
            left = ("bin", op, left, self.binary(level + 1))
        return left

    def unary(self):
        token = self.peek()
        if token in ("\\forall", "\\exists", "\\let"):
            return self.expression()
        if token in ("!", "-", "+", "~"):
            self.take()
            return ("un", token, self.unary())
        if token == "*":
            self.take()
            return ("deref", self.unary())
        if token == "&":
            raise Unsupported("the address of an lvalue")
        if token == "(" and self.peek(1) in TYPE_WORDS:
            self.take("(")
            base = self.base_type()
            stars = 0
            while self.peek() == "*":
                self.take("*")
                stars += 1
            self.take(")")
            return ("cast", base + "*" * stars, self.unary())
        return self.postfix(self.primary())

    def postfix(self, node):
        while True:
            if self.peek() == "[":
                self.take("[")
                index = self.expression()
                if self.peek() == "..":
                    raise Unsupported("a range of indices")
                self.take("]")
                node = ("deref", ("bin", "+", node, index))
            elif self.peek() in (".", "->"):
                raise Unsupported(f"the member access {self.peek()}")
            else:
                return node

    def primary(self):
        token = self.tokens[self.i] if self.i < len(self.tokens) else None
        if token is None:
            raise Unsupported("the text ends inside an expression")
        if token.kind == "num":
            self.i += 1
            return ("int", int(token.text.rstrip("uUlL"), 0))
        if token.kind == "char":
            self.i += 1
            return ("int", char_value(token.text))
        if token.text == "(":
            self.take("(")
            inner = self.expression()
            if self.peek() == "..":
                self.take("..")
                if self.peek() == ")":
                    raise Unsupported("an open range")
                inner = ("range", inner, self.expression())
            self.take(")")
            return inner
        if token.kind != "id":
            raise Unsupported(f"'{token.text}'")
        self.i += 1
        word = token.text
        if word in ("\\true", "\\false"):
            return ("bool", word == "\\true")
        if word == "\\null":
            return ("null",)
        if word == "\\at":
            self.take("(")
            inner = self.expression()
            self.take(",")
            label = self.name()
            self.take(")")
            return ("at", inner, label)
        if word in ("\\base_addr", "\\offset", "\\block_length", "\\valid", "\\valid_read"):
            labels = self.labels()
            self.take("(")
            inner = self.expression()
            self.take(")")
            return ("builtin", word[1:], labels, inner)
        if word.startswith("\\"):
            raise Unsupported(word)
        labels = self.labels()
        if self.peek() == "(":
            self.take("(")
            args = []
            if self.peek() != ")":
                args.append(self.expression())
                while self.peek() == ",":
                    self.take(",")
                    args.append(self.expression())
            self.take(")")
            return ("call", word, labels, args)
        return ("name", word, labels)


ESCAPES = {"n": 10, "t": 9, "v": 11, "f": 12, "r": 13, "a": 7, "b": 8, "\\": 92, "'": 39,
           '"': 34, "?": 63}


def char_value(literal):
    """The value of a character literal as a char of gcc_x86_64 (signed)."""
    inner = literal[1:-1]
    if inner.startswith("\\"):
        rest = inner[1:]
        if rest[0] in "01234567":
            value = int(rest, 8)
        elif rest[0] == "x":
            value = int(rest[1:], 16)
        elif rest in ESCAPES:
            value = ESCAPES[rest]
        else:
            raise Unsupported(f"the character literal {literal}")
    elif len(inner.encode("utf-8")) == 1:
        value = ord(inner)
    else:
        raise Unsupported(f"the character literal {literal}")
    return value - 256 if value > 127 else value


# --------------------------------------------------------------------------
# Declarations: each global logic declaration of the annotations, with
# where it stands and the text it is written in.

class Declaration:
    def __init__(self, kind, name, where, text, tokens, block=None):
        self.kind, self.name, self.where, self.text = kind, name, where, text
        self.tokens, self.block = tokens, block
        self.parsed = None

    def parse(self):
        """(labels, parameters, body or None) of a logic declaration, or
        (labels, [], predicate) of a lemma or an axiom."""
        if self.parsed is None:
            parser = Parser(self.tokens)
            parser.take(self.kind)
            if self.kind == "logic":
                parser.base_type()
                while parser.peek() == "*":
                    parser.take("*")
            parser.name()
            labels = parser.labels()
            if self.kind in ("lemma", "axiom"):
                parser.take(":")
                self.parsed = (labels, [], parser.expression())
            else:
                params = parser.parameters() if parser.peek() == "(" else []
                body = None
                if parser.peek() == "=":
                    parser.take("=")
                    body = parser.expression()
                parser.i = len(parser.tokens) - 1 if body is None else parser.i
                self.parsed = (labels, params, body)
            parser.take(";")
            if parser.i != len(parser.tokens):
                raise Unsupported(f"text after the declaration: '{parser.peek()}'")
        return self.parsed


DECLARES = {"predicate", "logic", "lemma", "axiom", "inductive", "type"}


def declared_name(tokens):
    """The name a declaration's tokens declare: the first name after its
    keyword, and after its type, that a label, a parameter list, a body or
    a colon follows."""
    for token, after in zip(tokens[1:], tokens[2:]):
        if token.kind == "id" and token.text not in TYPE_WORDS and \
                after.text in ("{", "(", "=", ":", ";"):
            return token.text
    return "?"


def declarations(file, line, body):
    """The declarations of one annotation: (declarations, axiomatic blocks,
    where each admit stands). A declaration runs from its keyword to the
    next declaration or to the end of its block."""
    tokens = lex(body)
    found, blocks, open_blocks = [], [], []

    def where(token):
        return f"{file}:{line + body.count(chr(10), 0, token.start)}"

    admits = [where(t) for t in tokens if t.kind == "id" and t.text == "admit"]
    # Parentheses, brackets and the braces of labels: a keyword counts only
    # outside them.
    depth, start, start_block = 0, None, None

    def close(end):
        if start is not None and tokens[start].text in ("predicate", "logic", "lemma", "axiom"):
            first = tokens[start]
            found.append(Declaration(first.text, declared_name(tokens[start:end]), where(first),
                                     body[first.start:tokens[end - 1].end], tokens[start:end],
                                     start_block))

    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token.text in ("(", "[", "{"):
            depth += 1
        elif token.text in (")", "]"):
            depth -= 1
        elif token.text == "}":
            if depth == 0 and open_blocks:
                close(i)
                start = None
                block = open_blocks.pop()
                block["text"] = body[block["start"]:token.end]
                blocks.append(block)
            else:
                depth -= 1
        elif depth == 0 and token.kind == "id":
            if token.text == "axiomatic" and i + 2 < len(tokens) and tokens[i + 2].text == "{":
                close(i)
                start = None
                open_blocks.append({"name": tokens[i + 1].text, "where": where(token),
                                    "start": token.start})
                i += 3
                continue
            if token.text in DECLARES:
                # check lemma and admit lemma: the modifier belongs to this one.
                modified = i > 0 and tokens[i - 1].text in ("check", "admit")
                close(i - 1 if modified else i)
                start, start_block = i, open_blocks[-1]["name"] if open_blocks else None
        i += 1
    close(len(tokens))
    return found, blocks, admits


def read_sources(folder):
    """Every declaration, axiomatic block and admit of the annotations of
    the C and C++ files of folder."""
    found, blocks, admits = [], [], []
    for file in sorted(os.listdir(folder)):
        if not re.search(r"\.(c|cc|cpp|cxx|h|hh|hpp|hxx)$", file):
            continue
        with open(os.path.join(folder, file), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for line, body in annotations(text):
            more = declarations(f"src/{file}", line, body)
            found += more[0]
            blocks += more[1]
            admits += more[2]
    return found, blocks, admits


# --------------------------------------------------------------------------
# Memories: a few objects, each a byte string with the cells around it, and
# a value for every cell further off, as WP's memory has one for every
# offset of every object. Object 0 is the null pointer's.

class Object:
    __slots__ = ("size", "margin", "cells", "below", "above", "readonly")

    def __init__(self, content, around, below, above, readonly=False):
        self.size, self.margin = len(content), len(around)
        self.cells = [signed(b) for b in reversed(around)] + [signed(b) for b in content] + \
            [signed(b) for b in around]
        self.below, self.above, self.readonly = signed(below[0]), signed(above[0]), readonly

    def read(self, offset):
        i = offset + self.margin
        if 0 <= i < len(self.cells):
            return self.cells[i]
        return self.below if i < 0 else self.above

    def copy(self):
        other = Object.__new__(Object)
        other.size, other.margin, other.cells = self.size, self.margin, list(self.cells)
        other.below, other.above, other.readonly = self.below, self.above, self.readonly
        return other

    def show(self, base):
        def cells(values):
            return " ".join(f"'{chr(v)}'" if 32 < v < 127 and chr(v) not in "'\\" else str(v)
                            for v in values)
        m, n = self.margin, self.size
        name = "null's object" if base == 0 else f"#{base}"
        return (f"{name} = [{cells(self.cells[m:m + n])}]{' read-only' if self.readonly else ''}"
                f", at {-m}..-1: {cells(self.cells[:m])}, at {n}..{n + m - 1}: "
                f"{cells(self.cells[m + n:])}, below: {cells([self.below])}, above: "
                f"{cells([self.above])}")


def signed(byte):
    return byte - 256 if byte > 127 else byte


class Memory:
    def __init__(self, objects):
        self.objects = objects

    def read(self, pointer):
        return self.objects[pointer[0]].read(pointer[1])

    def pointers(self):
        """Every pointer into or around an object; null's object last, so
        that a counterexample names a string where one will do."""
        order = list(range(1, len(self.objects))) + [0]
        return [(base, offset) for base in order for offset in self.offsets(base)]

    def offsets(self, base):
        """Its bytes' offsets first, then those around them."""
        o = self.objects[base]
        return sorted(range(-o.margin, o.size + o.margin + 1),
                      key=lambda k: (not 0 <= k < o.size, k < 0, abs(k)))

    def show(self, bases):
        return ", ".join(self.objects[base].show(base) for base in bases)


# The byte strings: with and without a terminator, digits, zeros, a sign,
# letters and a byte that is negative as a char.
LAYOUTS = [(b"09\0", b"7", b"\0"), (b"12\0x", b"\0\0", b"-3"), (b"a0\0", b"\xff9", b""),
           (b"5\x005", b"99", b"\0")]
# The cells around each object, the value of every cell below them and
# that of every cell above them: zeros and digits on either side.
SURROUNDINGS = [(b"\x004", b"1", b"\0"), (b"8\0", b"\0", b"z"), (b"\xff0", b"7", b"2")]
# Smaller ones for two states, whose pairs are many more.
PAIR_LAYOUTS = [(b"09\0", b"7"), (b"\x005", b"a")]
PAIR_SURROUNDINGS = [(b"4", b"\0", b"3"), (b"\0", b"6", b"\0")]


def memories():
    result = []
    for n, (layout, (around, below, above)) in enumerate(
            itertools.product(LAYOUTS, SURROUNDINGS)):
        objects = [Object(b"", around, below, above)]
        objects += [Object(content, around, below, above, readonly=n % 2 == 0 and k == 0)
                    for k, content in enumerate(layout)]
        result.append(Memory(objects))
    return result


def changed(value):
    return 0 if value != 0 else ord("6")


def memory_pairs():
    """(first, second): the second a copy of the first with one byte
    changed, anywhere in or around an object, or one object's every byte,
    or the values further off; each pair in both orders."""
    pairs = []
    for layout, (around, below, above) in zip(PAIR_LAYOUTS, PAIR_SURROUNDINGS):
        first = Memory([Object(b"", around, below, above)] +
                       [Object(content, around, below, above) for content in layout])
        variants = [Memory([o.copy() for o in first.objects])]
        for base in list(range(1, len(first.objects))) + [0]:
            o = first.objects[base]
            for i in range(len(o.cells)):
                objects = [p.copy() for p in first.objects]
                objects[base].cells[i] = changed(o.cells[i])
                variants.append(Memory(objects))
            objects = [p.copy() for p in first.objects]
            objects[base].cells = [changed(v) for v in o.cells]
            objects[base].below, objects[base].above = changed(o.below), changed(o.above)
            variants.append(Memory(objects))
        for second in variants:
            pairs += [(first, second), (second, first)]
    return pairs


# --------------------------------------------------------------------------
# The models of the logic functions that axioms define.

def model_length(memory, s):
    """The least n >= 0 with s[n] == 0, or -1 when there is none."""
    base, start = s
    o = memory.objects[base]
    offset, end = start, o.size + o.margin
    if offset < -o.margin:
        if o.below == 0:
            return 0
        offset = -o.margin
    while offset < end:
        if o.read(offset) == 0:
            return offset - start
        offset += 1
    return max(start, end) - start if o.above == 0 else -1


def model_decimal(memory, p, q):
    """10 * decimal(p, q - 1) + (q[-1] - '0') when p < q in one string, else 0."""
    if p[0] != q[0] or not p[1] < q[1]:
        return 0
    value = 0
    for offset in range(p[1], q[1]):
        value = 10 * value + memory.read((p[0], offset)) - ord("0")
    return value


MODELS = {"length": (["char*"], model_length), "decimal": (["char*", "char*"], model_decimal)}


# --------------------------------------------------------------------------
# The evaluation: each node compiles to a function of a context. Truth
# values are True, False or None, None also being a term's value where WP
# leaves it open (pointers into different objects compared or subtracted,
# a division by zero); a connective gives None only when its operands do
# not decide it.

class Context:
    __slots__ = ("vars", "labels", "here", "domains", "cache")

    def __init__(self, variables, labels, here, domains, cache):
        self.vars, self.labels, self.here = variables, labels, here
        self.domains, self.cache = domains, cache


def pointer(value):
    return value.__class__ is tuple


class Evaluator:
    def __init__(self, definitions, origin):
        self.definitions, self.origin = definitions, origin
        self.compiled = {}

    def compile(self, node, bound):
        kind = node[0]
        handler = getattr(self, "c_" + kind, None)
        if handler is None:
            raise Unsupported(kind)
        return handler(node, bound)

    def c_int(self, node, bound):
        value = node[1]
        return lambda ctx: value

    def c_bool(self, node, bound):
        value = node[1]
        return lambda ctx: value

    def c_null(self, node, bound):
        return lambda ctx: (0, 0)

    def c_name(self, node, bound):
        name = node[1]
        if name in bound:
            return lambda ctx: ctx.vars[name]
        return self.c_call(("call", name, node[2], []), bound)

    def c_un(self, node, bound):
        op, f = node[1], self.compile(node[2], bound)
        if op == "!":
            return lambda ctx: (lambda x: None if x is None else not x)(f(ctx))
        if op == "-":
            return lambda ctx: (lambda x: None if x is None else -number(x))(f(ctx))
        if op == "+":
            return f
        return lambda ctx: (lambda x: None if x is None else ~number(x))(f(ctx))

    def c_deref(self, node, bound):
        f = self.compile(node[1], bound)

        def read(ctx):
            p = f(ctx)
            if ctx.here is None:
                raise Unsupported("a read of memory with no state named")
            if p is None:
                return None
            if not pointer(p):
                raise Unsupported("a read through an integer")
            return ctx.here.read(p)
        return read

    def c_at(self, node, bound):
        f, label = self.compile(node[1], bound), node[2]

        def at(ctx):
            if label not in ctx.labels:
                raise Unsupported(f"the label {label}")
            saved, ctx.here = ctx.here, ctx.labels[label]
            try:
                return f(ctx)
            finally:
                ctx.here = saved
        return at

    def c_cast(self, node, bound):
        to, f = node[1], self.compile(node[2], bound)
        if to.endswith("*"):
            return f
        if to == "integer":
            return f
        if to == "unsigned char":
            return lambda ctx: (lambda x: None if x is None else number(x) & 255)(f(ctx))
        if to in ("char", "signed char"):
            return lambda ctx: (lambda x: None if x is None else
                                ((number(x) + 128) & 255) - 128)(f(ctx))
        raise Unsupported(f"a cast to {to}")

    def c_builtin(self, node, bound):
        what = node[1]
        if what in ("valid", "valid_read"):
            return self.valid(node[3], bound, what == "valid")
        f = self.compile(node[3], bound)

        def builtin(ctx):
            p = f(ctx)
            if p is None:
                return None
            if not pointer(p):
                raise Unsupported(f"\\{what} of an integer")
            if what == "base_addr":
                return (p[0], 0)
            if what == "offset":
                return p[1]
            return 0 if p[0] == 0 else ctx.here.objects[p[0]].size
        return builtin

    def valid(self, node, bound, writable):
        """\\valid(p), \\valid(p + (a .. b)): every cell inside its object,
        none of null's, and for \\valid none read-only."""
        if node[0] == "bin" and node[1] == "+" and node[3][0] == "range":
            start, low, high = (self.compile(n, bound) for n in (node[2], node[3][1], node[3][2]))
        else:
            start, low, high = self.compile(node, bound), (lambda ctx: 0), (lambda ctx: 0)

        def valid(ctx):
            p, a, b = start(ctx), low(ctx), high(ctx)
            if p is None or a is None or b is None:
                return None
            if not pointer(p):
                raise Unsupported("\\valid of an integer")
            if ctx.here is None:
                raise Unsupported("\\valid with no state named")
            if a > b:
                return True
            o = ctx.here.objects[p[0]]
            return (p[0] != 0 and 0 <= p[1] + a and p[1] + b < o.size and
                    not (writable and o.readonly))
        return valid

    def c_range(self, node, bound):
        raise Unsupported("a range outside \\valid")

    def c_ite(self, node, bound):
        c, a, b = (self.compile(n, bound) for n in node[1:])

        def ite(ctx):
            x = c(ctx)
            if x is None:
                left, right = a(ctx), b(ctx)
                return left if left == right else None
            return a(ctx) if x else b(ctx)
        return ite

    def c_let(self, node, bound):
        name, value, body = node[1], self.compile(node[2], bound), None
        body = self.compile(node[3], bound | {name})

        def let(ctx):
            saved = ctx.vars.get(name, _MISSING)
            ctx.vars[name] = value(ctx)
            try:
                return body(ctx)
            finally:
                restore(ctx.vars, name, saved)
        return let

    def c_chain(self, node, bound):
        ops, terms = node[1], [self.compile(t, bound) for t in node[2]]

        def chain(ctx):
            result, left = True, terms[0](ctx)
            for op, term in zip(ops, terms[1:]):
                right = term(ctx)
                truth = compare(op, left, right)
                if truth is False:
                    return False
                if truth is None:
                    result = None
                left = right
            return result
        return chain

    def c_bin(self, node, bound):
        op, a, b = node[1], self.compile(node[2], bound), self.compile(node[3], bound)
        if op == "&&":
            def conjunction(ctx):
                x = a(ctx)
                if x is False:
                    return False
                y = b(ctx)
                if y is False:
                    return False
                return None if x is None or y is None else True
            return conjunction
        if op == "||":
            def disjunction(ctx):
                x = a(ctx)
                if x is True:
                    return True
                y = b(ctx)
                if y is True:
                    return True
                return None if x is None or y is None else False
            return disjunction
        if op == "==>":
            def implication(ctx):
                x = a(ctx)
                if x is False:
                    return True
                y = b(ctx)
                if y is True:
                    return True
                return None if x is None or y is None else False
            return implication
        if op in ("<==>", "^^"):
            def equivalence(ctx):
                x, y = a(ctx), b(ctx)
                if x is None or y is None:
                    return None
                return (x == y) == (op == "<==>")
            return equivalence
        if op not in ARITHMETIC:
            raise Unsupported(f"the operator {op}")
        operate = ARITHMETIC[op]
        return lambda ctx: operate(a(ctx), b(ctx))

    def quantifier(self, node, bound):
        kind, names, body = node[0], node[1], None
        for type_, _ in names:
            if type_ not in DOMAINS:
                raise Unsupported(f"\\{kind} over {type_}")
        body = self.compile(node[2], bound | {name for _, name in names})
        return kind, names, body

    def c_forall(self, node, bound):
        _, names, body = self.quantifier(node, bound)
        return lambda ctx: quantify(ctx, names, body, True)

    def c_exists(self, node, bound):
        _, names, body = self.quantifier(node, bound)
        return lambda ctx: quantify(ctx, names, body, False)

    def c_call(self, node, bound):
        name, call_labels, args = node[1], node[2], [self.compile(a, bound) for a in node[3]]
        declaration = self.definitions.get(name)
        if declaration is None:
            raise Unsupported(f"{name}, which {self.origin} does not declare")
        labels, params, body = declaration.parse()
        if len(params) != len(args):
            raise Unsupported(f"{name} called with {len(args)} arguments")
        if body is None:
            if declaration.block is None or name not in MODELS:
                raise Unsupported(f"{name}, which has no definition and no model")
            types, model = MODELS[name]
            if [t for t, _ in params] != types or len(labels) != 1:
                raise Unsupported(f"{name}{{L}}({', '.join(t for t, _ in params)}): its model "
                                  f"is for {name}{{L}}({', '.join(types)})")
        elif name not in self.compiled:
            # Set first, so that a recursive definition finds itself.
            self.compiled[name] = None
            self.compiled[name] = self.compile(body, {n for _, n in params})
        if len(labels) >= 2 and len(call_labels) != len(labels):
            raise Unsupported(f"{name} with its labels left implicit")
        names = [n for _, n in params]
        key_name = name

        def call(ctx):
            values = [f(ctx) for f in args]
            if call_labels:
                if any(label not in ctx.labels for label in call_labels):
                    raise Unsupported(f"a label of {name}{{{', '.join(call_labels)}}}")
                states = [ctx.labels[label] for label in call_labels]
            else:
                states = [ctx.here] * max(1, len(labels))
            if labels:
                mapping = dict(zip(labels, states))
                here = states[0] if len(labels) == 1 else None
            else:
                mapping, here = ctx.labels, states[0]
            key = (key_name, *map(id, states), *values)
            cached = ctx.cache.get(key, _MISSING)
            if cached is not _MISSING:
                return cached
            if body is None:
                if here is None:
                    raise Unsupported(f"{name} read with no state named")
                result = None if None in values else model(here, *values)
            else:
                inner = Context(dict(zip(names, values)), mapping, here, ctx.domains, ctx.cache)
                result = self.compiled[key_name](inner)
            ctx.cache[key] = result
            return result
        return call


_MISSING = object()
DOMAINS = {"char*", "integer", "char", "unsigned char", "signed char", "int*", "void*"}


def restore(variables, name, saved):
    if saved is _MISSING:
        variables.pop(name, None)
    else:
        variables[name] = saved


def number(x):
    if pointer(x) or isinstance(x, bool):
        raise Unsupported("arithmetic on a pointer or a truth value")
    return x


def domain(ctx, type_):
    if type_.endswith("*"):
        return ctx.domains["pointer"]
    if type_ == "integer":
        return ctx.domains["integer"]
    return range(0, 256) if type_ == "unsigned char" else range(-128, 128)


def quantify(ctx, names, body, universal):
    """\\forall (universal) or \\exists over every value of the variables."""
    saved = [(name, ctx.vars.get(name, _MISSING)) for _, name in names]
    result = universal
    try:
        for values in itertools.product(*(domain(ctx, t) for t, _ in names)):
            for (_, name), value in zip(names, values):
                ctx.vars[name] = value
            truth = body(ctx)
            if truth is (not universal):
                return truth
            if truth is None:
                result = None
    finally:
        for name, value in saved:
            restore(ctx.vars, name, value)
    return result


def compare(op, x, y):
    if x is None or y is None:
        return None
    if x.__class__ is tuple or y.__class__ is tuple:
        if not (x.__class__ is tuple and y.__class__ is tuple):
            raise Unsupported("a pointer compared with an integer")
        if op == "==":
            return x == y
        if op == "!=":
            return x != y
        if x[0] != y[0]:
            return None
        x, y = x[1], y[1]
    return RELATION[op](x, y)


RELATION = {"==": lambda x, y: x == y, "!=": lambda x, y: x != y, "<": lambda x, y: x < y,
            "<=": lambda x, y: x <= y, ">": lambda x, y: x > y, ">=": lambda x, y: x >= y}


def add(x, y):
    if x is None or y is None:
        return None
    if pointer(x):
        return (x[0], x[1] + number(y))
    if pointer(y):
        return (y[0], y[1] + number(x))
    return number(x) + number(y)


def subtract(x, y):
    if x is None or y is None:
        return None
    if pointer(x) and pointer(y):
        return x[1] - y[1] if x[0] == y[0] else None
    if pointer(x):
        return (x[0], x[1] - number(y))
    return number(x) - number(y)


def truncating(op):
    def operate(x, y):
        if x is None or y is None:
            return None
        x, y = number(x), number(y)
        if y == 0:
            return None
        quotient = abs(x) // abs(y) * (1 if (x < 0) == (y < 0) else -1)
        return quotient if op == "/" else x - quotient * y
    return operate


def integers(op):
    def operate(x, y):
        if x is None or y is None:
            return None
        return op(number(x), number(y))
    return operate


ARITHMETIC = {"+": add, "-": subtract, "*": integers(lambda x, y: x * y),
              "/": truncating("/"), "%": truncating("%"), "&": integers(lambda x, y: x & y),
              "|": integers(lambda x, y: x | y), "^": integers(lambda x, y: x ^ y),
              "<<": integers(lambda x, y: x << y), ">>": integers(lambda x, y: x >> y)}


def evaluate_axiom(axiom, evaluator):
    """None when the axiom holds on every memory, else the line that says
    where it does not; raises Unsupported."""
    labels, _, body = axiom.parse()
    names, inner = [], body
    if body[0] == "forall":
        names, inner = body[1], body[2]
        for type_, _ in names:
            if type_ not in DOMAINS:
                raise Unsupported(f"\\forall over {type_}")
    test = evaluator.compile(inner, {n for _, n in names})
    if len(labels) > 2:
        raise Unsupported("an axiom over more than two states")
    states = [(m,) for m in memories()] if len(labels) < 2 else memory_pairs()
    cache, open_case = {}, None
    for state in states:
        pointers = state[0].pointers()
        largest = max(o.size + 2 * o.margin for o in state[0].objects)
        domains = {"pointer": pointers, "integer": range(-largest - 1, largest + 2)}
        mapping = dict(zip(labels, state))
        here = state[0] if len(labels) <= 1 else None
        ctx = Context({}, mapping, here, domains, cache)
        for values in itertools.product(*(domain(ctx, t) for t, _ in names)):
            ctx.vars = {name: value for (_, name), value in zip(names, values)}
            truth = test(ctx)
            if truth is True:
                continue
            case = ", ".join(f"{name} = {show_value(value)}"
                             for (_, name), value in zip(names, values))
            # The objects the case points into, or all when it names none.
            bases = sorted({v[0] for v in values if pointer(v)}) or \
                list(range(len(state[0].objects)))
            shown = "; ".join(f"memory {label or 'L'}: {m.show(bases)}"
                              for label, m in zip(labels or [""], state))
            if truth is False:
                return f"false for {case or 'the state'}; {shown}"
            open_case = open_case or (
                f"not true whatever WP makes of what it leaves open (pointers into different "
                f"objects compared or subtracted, a division by zero), for {case}; {shown}")
    return open_case


def show_value(value):
    if pointer(value):
        return "null" if value == (0, 0) else (
            f"null + {value[1]}" if value[0] == 0 else f"#{value[0]} + {value[1]}")
    return str(value)


# --------------------------------------------------------------------------
# proof/README.md's section.

def section(readme):
    with open(readme, encoding="utf-8") as page:
        lines = page.read().split("\n")
    if SECTION not in lines:
        return None
    start = lines.index(SECTION) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def subsection(lines, heading):
    if heading not in lines:
        return []
    start = lines.index(heading) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("#")), len(lines))
    return lines[start:end]


def quotes(lines):
    """The text of each ```acsl block."""
    found, current = [], None
    for line in lines:
        if current is None and line.strip() == "```acsl":
            current = []
        elif current is not None and line.strip() == "```":
            found.append("\n".join(current))
            current = None
        elif current is not None:
            current.append(line)
    return found


def normal(text):
    """The text with ACSL's margin of each line and its white space set aside."""
    return " ".join(re.sub(r"^\s*@+", "", line) for line in text.split("\n")).split()


def listed_items(lines):
    """NAME -> text of each list item "- `NAME`: text", its indented
    lines included."""
    items, current = {}, None
    for line in lines:
        match = re.match(r"^- `([^`]+)`:\s*(.*)$", line)
        if match:
            current = match.group(1)
            items[current] = match.group(2).strip()
        elif current is not None and line.startswith("  ") and line.strip():
            items[current] = (items[current] + " " + line.strip()).strip()
        else:
            current = None
    return items


def warning_patterns(readme):
    lines = section(readme) or []
    return [re.compile(pattern) for pattern, reason in listed_items(
        subsection(lines, WARNINGS)).items() if reason]


# --------------------------------------------------------------------------
# Frama-C's output.

def warnings(log, run):
    """Each warning in Frama-C's output, with its continuation lines joined,
    as "RUN: message"."""
    found, current = [], None
    for line in log.split("\n"):
        if re.match(r"^\[[A-Za-z0-9_:-]+\] ", line):
            if current is not None:
                found.append(current)
            current = line if re.search(r"\bwarning\b", line, re.IGNORECASE) else None
        elif line.startswith(" ") and current is not None:
            current += " " + line.strip()
        else:
            if current is not None:
                found.append(current)
            # A tool's own line, such as the preprocessor's.
            current = line if re.search(r"\bwarning:", line, re.IGNORECASE) else None
    if current is not None:
        found.append(current)
    return [f"{run}: " + " ".join(w.split()) for w in found]


def unlisted_warnings(log, run, readme):
    patterns = warning_patterns(readme)
    return [w for w in warnings(log, run) if not any(p.fullmatch(w) for p in patterns)]


# The functions that interval.h declares, which C++ calls: the only ones
# that nothing in the reader's translation unit calls.
ENTRY_POINTS = ("count_integers", "prepare_line", "read_interval")

METRIC_HEADS = ("Defined functions", "Specified-only functions",
                "Undefined and unspecified functions")


def metrics(log):
    """{heading: {function: calls}} from Frama-C's -metrics output; None
    when its shape is not the one known. Each list stands under its
    heading, which a line of '=' underlines."""
    lists, current = {}, None
    lines = log.split("\n")
    for line, under in zip(lines, lines[1:] + [""]):
        if re.match(r"^\s*=+\s*$", line):
            continue
        if re.match(r"^\s*=+\s*$", under):
            head = re.match(r"^(?:\[metrics\])?\s*(" + "|".join(METRIC_HEADS) + r") \((\d+)\)",
                            line)
            current = head.group(1) if head else None
            if head:
                lists[current] = ({}, int(head.group(2)))
            continue
        if current is not None:
            for name, calls in re.findall(r"([A-Za-z_]\w*) \((\d+) calls?\)", line):
                lists[current][0][name] = int(calls)
    if set(lists) != set(METRIC_HEADS) or any(len(f) != n for f, n in lists.values()):
        return None
    return {head: functions for head, (functions, _) in lists.items()}


def entry_points(log):
    """The functions of Frama-C's -metrics list "Potential entry points":
    those that no function of the translation unit calls. None when the
    list is not there."""
    found = re.search(r"Potential entry points \((\d+)\)\s*\n\s*=+\s*\n(.*?)\n\s*\n", log, re.S)
    if not found:
        return None
    names = re.findall(r"[A-Za-z_]\w*", found.group(2))
    return set(names) if len(names) == int(found.group(1)) else None


def frama_c(options, log):
    result = subprocess.run(["frama-c", *options], capture_output=True, text=True)
    with open(log, "w", encoding="utf-8") as out:
        out.write(result.stdout + result.stderr)
    if result.returncode != 0:
        sys.stdout.write(result.stdout + result.stderr)
        # A text that Frama-C refuses to read (a syntax error, an annotation
        # it cannot parse, a static assertion that fails for its machine
        # model) is refused; anything else is a tool that could not run.
        if "User Error: stopping on file" in result.stdout + result.stderr or \
                "static assertion failed" in result.stdout + result.stderr:
            print("proof: Frama-C refuses to read the reader and the count", file=sys.stderr)
            sys.exit(3)
        print("proof: Frama-C could not read the reader and the count", file=sys.stderr)
        sys.exit(2)
    return result.stdout + result.stderr


def declared_only(calls, own, sources):
    """A line for each function Frama-C would take on trust: from its
    metrics with its library (calls) and without it (own)."""
    problems = []
    for head, what in (("Specified-only functions",
                        "has a contract but no body that WP proves: WP would take the contract as "
                        "true"),
                       ("Undefined and unspecified functions",
                        "has neither a body nor a contract: WP would make up its assigns")):
        names = {n for n, c in calls[head].items() if c > 0} | set(own[head])
        for name in sorted(names):
            problems.append(f"proof: {name}, in interval.c's translation unit "
                            f"({declared_where(name, sources)}), {what}")
    return problems


def declared_where(name, sources):
    """Where the sources name the function, for the message only."""
    files = []
    for file in sorted(os.listdir(sources)):
        path = os.path.join(sources, file)
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as source:
                if re.search(rf"\b{re.escape(name)}\s*\(", source.read()):
                    files.append(f"src/{file}")
    return "named in " + ", ".join(files) if files else "from Frama-C's own library"


# --------------------------------------------------------------------------

def check_sources(sources, work, readme, frama_c_input):
    refused, false = [], []
    declared, blocks, admits = read_sources(sources)
    refused += [f"proof: {where}: an ACSL admit, which WP takes as true without proof"
                for where in admits]

    # The axioms against the section's quotes.
    lines = section(readme)
    readme_name = os.path.relpath(readme, os.path.dirname(PROOF))
    if lines is None:
        refused.append(f"proof: {readme_name} has no section \"{SECTION[3:]}\"")
        lines = []
    listed = {tuple(normal(q)): q for q in quotes(subsection(lines, AXIOMS))}
    models = listed_items(subsection(lines, AXIOMS))
    axioms = [d for d in declared if d.kind == "axiom"]
    items = [(f"axiomatic {b['name']}", b["where"], b["text"]) for b in blocks] + \
        [(f"axiom {a.name}", a.where, a.text) for a in axioms if a.block is None]
    quoted = set()
    for what, where, text in items:
        key = tuple(normal(text))
        if key in listed:
            quoted.add(key)
        else:
            refused.append(f"proof: {where}: {what} is not quoted as written in "
                           f"{readme_name}, \"{AXIOMS[4:]}\"")
    for key, text in listed.items():
        if key not in quoted:
            refused.append(f"proof: {readme_name} quotes \"{' '.join(key[:3])} ...\", "
                           f"which no annotation of src/ holds as written")
    for axiom in axioms:
        if not models.get(axiom.name):
            refused.append(f"proof: {axiom.where}: axiom {axiom.name} has no model in words in "
                           f"{readme_name} (a line \"- `{axiom.name}`: ...\")")

    # What Frama-C reads: its print of the text, after the macros in the
    # annotations, with its own library; and its metrics.
    printed_file = os.path.join(work, "assumed-printed.c")
    log = frama_c([*frama_c_input, "-metrics", "-metrics-libc", "-print", "-print-libc",
                   "-ocode", printed_file], os.path.join(work, "assumed-metrics-libc.log"))
    own_log = frama_c([*frama_c_input, "-metrics"], os.path.join(work, "assumed-metrics.log"))
    for run_log in (log, own_log):
        refused += [f"proof: Frama-C warned, and {readme_name} does not list it: {w}"
                    for w in unlisted_warnings(run_log, "metrics", readme)]
    calls, own = metrics(log), metrics(own_log)
    if calls is None or own is None:
        print("proof: Frama-C's metrics are not of the shape this check knows", file=sys.stderr)
        sys.exit(2)
    refused += declared_only(calls, own, sources)
    # Every function is proven in the calls of the two that interval.h
    # declares, whose contracts state that they terminate and whose callees'
    # termination WP proves in turn: a function nothing calls is code that
    # no claim reaches.
    entries = entry_points(own_log)
    if entries is None:
        print("proof: Frama-C's metrics list no entry points", file=sys.stderr)
        sys.exit(2)
    for name in sorted(entries - set(ENTRY_POINTS)):
        refused.append(f"proof: {name}, in interval.c's translation unit "
                       f"({declared_where(name, sources)}), is called by neither "
                       f"{' nor '.join(ENTRY_POINTS)}: no claim reaches it")
    for name in sorted(set(ENTRY_POINTS) - entries):
        refused.append(f"proof: {name} is called within interval.c's translation unit, or "
                       "not defined there")
    with open(printed_file, encoding="utf-8") as printed:
        printed_text = printed.read()
    seen, seen_blocks = [], []
    printed_admits = []
    for line, body in annotations(printed_text):
        more = declarations("Frama-C's print", line, body)
        seen += more[0]
        seen_blocks += more[1]
        printed_admits += more[2]
    if printed_admits and not admits:
        refused.append("proof: Frama-C reads an ACSL admit that no annotation of src/ spells out "
                       f"(a macro in an annotation?), at {printed_admits[0]} of {printed_file}")
    spelled = {a.name for a in axioms} | {b["name"] for b in blocks}
    read = {a.name for a in seen if a.kind == "axiom"} | {b["name"] for b in seen_blocks}
    unspelled = sorted(read - spelled)
    if unspelled:
        refused.append(f"proof: Frama-C reads {len(unspelled)} axioms or axiomatic blocks that no "
                       "annotation of src/ spells out (from its own library, or a macro): "
                       f"{', '.join(unspelled[:6])}{', ...' if len(unspelled) > 6 else ''}")

    # Each axiom, as written and as Frama-C reads it, against its model.
    judged = set()
    for group, origin in ((declared, "src/"), (seen, "Frama-C's print")):
        definitions = {}
        for d in group:
            if d.kind in ("predicate", "logic"):
                definitions.setdefault(d.name, d)
        evaluator = Evaluator(definitions, origin)
        # The ones src/ does not spell out are refused above, and Frama-C's
        # reading is told apart only where it differs.
        for axiom in (d for d in group if d.kind == "axiom" and d.name in spelled and
                      not (origin != "src/" and d.name in judged)):
            where = axiom.where if origin == "src/" else f"axiom {axiom.name} as Frama-C reads it"
            try:
                verdict = evaluate_axiom(axiom, evaluator)
            except Unsupported as what:
                judged.add(axiom.name)
                refused.append(f"proof: {where}: axiom {axiom.name}: "
                               f"no model evaluation for {what}")
                continue
            except RecursionError:
                refused.append(f"proof: {where}: axiom {axiom.name}: no model evaluation for a "
                               "recursive definition")
                continue
            if verdict is not None:
                judged.add(axiom.name)
                false.append(f"proof: {where}: axiom {axiom.name} is {verdict}")
    for problem in refused + false:
        print(problem)
    if refused:
        return 3
    if false:
        return 1
    print(f"  assumed: no admit; {len(blocks)} axiomatic blocks and {len(axioms)} axioms, quoted "
          f"in {readme_name}, each true of its model as written and as Frama-C reads it; no "
          "function taken on its contract alone")
    return 0


def main():
    args = sys.argv[1:]
    usage = __doc__.split("\n\n")[-1]
    readme = README
    if "--readme" in args[:args.index("--") if "--" in args else len(args)]:
        at = args.index("--readme")
        readme = args[at + 1]
        del args[at:at + 2]
    if len(args) >= 5 and args[0] == "sources" and args[3] == "--":
        sys.exit(check_sources(args[1], args[2], readme, args[4:]))
    if len(args) == 3 and args[0] == "warnings":
        with open(args[2], encoding="utf-8", errors="replace") as log:
            found = unlisted_warnings(log.read(), args[1], readme)
        for w in found:
            print(f"proof: Frama-C warned, and {os.path.relpath(readme, os.path.dirname(PROOF))} "
                  f"does not list it: {w}")
        sys.exit(3 if found else 0)
    sys.exit(usage)


if __name__ == "__main__":
    main()
