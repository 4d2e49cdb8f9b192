#!/usr/bin/python3
"""Proves with z3 what the order check means over the rationals, which is
beyond WP here: for every 32-bit a, b, c, d with b and d positive, the second
assertion of check in src/ratspan_qx.cpp holds exactly when a/b <= c/d. It
proves too that no operation in it overflows its type, for every 32-bit a, b,
c and d.

The condition is the one proof/extract.py takes from the source, the same
text WP proves; here it is read by a small parser of C expressions with C's
rules for the operations it allows (int and long long operands, the usual
arithmetic conversions, an overflow goal for each + - * and unary -), and
anything else stops it. Needs python3-z3 (Debian's /usr/bin/python3).

usage: order_check.py SOURCE_DIR   (exits 0 proven, 1 not, 3 refused, 2 error)
"""
import os
import re
import sys

import z3

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import extract  # noqa: E402

# A char is taken over both signednesses at once.
RANGES = {"int": (-2**31, 2**31 - 1), "long long": (-2**63, 2**63 - 1), "char": (-128, 255)}


class Unsupported(Exception):
    pass


class Expression:
    """A recursive-descent reader of the condition that builds z3 terms over
    the mathematical integers, and the goals that each operation stays within
    its C type."""

    def __init__(self, text, variables):
        self.tokens = re.findall(r"long long|\d+|'[^']'|[A-Za-z_]\w*|<=|>=|==|!=|&&|\|\||\S", text)
        self.position = 0
        self.variables = variables
        self.no_overflow = []  # (guard, z3 predicate)

    def peek(self):
        return self.tokens[self.position] if self.position < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or (expected is not None and token != expected):
            raise Unsupported(f"expected {expected or 'more'} at {token!r}")
        self.position += 1
        return token

    def parse(self):
        value = self.logical("||", guard=z3.BoolVal(True))
        if self.peek() is not None:
            raise Unsupported(f"unexpected {self.peek()!r}")
        return as_bool(value)

    # Each level returns (term, type); a comparison or logical result has
    # type "bool" and is a z3 Bool, standing for C's int 0 or 1.
    def logical(self, operator, guard):
        lower = (lambda g: self.logical("&&", g)) if operator == "||" else self.equality
        left = lower(guard)
        while self.peek() == operator:
            self.take()
            # The right operand is evaluated only when the left one does not
            # decide the result already.
            left_true = as_bool(left)
            right_guard = z3.And(guard, z3.Not(left_true) if operator == "||" else left_true)
            right = as_bool(lower(right_guard))
            left = (z3.Or(left_true, right) if operator == "||" else z3.And(left_true, right),
                    "bool")
        return left

    def equality(self, guard):
        left = self.relation(guard)
        while self.peek() in ("==", "!="):
            operator = self.take()
            right = self.relation(guard)
            a, b = as_int(left), as_int(right)
            left = (a == b if operator == "==" else a != b, "bool")
        return left

    def relation(self, guard):
        left = self.additive(guard)
        while self.peek() in ("<", "<=", ">", ">="):
            operator = self.take()
            right = self.additive(guard)
            a, b = as_int(left), as_int(right)
            left = ({"<": a < b, "<=": a <= b, ">": a > b, ">=": a >= b}[operator], "bool")
        return left

    def arithmetic(self, operator, left, right, guard):
        kind = "long long" if "long long" in (left[1], right[1]) else "int"
        a, b = as_int(left), as_int(right)
        result = {"+": a + b, "-": a - b, "*": a * b}[operator]
        low, high = RANGES[kind]
        self.no_overflow.append((guard, z3.And(low <= result, result <= high)))
        return result, kind

    def additive(self, guard):
        left = self.multiplicative(guard)
        while self.peek() in ("+", "-"):
            operator = self.take()
            left = self.arithmetic(operator, left, self.multiplicative(guard), guard)
        return left

    def multiplicative(self, guard):
        left = self.unary(guard)
        while self.peek() in ("*", "/", "%"):
            operator = self.take()
            if operator != "*":
                raise Unsupported(f"the operator {operator!r}")
            left = self.arithmetic(operator, left, self.unary(guard), guard)
        return left

    def unary(self, guard):
        token = self.peek()
        if token == "-":
            self.take()
            return self.arithmetic("-", (z3.IntVal(0), "int"), self.unary(guard), guard)
        if token == "!":
            self.take()
            return z3.Not(as_bool(self.unary(guard))), "bool"
        if token == "(" and self.tokens[self.position + 1:self.position + 3] == ["long long", ")"]:
            self.position += 3
            term, kind = self.unary(guard)
            if kind == "bool":
                raise Unsupported("a cast of a comparison")
            return term, "long long"  # every int value is a long long value
        return self.primary(guard)

    def primary(self, guard):
        token = self.take()
        if token == "(":
            value = self.logical("||", guard)
            self.take(")")
            return value
        if token.isdigit():
            value = int(token)
            if value > RANGES["int"][1]:
                raise Unsupported(f"the literal {token} beyond int")
            return z3.IntVal(value), "int"
        if token.startswith("'"):
            return z3.IntVal(ord(token[1])), "int"
        if token in self.variables:
            term, kind = self.variables[token]
            return term, "int"  # int32_t is int; a char is promoted to int
        raise Unsupported(f"the name {token!r}")


