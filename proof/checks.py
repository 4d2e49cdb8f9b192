#!/usr/bin/python3
"""Proves, from the text the compiler reads, what the three checks of
ratspan_qx.cpp test, that together they give count_integers the precondition
that interval.hpp states, that main's fault assertions let through exactly
the fault that the reader's contract gives a line in the notation, and that
main runs them between the read and the count. ratspan_qx.cpp stays C++ (its
conditions use static_cast), which WP cannot read, so the conditions are read
here by a small parser with C++'s rules and the claims are proven with z3 for
every 32-bit a, b, c, d and every char value of open and close, signed or
unsigned, and for every value of the Fault enum, computed as C computes it.
read_interval is taken to return one of Fault's enumerators, as the returns
of interval.cpp do; this script does not read interval.cpp.

A fault that main does not assert is a failed claim, whose counterexample
names it; a fault asserted twice, two assertions with one text, or anything
but these assertions between the reader and the checks is refused.

The source is preprocessed with a release build's flags, NDEBUG included,
and proof/include first on the include path, where assert(c) becomes a marker
(proof/assert_noreturn.cpp holds the real <cassert> to what the marker is
taken to mean: a false condition ends the run). Only tokens from files of
SOURCE_DIR are read, so a macro or a redefinition counts exactly as it
compiles. Anything outside the shapes this script knows is refused.

Cost: one preprocessor run and eight z3 queries, under a second.
Checked by proof/checks_test.py, which puts faults into copies of src/.
Needs g++ and python3-z3 (Debian's /usr/bin/python3).

usage: checks.py SOURCE_DIR
exit status: 0 proven, 1 a claim not proven, 3 the sources refused, 2 an error
"""
import os
import re
import subprocess
import sys

PROOF = os.path.dirname(os.path.abspath(__file__))
# A release build's flags, as far as they reach the preprocessor.
FLAGS = ["-std=c++17", "-DNDEBUG", "-O2"]
ASSERT = "__ratspan_proof_assert__"
ASSERT_OFF = "__ratspan_proof_assertion_compiled_out__"

# The bounds the range check must test, written here and not read from the
# source: a changed `inf` must show as a failed claim.
BOUND = 10**9
RANGES = {"int": (-2**31, 2**31 - 1), "long long": (-2**63, 2**63 - 1),
          # Both signednesses at once.
          "char": (-128, 255)}
MEMBERS = {"a": "int", "b": "int", "c": "int", "d": "int", "open": "char", "close": "char"}
COMPARE = {"<": lambda x, y: x < y, "<=": lambda x, y: x <= y, ">": lambda x, y: x > y,
           ">=": lambda x, y: x >= y, "==": lambda x, y: x == y, "!=": lambda x, y: x != y}
ESCAPES = {"n": 10, "t": 9, "v": 11, "f": 12, "r": 13, "0": 0, "\\": 92, "'": 39, '"': 34}

# What main may call before the count: none of these writes to ratspan.out.
# read_interval writes only the line and the record; check and the marker
# only end the run; perror writes to standard error only, as the assertion
# report does; __errno_location is glibc's errno. A function defined in the
# source folder is followed into its body instead, which must keep to the
# same list.
WRITE_NOTHING = {"freopen", "fgets", "ferror", "perror", "__errno_location", "fileno", "fstat",
                 "stat", "setrlimit", "_set_abort_behavior", "equivalent", "read_interval",
                 "check", ASSERT}
# Words that a parenthesis follows without a call.
NOT_CALLS = {"if", "while", "for", "switch", "return", "sizeof", "alignof", "decltype",
             "static_assert", "noexcept", "catch"}

CPP_TOKEN = re.compile(r"""\s+|(
    \d(?:[\w.]|'(?=\w))*            # a number, with digit separators
  | '(?:[^'\\\n]|\\.)*'             # a character literal
  | "(?:[^"\\\n]|\\.)*"             # a string literal
  | [A-Za-z_]\w*
  | ::|->|\+\+|--|<<=|>>=|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|\.\.\.
  | \S)""", re.X)
LINE_MARKER = re.compile(r'# (\d+) "((?:[^"\\]|\\.)*)"')


class Refused(Exception):
    pass