def as_bool(value):
    term, kind = value
    return term if kind == "bool" else term != 0


def as_int(value):
    term, kind = value
    return z3.If(term, z3.IntVal(1), z3.IntVal(0)) if kind == "bool" else term


def proven(claim, assumptions):
    solver = z3.Solver()
    solver.set("timeout", 60000)
    solver.add(*assumptions)
    solver.add(z3.Not(claim))
    result = solver.check()
    if result == z3.unsat:
        return True
    if result == z3.sat:
        print(f"    counterexample: {solver.model()}")
    else:
        print(f"    z3 gave up: {solver.reason_unknown()}")
    return False


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: order_check.py SOURCE_DIR")
    sources = sys.argv[1]
    try:
        fields, _, _, _ = extract.interval_unit(sources, extract.read_hints())
        _, _, names, conditions = extract.check_conditions(sources, fields)
    except extract.ShapeError as error:
        print(f"proof: the sources no longer have the shape the extraction expects\n  {error}")
        sys.exit(3)
    except OSError as error:
        print(f"proof: {error}")
        sys.exit(2)
    order = conditions[extract.CHECK_NAMES.index("check_order")]
    # The binding names the record's members by position.
    variables, ranges = {}, []
    for name, (_, _, kind) in zip(names, fields):
        variables[name] = (z3.Int(name), "char" if kind == "char" else "int")
        low, high = RANGES["char" if kind == "char" else "int"]
        ranges += [low <= variables[name][0], variables[name][0] <= high]
    try:
        expression = Expression(order, variables)
        holds = expression.parse()
    except Unsupported as error:
        print(f"proof: the order check uses what this script does not model: {error}\n  {order}")
        sys.exit(2)
    a, b, c, d = (variables[names[index]][0] for index in range(4))
    print(f"  order check: {order}")
    wraps_never = z3.And([z3.Implies(guard, fits) for guard, fits in expression.no_overflow])
    rational = z3.ToReal(a) / z3.ToReal(b) <= z3.ToReal(c) / z3.ToReal(d)
    results = [
        ("no operation overflows, for all 32-bit values", proven(wraps_never, ranges)),
        ("with b, d >= 1 it holds exactly when a/b <= c/d",
         proven(holds == rational, ranges + [b >= 1, d >= 1])),
    ]
    for claim, result in results:
        print(f"  {'proved' if result else 'NOT PROVED'}: {claim}")
    sys.exit(0 if all(result for _, result in results) else 1)


if __name__ == "__main__":
    main()