def preprocess(sources):
    """The tokens of ratspan_qx.cpp after the preprocessor, each with the name
    of the file it comes from, only those of files in the source folder."""
    command = ["g++", "-E", *FLAGS, "-I", sources, "-I", os.path.join(PROOF, "include"),
               os.path.join(sources, "ratspan_qx.cpp")]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise OSError(f"the preprocessor failed:\n{result.stderr}")
    folder = os.path.realpath(sources) + os.sep
    tokens, file = [], None
    for line in result.stdout.split("\n"):
        marker = LINE_MARKER.match(line)
        if marker:
            path = os.path.realpath(marker.group(2))  # "<built-in>" is no file
            file = path[len(folder):] if path.startswith(folder) and \
                not marker.group(2).startswith("<") else None
        elif file is not None and not line.startswith("#"):  # a pragma says nothing here
            tokens += [(text, file) for text in tokenize(CPP_TOKEN, line)]
    return tokens


def tokenize(pattern, text):
    position, tokens = 0, []
    while position < len(text):
        match = pattern.match(text, position)
        if match is None:
            raise Refused(f"cannot read the text at {text[position:position + 30]!r}")
        if match.group(1):
            tokens.append(match.group(1))
        position = match.end()
    return tokens


def closing(tokens, start):
    """The index of the bracket that closes the one at tokens[start]."""
    depth = 0
    for index in range(start, len(tokens)):
        depth += tokens[index] in ("(", "[", "{")
        depth -= tokens[index] in (")", "]", "}")
        if depth == 0:
            return index
    raise Refused(f"an unbalanced {tokens[start]!r}")


def definitions(tokens):
    """The functions defined outside any function, name -> [(parameters,
    body)], and the constants `constexpr std::int32_t NAME = LITERAL;` there,
    name -> [value]."""
    functions, constants, index = {}, {}, 0
    while index < len(tokens):
        token = tokens[index]
        if token == "constexpr":
            # A constant of another form is left unknown: a condition that
            # names it is refused.
            match = re.match(r"(?:std :: )?int32_t ([A-Za-z_]\w*) = (- )?(0|[1-9](?:'?\d)*) ;",
                             " ".join(tokens[index + 1:index + 8]))
            if match:
                value = literal(match.group(3)) * (-1 if match.group(2) else 1)
                if not RANGES["int"][0] <= value <= RANGES["int"][1]:
                    raise Refused(f"the constant {match.group(1)} = {value} beyond int32_t")
                constants.setdefault(match.group(1), []).append(value)
        elif re.fullmatch(r"[A-Za-z_]\w*", token) and token not in NOT_CALLS and \
                tokens[index + 1:index + 2] == ["("]:
            end = closing(tokens, index + 1)
            while tokens[end + 1:end + 2] in (["const"], ["noexcept"]):
                end += 1
            if tokens[end + 1:end + 2] == ["{"]:
                body_end = closing(tokens, end + 1)
                functions.setdefault(token, []).append(
                    (tokens[index + 2:closing(tokens, index + 1)], tokens[end + 2:body_end]))
                index = body_end
        index += 1
    return functions, constants


def literal(text):
    """A decimal integer literal without suffix, or a character literal."""
    if re.fullmatch(r"0|[1-9](?:'?\d)*", text):
        return int(text.replace("'", ""))
    match = re.fullmatch(r"'([^\\']|\\(.))'", text)
    if match and (match.group(2) is None or match.group(2) in ESCAPES):
        value = ord(match.group(1)) if match.group(2) is None else ESCAPES[match.group(2)]
        # Beyond ASCII a char's value depends on its signedness.
        if value < 128:
            return value
    raise Refused(f"the literal {text}, which this script does not read")


def single(functions, name):
    found = functions.get(name, [])
    if len(found) != 1:
        raise Refused(f"expected one definition of {name}, found {len(found)}")
    return found[0]


def record(tokens):
    """The members of `struct Interval { ... }` in their order."""
    for index in range(len(tokens) - 2):
        if tokens[index:index + 3] == ["struct", "Interval", "{"]:
            body = tokens[index + 3:closing(tokens, index + 2)]
            break
    else:
        raise Refused("no `struct Interval { ... }` in interval.hpp")
    members = []
    for declaration in " ".join(body).split(";")[:-1]:
        match = re.fullmatch(r" ?((?:std :: )?int32_t|char) ([A-Za-z_]\w*) ", declaration)
        if match is None:
            raise Refused(f"Interval holds `{declaration.strip()}`, "
                          "which this script does not read")
        kind = "char" if match.group(1) == "char" else "int"
        members.append((match.group(2), kind))
    if dict(members) != MEMBERS:
        raise Refused(f"Interval's members are {members}, not int32_t a, b, c, d and char "
                      "open, close")
    return [name for name, _ in members]


def fault_values(tokens):
    """Fault's enumerators, name -> value, from interval.hpp's preprocessed
    tokens, as C computes them: the first is 0 unless given, each other the
    one before plus 1, and a given value a constant expression of int over
    the enumerators before it."""
    header = [text for text, file in tokens if file == "interval.hpp"]
    starts = [index for index in range(len(header) - 2)
              if header[index:index + 3] == ["enum", "Fault", "{"]]
    if len(starts) != 1:
        raise Refused(f"interval.hpp holds {len(starts)} `enum Fault {{ ... }}`, not one")
    body = header[starts[0] + 3:closing(header, starts[0] + 2)]
    items, start, depth = [], 0, 0
    for index, token in enumerate(body + [","]):
        depth += token in ("(", "[", "{")
        depth -= token in (")", "]", "}")
        if token == "," and depth == 0:
            items.append(body[start:index])
            start = index + 1
    if len(items) > 1 and not items[-1]:
        items.pop()  # a trailing comma
    values, previous = {}, -1
    for item in items:
        if not item or not re.fullmatch(r"[A-Za-z_]\w*", item[0]) or \
                (len(item) > 1 and item[1] != "="):
            raise Refused(f"Fault holds `{' '.join(item)}`, which this script does not read")
        name = item[0]
        if name in values:
            raise Refused(f"Fault names {name} twice")
        if len(item) == 1:
            value = previous + 1
        else:
            names = {earlier: z3.IntVal(number) for earlier, number in values.items()}
            value = constant(Expression(item[2:], names, acsl=False), f"Fault's {name} =")
        if not RANGES["int"][0] <= value <= RANGES["int"][1]:
            raise Refused(f"Fault's {name} is {value}, beyond int")
        values[name] = previous = value
    if not values:
        raise Refused("Fault has no enumerators")
    # Two faults of one value could not be told apart by the reader's result.
    for name, value in values.items():
        same = [other for other, number in values.items() if number == value]
        if len(same) > 1:
            raise Refused(f"Fault's {' and '.join(same)} have the same value, {value}")
    return values


def constant(expression, where):
    """The value of a constant expression, refused where an operation
    overflows its type."""
    try:
        value = z3.simplify(expression.integer())
        fits = z3.simplify(z3.And([z3.Implies(guard, fit)
                                   for guard, fit in expression.no_overflow]))
    except Refused as error:
        raise Refused(f"{where} `{' '.join(expression.tokens)}`: {error}") from None
    if not z3.is_int_value(value) or not z3.is_true(fits):
        raise Refused(f"{where} `{' '.join(expression.tokens)}` is no int constant")
    return value.as_long()


def accepted_fault(header, values):
    """The enumerator that read_interval's contract gives when the line is in
    the notation: the NAME of its `ensures in_notation: \\result == NAME ==>`."""
    clauses, _ = contract(header, r"Fault\s+read_interval\s*\([^;)]*\)\s*;",
                          "`Fault read_interval(char* line, Interval* interval);`")
    found = [clause for clause in clauses if clause[:3] == ["ensures", "in_notation", ":"]]
    if len(found) != 1 or found[0][3:5] != ["\\result", "=="] or found[0][6:7] != ["==>"]:
        raise Refused("read_interval's contract has no single clause `ensures in_notation: "
                      "\\result == NAME ==> ...`, which names the fault of a line that reads")
    name = found[0][5]
    if name not in values:
        raise Refused(f"read_interval's in_notation clause names {name}, which Fault does not hold")
    return name


def assertions(body, where):
    """The conditions of a body made only of assertion markers."""
    conditions, index = [], 0
    while index < len(body):
        if body[index] != ASSERT or body[index + 1:index + 2] != ["("]:
            raise Refused(f"{where} holds `{' '.join(body[index:index + 6])} ...`, "
                          "where only assertions may stand")
        end = closing(body, index + 1)
        if body[end + 1:end + 2] != [";"]:
            raise Refused(f"{where}: an assertion is not a statement of its own")
        conditions.append(body[index + 2:end])
        index = end + 2
    return conditions


def check_conditions(functions, members):
    """Binding names mapped to the members by position, and the conditions
    of check's three assertions."""
    parameters, body = single(functions, "check")
    match = re.fullmatch(r"(?:const )?Interval (?:& )?([A-Za-z_]\w*)", " ".join(parameters))
    if match is None:
        raise Refused(f"check takes `{' '.join(parameters)}`, not one Interval")
    end = body.index(";") + 1 if ";" in body else 0
    binding = re.fullmatch(r"(?:const )?auto (?:& )?\[ ([\w ,]*) \] = " + match.group(1) + " ;",
                           " ".join(body[:end]))
    if binding is None:
        raise Refused("check does not open with `const auto [...] = interval;`")
    names = binding.group(1).split(" , ")
    if len(names) != len(members):
        raise Refused(f"check's binding names {len(names)} members; Interval has {len(members)}")
    conditions = assertions(body[end:], "check")
    if len(conditions) != 3:
        raise Refused(f"check holds {len(conditions)} assertions, not the three checks")
    return dict(zip(names, members)), conditions


class Expression:
    """A recursive-descent reader of a condition or an ACSL predicate that
    builds z3 terms over the mathematical integers. For C++ (acsl False) it
    collects, for each + - * and unary -, the goal that the result fits its
    type, under the guard that the operation is evaluated at all; the operands
    are int (int32_t, and char after promotion) or long long, and the usual
    conversions change no value. ACSL's arithmetic is exact and its relations
    chain: `x <= y <= z` means both."""

    def __init__(self, tokens, names, acsl):
        self.tokens, self.position, self.names, self.acsl = tokens, 0, names, acsl
        self.no_overflow = []  # (guard, the result fits)

    def peek(self, offset=0):
        position = self.position + offset
        return self.tokens[position] if position < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or (expected is not None and token != expected):
            raise Refused(f"expected {expected or 'more'} at {token!r}")
        self.position += 1
        return token

    def parse(self):
        return as_bool(self.whole())

    def integer(self):
        return as_int(self.whole())

    def whole(self):
        value = self.logical("||", z3.BoolVal(True))
        if self.peek() is not None:
            raise Refused(f"unexpected {self.peek()!r}")
        return value

    # Each level returns (term, type); a comparison or a logical operation
    # gives a z3 Bool of type "bool", which C++ promotes to the int 0 or 1.
    def logical(self, operator, guard):
        lower = (lambda g: self.logical("&&", g)) if operator == "||" else self.relation
        left = lower(guard)
        while self.peek() == operator:
            self.take()
            # The right operand is evaluated only when the left one does not
            # decide the result.
            left_true = as_bool(left)
            right = as_bool(lower(z3.And(guard, z3.Not(left_true) if operator == "||"
                                         else left_true)))
            left = (z3.Or(left_true, right) if operator == "||" else z3.And(left_true, right),
                    "bool")
        return left

    def relation(self, guard):
        if self.acsl:
            return self.chain(guard)
        return self.comparison(("==", "!="), lambda g: self.comparison(
            ("<", "<=", ">", ">="), self.additive, g), guard)

    def comparison(self, operators, lower, guard):
        left = lower(guard)
        while self.peek() in operators:
            operator = self.take()
            left = (COMPARE[operator](as_int(left), as_int(lower(guard))), "bool")
        return left

    def chain(self, guard):
        terms, operators = [self.additive(guard)], []
        while self.peek() in COMPARE:
            operators.append(self.take())
            terms.append(self.additive(guard))
        if not operators:
            return terms[0]
        if len(operators) > 1 and ("!=" in operators or not (
                set(operators) <= {"<", "<=", "=="} or set(operators) <= {">", ">=", "=="})):
            raise Refused(f"the chain {' '.join(operators)}, which ACSL does not allow")
        return z3.And([COMPARE[operator](as_int(left), as_int(right))
                       for operator, left, right in zip(operators, terms, terms[1:])]), "bool"

    def arithmetic(self, operator, left, right, guard):
        kind = "long long" if "long long" in (left[1], right[1]) else "int"
        a, b = as_int(left), as_int(right)
        result = {"+": a + b, "-": a - b, "*": a * b}[operator]
        low, high = RANGES[kind]
        self.no_overflow.append((guard, z3.And(low <= result, result <= high)))
        return result, kind

    def additive(self, guard):
        left = self.multiplicative(guard)
        while self.peek() in ("+", "-") and not self.acsl:
            operator = self.take()
            left = self.arithmetic(operator, left, self.multiplicative(guard), guard)
        return left

    def multiplicative(self, guard):
        left = self.unary(guard)
        while self.peek() == "*" and not self.acsl:
            self.take()
            left = self.arithmetic("*", left, self.unary(guard), guard)
        return left

    def unary(self, guard):
        token = self.peek()
        if token == "-":
            self.take()
            operand = self.unary(guard)
            if self.acsl:
                return -as_int(operand), "int"
            return self.arithmetic("-", (z3.IntVal(0), "int"), operand, guard)
        if token == "!":
            self.take()
            return z3.Not(as_bool(self.unary(guard))), "bool"
        if not self.acsl and token == "static_cast":
            self.take(), self.take("<"), self.take("long"), self.take("long"), self.take(">")
            self.take("(")
            value = self.logical("||", guard)
            self.take(")")
            return as_int(value), "long long"  # every int value is a long long value
        if not self.acsl and token == "(" and self.peek(1) == "long":
            self.take(), self.take("long"), self.take("long"), self.take(")")
            return as_int(self.unary(guard)), "long long"
        return self.primary(guard)

    def primary(self, guard):
        token = self.take()
        if token == "(":
            value = self.logical("||", guard)
            self.take(")")
            return value
        if token[0].isdigit() or token[0] == "'":
            return z3.IntVal(literal(token)), "int"
        if token in self.names:
            if self.acsl:
                self.take("->")
                member = self.take()
                if member not in MEMBERS:
                    raise Refused(f"{token}->{member}, which Interval does not have")
                return z3.Int(member), "int"
            return self.names[token], "int"  # int32_t is int; a char is promoted to int
        raise Refused(f"it names {token!r}, which this script does not know")


def as_bool(value):
    term, kind = value
    return term if kind == "bool" else term != 0


def as_int(value):
    term, kind = value
    return z3.If(term, z3.IntVal(1), z3.IntVal(0)) if kind == "bool" else term


ACSL_TOKEN = re.compile(r"""[\s@]+|//[^\n]*|(
    '(?:[^'\\\n]|\\.)*' | "(?:[^"\\\n]|\\.)*" | \\?[A-Za-z_]\w* | \d\w*
  | <==>|==>|->|<=|>=|==|!=|&&|\|\||\^\^|:: | \S)""", re.X)


def contract(header, declaration, written):
    """The clauses of the ACSL contract that stands just above the declaration
    (a regular expression, written so for the reader), as token lists, and
    the declaration's match. A quantifier's ';' splits a clause too, which
    leaves each clause's first token first."""
    # Only white space and plain comments may stand between the contract and
    # the declaration, as for Frama-C, which gives it to the next declaration.
    match = re.search(r"/\*@((?:[^*]|\*(?!/))*)\*/"
                      r"(?:\s|//(?!@)[^\n]*|/\*(?!@)(?:[^*]|\*(?!/))*\*/)*\b" + declaration,
                      header)
    if match is None:
        raise Refused(f"interval.hpp has no /*@ ... */ contract just above {written}")
    tokens = tokenize(ACSL_TOKEN, match.group(1))
    clauses, start = [], 0
    for index, token in enumerate(tokens):
        if token == ";":
            clauses.append(tokens[start:index])
            start = index + 1
    clauses = list(filter(None, clauses))
    if any(clause[0] in ("behavior", "assumes", "complete", "disjoint") for clause in clauses):
        raise Refused(f"the contract of {written} has behaviors, which this script does not read")
    return clauses, match


def precondition(header):
    """The value clauses of the ACSL contract that stands just above the
    declaration of count_integers, as token lists, and the parameter's name."""
    clauses, match = contract(
        header, r"int32_t\s+count_integers\s*\(\s*const\s+Interval\s*\*\s*(\w+)\s*\)\s*;",
        "`int32_t count_integers(const Interval* interval);`")
    values = []
    for clause in clauses:
        if clause[0] != "requires":
            continue
        predicate = clause[1:]
        if predicate[1:2] == [":"]:  # a named clause
            predicate = predicate[2:]
        if predicate[:1] in (["\\valid_read"], ["\\valid"]) and predicate[1] == "(" and \
                closing(predicate, 1) == len(predicate) - 1:
            continue  # about memory, not values
        values.append(predicate)
    if not values:
        raise Refused("count_integers' contract has no requires clause on values")
    return values, match.group(2)


def statements(tokens):
    """The top-level statements of a body; an if, a loop or a block is one."""
    result, start, depth = [], 0, 0
    for index, token in enumerate(tokens):
        depth += token in ("(", "[", "{")
        depth -= token in (")", "]", "}")
        ends = token == ";" or (token == "}" and tokens[start] in ("if", "for", "while",
                                                                   "switch", "try", "{"))
        if depth == 0 and ends and tokens[index + 1:index + 2] not in (["else"], ["catch"]):
            result.append(tokens[start:index + 1])
            start = index + 1
    return result + ([tokens[start:]] if start < len(tokens) else [])


def writes_nothing(tokens, functions, followed, where):
    """Refuses a call in tokens to anything but WRITE_NOTHING and functions of
    the source folder that keep to it, and a stream's <<, which writes
    without a call."""
    for index, token in enumerate(tokens[:-1]):
        if token == "<<":
            raise Refused(f"{where} uses <<, which may write to a stream")
        if tokens[index + 1] != "(" or not re.fullmatch(r"[A-Za-z_]\w*", token) or \
                token in NOT_CALLS or token in WRITE_NOTHING or token in followed:
            continue
        if token not in functions:
            raise Refused(f"{where} calls {token}, which may write")
        followed.add(token)
        for _, body in functions[token]:
            writes_nothing(body, functions, followed, f"{token}, called before the count,")


def main_order(tokens, functions):
    """Checks that main reads the line and asserts the read, reads the
    interval and asserts each fault, checks it, and only then counts, and
    returns the name of the reader's result and the statements of the fault
    assertions, as token lists."""
    _, body = single(functions, "main")
    parts = statements(body)
    texts = [" ".join(statement) for statement in parts]
    # The message may be split into adjacent literals, as clang-format does.
    asserted = ASSERT + r' \( {} (?:&& (?:"(?:[^"\\]|\\.)*" )+)?\) ;'
    sequence = "\n".join([
        r"char (?P<line>\w+) \[ 200 \] ;",
        r"(?:const )?bool (?P<read>\w+) = (?:std :: )?fgets "
        r"\( (?P=line) , sizeof (?:(?P=line)|\( (?P=line) \)) , stdin \) != nullptr ;",
        r"(?:const )?bool (?P<failed>\w+) = ! (?P=read) && (?:std :: )?ferror \( stdin \)"
        r"(?: != 0)? ;",
        r"tell_why \( ! (?P=failed) , .* \) ;",
        asserted.format("! (?P=failed)"),
        asserted.format("(?P=read)"),
        r"Interval (?P<interval>\w+) (?:\{ \} |= \{ \} )?;",
        r"(?:const )?Fault (?P<fault>\w+) = read_interval \( (?P=line) , & (?P=interval) \) ;",
        # What stands between the reader and check is read on its own.
        r"(?P<faults>(?:.*\n)*?)check \( (?P=interval) \) ;",
        r"(?:const )?(?:std :: )?int32_t \w+ = count_integers \( & (?P=interval) \) ;$"])
    match = re.search(r"^" + sequence, "\n".join(texts), re.M)
    if match is None:
        raise Refused("main does not read the line into a char[200] by fgets, assert the read "
                      "(ferror, tell_why, then the two assertions), read the interval into a "
                      "Fault, assert the faults, check it and then count it, one statement "
                      "after the other")
    if body.count("check") != 1:
        raise Refused("main names check more than once")
    if sum(text == "count_integers" and file == "ratspan_qx.cpp" for text, file in tokens) != 1:
        raise Refused("ratspan_qx.cpp names count_integers more than once")
    count = match.string[:match.end()].count("\n")  # the count's statement
    before = [token for statement in parts[:count] for token in statement]
    if "return" in before:
        raise Refused("main may return before the count")
    writes_nothing(before, functions, set(), "main, before the count,")
    first = match.string[:match.start("faults")].count("\n")
    return match.group("fault"), parts[first:count - 1]


def fault_assertions(fault, block, values, accepted, tokens):
    """The faults that the block's statements refuse, in their order: each
    must be `assert(FAULT != NAME && "text")` for an enumerator NAME, each
    NAME and each text once. A fault asserted twice names the faults that no
    assertion refuses."""
    names, messages = [], {}
    for statement in block:
        strings = statement[6:-2]
        if statement[:4] != [ASSERT, "(", fault, "!="] or statement[5:6] != ["&&"] or \
                statement[-2:] != [")", ";"] or not strings or \
                not all(re.fullmatch(r'"(?:[^"\\]|\\.)*"', text) for text in strings):
            raise Refused(f"main holds `{' '.join(statement)}` between read_interval and check, "
                          f"where only fault assertions `{fault} != NAME && \"text\"` may stand")
        name, message = statement[4], "".join(text[1:-1] for text in strings)
        if name not in values:
            raise Refused(f"main asserts {fault} != {name}, which is no enumerator of Fault")
        if not message:
            raise Refused(f"main's assertion {fault} != {name} has an empty text")
        if message in messages:
            raise Refused(f"main's assertions {fault} != {messages[message]} and {fault} != "
                          f"{name} have the same text, \"{message}\"")
        messages[message] = name
        names.append(name)
    for name in values:
        if names.count(name) > 1:
            missing = [other for other in values if other not in names and other != accepted]
            raise Refused(f"main asserts {fault} != {name} {names.count(name)} times" +
                          ("; it does not assert " + " nor ".join(f"{fault} != {other}"
                                                                  for other in missing)
                           if missing else ""))
    # Another declaration of the name, a local of main say, would hide the
    # enumerator from the assertion.
    for name in names:
        if sum(text == name and file == "ratspan_qx.cpp" for text, file in tokens) != 1:
            raise Refused(f"ratspan_qx.cpp names {name} outside its assertion")
    return names


def parsed(expression, where):
    try:
        return expression.parse()
    except Refused as error:
        raise Refused(f"{where} `{' '.join(expression.tokens)}`: {error}") from None


def unproven(claim, assumptions, describe):
    """None when z3 proves the claim, else why not: describe tells a
    counterexample from the model."""
    solver = z3.Solver()
    solver.set("timeout", 60000)
    solver.add(*assumptions, z3.Not(claim))
    result = solver.check()
    if result == z3.unsat:
        return None
    if result == z3.sat:
        return "counterexample: " + describe(solver.model())
    return f"z3 gave up: {solver.reason_unknown()}"


def main():
    if len(sys.argv) != 2:
        print(__doc__.split("\n\n")[-1], file=sys.stderr)
        sys.exit(2)
    sources = sys.argv[1]
    try:
        tokens = preprocess(sources)
        with open(os.path.join(sources, "interval.hpp"), encoding="utf-8") as file:
            header = file.read()
        texts = [text for text, _ in tokens]
        if ASSERT_OFF in texts:
            raise Refused("NDEBUG is defined where <cassert> is included: the checks are "
                          "compiled out of a release build")
        functions, constants = definitions(texts)
        names, conditions = check_conditions(functions, record(texts))
        clauses, parameter = precondition(header)
        fault, block = main_order(tokens, functions)
        enumerators = fault_values(tokens)
        accepted = accepted_fault(header, enumerators)
        refused = fault_assertions(fault, block, enumerators, accepted, tokens)

        variables = {member: z3.Int(member) for member in MEMBERS}
        terms = {name: variables[member] for name, member in names.items()}
        for name, values in constants.items():
            if name not in terms:
                if len(values) != 1:
                    raise Refused(f"{name} is defined {len(values)} times")
                terms[name] = z3.IntVal(values[0])
        checks = [Expression(condition, terms, acsl=False) for condition in conditions]
        holds = [parsed(check, f"check's assertion {number}")
                 for number, check in enumerate(checks, 1)]
        required = z3.And([parsed(Expression(clause, {parameter}, acsl=True),
                                  "count_integers' precondition") for clause in clauses])
    except Refused as error:
        print(f"proof: ratspan_qx.cpp and interval.hpp are not of the shape this check knows\n"
              f"  {error}")
        sys.exit(3)
    except OSError as error:
        print(f"proof: {error}")
        sys.exit(2)

    a, b, c, d, open_, close = (variables[member] for member in MEMBERS)
    ranges = [z3.And(RANGES[kind][0] <= variables[member], variables[member] <= RANGES[kind][1])
              for member, kind in MEMBERS.items()]

    def fits(check):
        return z3.And([z3.Implies(guard, fit) for guard, fit in check.no_overflow])

    within = z3.And(1 <= b, b <= BOUND, 1 <= d, d <= BOUND,
                    -BOUND <= a, a <= BOUND, -BOUND <= c, c <= BOUND)
    rational = z3.ToReal(a) / z3.ToReal(b) <= z3.ToReal(c) / z3.ToReal(d)
    brackets = z3.And(z3.Or(open_ == ord("("), open_ == ord("[")),
                      z3.Or(close == ord(")"), close == ord("]")))
    claims = [
        ("range: holds exactly when 1 <= b, d <= 10^9 and |a|, |c| <= 10^9",
         holds[0] == within, ranges),
        ("range: no operation overflows, for all 32-bit values", fits(checks[0]), ranges),
        ("order: with b, d >= 1, holds exactly when a/b <= c/d", holds[1] == rational,
         ranges + [b >= 1, d >= 1]),
        ("order: no operation overflows, for all 32-bit values", fits(checks[1]), ranges),
        ("brackets: hold exactly when open is ( or [ and close is ) or ]",
         holds[2] == brackets, ranges),
        ("brackets: no operation overflows", fits(checks[2]), ranges),
        (f"the three give count_integers' precondition ({len(clauses)} clauses)",
         z3.Implies(z3.And(holds), required), ranges),
    ]

    def members(model):
        return ", ".join(f"{name} = {model.eval(variables[name], model_completion=True)}"
                         for name in MEMBERS)

    describe = [members] * len(claims)
    # A string literal is a pointer that is never null, so an assertion
    # holds exactly when the fault is not the one it names.
    value = z3.Int(fault)
    passes = z3.And([value != enumerators[name] for name in refused])
    by_value = {number: name for name, number in enumerators.items()}

    def faults(model):
        number = model.eval(value, model_completion=True).as_long()
        if number == enumerators[accepted]:
            return (f"{fault} = {number} ({accepted}), which the assertion {fault} != "
                    f"{accepted} refuses, though the reader's contract says the line is in "
                    "the notation")
        return (f"{fault} = {number} ({by_value[number]}) passes every assertion: main does "
                f"not assert {fault} != {by_value[number]}")

    claims.append((f"faults: main's {len(refused)} fault assertions let {fault} through exactly "
                   f"when it is {accepted}, for each of Fault's {len(enumerators)} values",
                   passes == (value == enumerators[accepted]),
                   [z3.Or([value == number for number in enumerators.values()])]))
    describe.append(faults)
    failed = False
    for (claim, goal, assumptions), tell in zip(claims, describe):
        why_not = unproven(goal, assumptions, tell)
        if why_not is None:
            print(f"  z3: proved: {claim}")
        else:
            print(f"  NOT PROVED: {claim}\n    {why_not}")
            failed = True
    print("  order: main reads the line, asserts the read, reads the interval, asserts each "
          "fault, checks, then counts")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    try:
        import z3
    except ImportError:
        print("proof: python3-z3 is missing (Debian's /usr/bin/python3)")
        sys.exit(2)
    main()
