#!/usr/bin/python3
"""Proves, from the program that clang compiles, what the checks of
ratspan_qx.cpp test, that together they give count_integers the precondition
that interval.h states, that main's fault assertions let through exactly
the fault that the reader's contract gives a line in the notation, that each
assertion's condition text is its row of README.md's table of refusals, what
same_file returns and that main opens ratspan.out only where it is not
ratspan.in, and all that main does: its order, every call it makes, with
its arguments, from a list that proof/README.md quotes, and that nothing
runs before or after it. `checks.py --claims` lists the claims (CLAIMS
below), `checks.py --calls` the list of calls (CALLS).

ratspan_qx.cpp stays C++ (its conditions use static_cast), which WP cannot
read, so it is read here from clang's AST, as each build compiles it. Every
compile command for ratspan_qx.cpp of each build of BUILDS is read from its
compile database (PRESETS/NAME/compile_commands.json, which proof/run's
configure_presets writes) and run with -E; the tokens that come from the
files of SOURCE_DIR, by the line markers, must be those of a text proven
here (VIEWS): the POSIX text, which clang reads with the clang build's own
command, or the Windows text, which clang reads with the mingw64 build's
command for that target and with MinGW's headers, the C++ library's as the
MinGW compiler lists them. So a condition on a compiler, a target, NDEBUG
or the language is refused where one build compiles other tokens than the
text proven for it, and every text that a build compiles is proven. Only
the line that an assertion's report names may differ, GCC and clang
counting an assert that spans lines otherwise. The JSON dump is read
through the headers the compiler uses; of the headers' namespaces only
what the source folder writes in them, and of the C library's declarations
those the run looks up.

Its expressions become z3 terms as C++ computes them, each cast, promotion
and conversion as the AST has it, and the claims are proven for every
32-bit a, b, c, d and every char value of open and close, signed or
unsigned, for the integer widths of each data model of MODELS and for each
text: the run of main is made once for each, and a goal that comes out the
same is proven once. A signed operation whose result does not fit its type,
or a division by zero, fails a claim. read_interval is taken to return one
of Fault's enumerators, as the returns of interval.c do; this script does
not read interval.c. Where C++ leaves the order of evaluation open (a
call's arguments, the operands of a binary operator but &&, ||, the comma,
=, << and >>), the run takes one order, so an expression is refused where
two such parts have side effects (a call, an assignment, an increment), or
where one of them may write a variable that another reads: a call may write
every variable whose address or reference the source folder hands on, and
any of the library's (stdin).

main is run symbolically along its path, into every function that the
source folder defines, to its end: an if is followed on both sides under
its condition, a return ends its function where its path's condition
holds, and a failed assertion ends the run where it is reached. An
assertion is the C library's own: its report's call (__assert_fail in
glibc) where the assert macro spells it, declared noreturn, with the
condition's text as its first argument; one that NDEBUG compiles out is
refused. Any other call of a function that the source folder does not
define must match an entry of CALLS, or is refused, as is a loop, a jump, a
return of main before the write of the count, a member call, an assignment
to anything but a local variable or errno, or any construct this script
does not know. The checks are the assertions from check's call to the
count, the fault assertions those between read_interval and check. Only
declarations from files of SOURCE_DIR count (the AST's locations tell), so
a macro or a redefinition counts exactly as it compiles. ACSL, which clang
does not read, is read from the contracts that stand above the declarations
of interval.h that the AST locates, by a small reader of its own.

Cost: a preprocessor run for each build's command and each text, one clang
run a text (the Windows one, through <filesystem>, dumps the bulk of the C++
library as JSON, most of the cost), a few dozen z3 queries and a few
hundred simplifications for each data model and text. Checked by
proof/checks_test.py, which puts faults and harmless edits into copies of
src/ and of the two README files. Needs clang, the
builds' compilers and python3-z3 (Debian's /usr/bin/python3).

usage: checks.py SOURCE_DIR PRESETS   proves the claims on the sources in
                                      SOURCE_DIR, as the builds of PRESETS
                                      compile them
       checks.py SOURCE_DIR PRESETS --text NAME
                                      proves the claims on one text alone,
                                      the builds not compared: the
                                      self-test's faults of that text
       checks.py --claims             prints the claims, one a line
       checks.py --calls              prints the list of calls, one a line
exit status: 0 proven, 1 a claim not proven, 3 the sources refused, 2 an error
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

import text as texts

PROOF = os.path.dirname(os.path.abspath(__file__))
# README.md's table of refusals, whose column "condition in the report" the
# assertions' texts must be, row by row.
REFUSALS = os.path.join(os.path.dirname(PROOF), "README.md")
REFUSALS_SECTION = "## What is refused"
REFUSALS_COLUMN = "condition in the report"
# This page quotes CALLS, in its section of that name.
CALLS_QUOTE = os.path.join(PROOF, "README.md")
CALLS_SECTION = "## The calls of main"
# The builds whose compile commands for ratspan_qx.cpp are read, each
# configured by proof/run in PRESETS/NAME: the ones that ship and the ones CI
# tests. Each build's text of the source folder must be one that clang reads
# for a proof below.
BUILDS = ("release", "clang", "mingw64", "i686", "s390x")
# The texts that are proven, each read by clang from one build's own command:
# POSIX, as the clang build compiles it, and Windows, as the mingw64 build's
# command reads it with clang for that target and MinGW's headers.
VIEWS = (("POSIX", "clang", None), ("Windows", "mingw64", "x86_64-w64-mingw32"))
# Words of a compile command that name its output or dependency file, each
# with the word after it, and words that change what an object holds but not
# the text compiled: they give way to the step's own.
OUTPUT_FLAGS = {"-o", "-MT", "-MF", "-MQ"}

# The bounds the checks must test, written here and not read from the
# source: a changed `inf` must show as a failed claim.
BOUND = 10**9
MEMBERS = {"a": "int", "b": "int", "c": "int", "d": "int", "open": "char", "close": "char"}
# Bits and signedness of the integer types that are as wide on every target;
# char is signed or not, which the proof leaves open.
INTEGERS = {"bool": (1, False), "char": (8, None), "signed char": (8, True),
            "unsigned char": (8, False), "short": (16, True), "unsigned short": (16, False),
            "int": (32, True), "unsigned int": (32, False), "long long": (64, True),
            "unsigned long long": (64, False)}
# The data models the tool is built for, by the bits of long and of a
# pointer (size_t and ptrdiff_t): x86-64 Linux, 64-bit Windows, i686. clang
# reads the program for the first; the claims are proven for each.
MODELS = {"LP64": (64, 64), "LLP64": (32, 64), "ILP32": (32, 32)}
# Library types named apart from long: those of pointer width, and those of
# 64 bits everywhere. Any other name for long or unsigned long (a POSIX
# __dev_t, rlim_t) may be as wide as long, or 64 bits, depending on the
# target and its flags: it may be compared and set from a small constant,
# but no arithmetic or conversion of it is read.
POINTER_WIDE = {"size_t": "size_t", "ssize_t": "ptrdiff_t", "ptrdiff_t": "ptrdiff_t",
                "intptr_t": "ptrdiff_t", "uintptr_t": "size_t"}
SIXTY_FOUR = {"int64_t": "long long", "uint64_t": "unsigned long long"}
ESCAPES = {"n": 10, "t": 9, "v": 11, "f": 12, "r": 13, "0": 0, "\\": 92, "'": 39, '"': 34}

# The C libraries' functions that report a failed assertion and abort, as
# their <assert.h> expands assert(e): glibc's, macOS's, MinGW's, the Windows
# runtime's, Bionic's. A call of one is an assertion only where it is spelled
# in the macro of an assert.h or <cassert>, and, unless the library is known
# not to mark it, where it is declared noreturn.
ASSERT_FAILURES = ("__assert_fail", "__assert_rtn", "_assert", "_wassert", "__assert2")
UNMARKED_FAILURES = ("_assert", "_wassert")
ASSERT_HEADERS = ("assert.h", "cassert")

# Every call that main and the functions it calls may make, apart from the
# functions of the source folder, which are followed into: the function,
# the arguments it may take, when it may be called, and what it does. Each
# argument is one of ARGUMENTS; "once" is once in the whole run, counted
# along both sides of every if. The list is quoted in proof/README.md
# (CALLS_SECTION), word for word, and a call that matches no entry is
# refused. Only the freopen of ratspan.out, printf and fclose touch standard
# output, so that nothing but the count's line is written to ratspan.out;
# nothing writes to standard input.
CALLS = [
    ("setrlimit", ["RLIMIT_CORE", "&{0, 0}"], "before read_interval",
     "no core file where a refusal aborts"),
    ("freopen", ['"ratspan.in"', '"rt"', "stdin"], "once, before read_interval",
     "standard input read from ratspan.in, for reading only"),
    ("freopen", ['"ratspan.out"', '"wt"', "stdout"], "once, before read_interval",
     "standard output written to ratspan.out, from its start"),
    ("__errno_location", [], "", "errno, as glibc names it"),
    ("fileno", ["stdin"], "", "the descriptor of ratspan.in"),
    ("fstat", ["fileno(stdin)", "&a local record"], "before read_interval",
     "what ratspan.in is, into the record"),
    ("stat", ['"ratspan.out"', "&a local record"], "before read_interval",
     "what the name ratspan.out leads to, into the record"),
    ("perror", ["a string literal"], "", "the system's reason, to standard error"),
    ("prepare_line", ["line"], "once, before read_interval",
     "the line filled with a byte that is not zero, by its contract in interval.h"),
    ("fgets", ["line", "200", "stdin"], "once, before read_interval",
     "the first line of ratspan.in, into the line"),
    ("ferror", ["stdin"], "", "whether reading ratspan.in failed"),
    ("read_interval", ["line", "&interval"], "once", "by its contract in interval.h"),
    ("count_integers", ["&interval"], "once", "by its contract in interval.h"),
    ("printf", ['"%d\\n"', "the count"], "once, after count_integers",
     "the count's line, to ratspan.out"),
    ("ferror", ["stdout"], "after count_integers", "whether writing ratspan.out failed"),
    ("fclose", ["stdout"], "once, after count_integers", "ratspan.out written out and closed"),
    ("__assert_fail", ["a string literal", "a string literal", "any", "a string literal"], "",
     "a failed assertion: its report to standard error, and abort"),
    ("_errno", [], "", "errno, as the Windows C library names it"),
    ("__acrt_iob_func", ["0, 1 or 2"], "",
     "stdin, stdout or stderr, as the Windows C library names them"),
    ("equivalent", ['"ratspan.in"', '"ratspan.out"', "a local std::error_code"],
     "before read_interval", "on Windows, whether the two names lead to one file, from "
     "std::filesystem; a failure sets the error code and answers no"),
    ("_set_abort_behavior", ["0", "_WRITE_ABORT_MSG | _CALL_REPORTFAULT"], "before read_interval",
     "with the Universal CRT: no message box and no crash report where a refusal aborts"),
    ("_assert", ["a string literal", "a string literal", "any"], "",
     "a failed assertion, as MinGW's assert spells it: its report to standard error, and abort"),
]
# The arguments of CALLS: what each means is in Run.matches.
ARGUMENTS = ("RLIMIT_CORE", "&{0, 0}", '"ratspan.in"', '"rt"', '"ratspan.out"', '"wt"', "stdin",
             "stdout", "fileno(stdin)", "&a local record", "a string literal", "line", "200",
             "&interval", '"%d\\n"', "the count", "0, 1 or 2", "a local std::error_code", "0",
             "_WRITE_ABORT_MSG | _CALL_REPORTFAULT", "any")
# Calls that have the library run code later, outside main's order: none may
# stand anywhere in the source folder.
REGISTRATIONS = ("atexit", "at_quick_exit", "on_exit", "__cxa_atexit", "signal", "sigaction",
                 "bsd_signal", "sigset", "set_terminate", "set_unexpected", "set_new_handler")
STREAMS = ("stdin", "stdout", "stderr")


def call_text(entry):
    name, arguments, when, what = entry
    return f"{name}({', '.join(arguments)}){', ' + when if when else ''}: {what}"


# The claims, in the order they are proven; the output names each by its
# text, and tells whether z3 proved it or the script checked it. "The
# checks" are the assertions from check's call up to the count. Each z3
# claim is proven under every data model of MODELS.
CLAIMS = [
    ("range", "z3", "range: the checks let an interval through only when 1 <= b, d <= 10^9 and "
     "|a|, |c| <= 10^9"),
    ("order", "z3", "order: the checks let an interval with b, d >= 1 through only when "
     "a/b <= c/d"),
    ("brackets", "z3", "brackets: the checks let an interval through only when open is ( or [ "
     "and close is ) or ]"),
    ("complete", "z3", "complete: the checks let through every interval within those bounds, in "
     "order and with brackets"),
    ("precondition", "z3", "precondition: the checks let an interval through only when the "
     "precondition of count_integers in interval.h holds"),
    ("overflow", "z3", "overflow: no operation on main's path, check's included, overflows its "
     "type or divides by zero, for all 32-bit a, b, c, d and every char value of open and "
     "close, signed or unsigned, with the integer widths of LP64, LLP64 and ILP32 alike"),
    ("faults", "z3", "faults: main's fault assertions let the reader's result through exactly "
     "when it is the fault that read_interval's in_notation clause names, for each value of "
     "Fault"),
    ("texts", "z3", "texts: each other fault fails one fault assertion only, the one whose "
     "condition text names it (fault != NAME && ...), and the condition texts of main's "
     "assertions, in the order it runs them, are the column \"condition in the report\" of "
     "README.md's \"What is refused\", row by row"),
    ("read", "z3", "read: main calls read_interval only when fgets has read a line into the "
     "char[200] it hands the reader"),
    ("reason", "z3", "reason: when fgets fails with an error, perror tells the system's reason "
     "before an assertion ends the run"),
    ("reach", "z3", "reach: some run of main reaches the count, with the reader's result the "
     "fault of a line in the notation and the interval [0,1]"),
    ("same_file", "z3", "same_file: same_file(first, second) returns exactly "
     "first.st_dev == second.st_dev && first.st_ino == second.st_ino, in each text that "
     "compiles it"),
    ("same file", "z3", "same file: main opens ratspan.out exactly when no assertion has failed "
     "and ratspan.out is not the open ratspan.in: ratspan.in did not open, or fstat of it or "
     "stat of ratspan.out fails, or their st_dev or st_ino differ; in the Windows text, "
     "ratspan.in did not open, or std::filesystem::equivalent does not find the two names one "
     "file"),
    ("main", "checked", "main's order: prepare_line(line), then fgets(line, 200, stdin), into a "
     "char[200] and nothing else into it, read_interval, every fault assertion, check, "
     "count_integers, the write of the count, each on every path; main returns only after the "
     "write, and never loops or jumps"),
    ("calls", "checked", "calls: every call that main and the functions it calls make is one of "
     "the list quoted in proof/README.md, \"The calls of main\", with the arguments and at the "
     "times that it gives: ratspan.in opened once, for reading, ratspan.out once, for writing "
     "from its start, and nothing but the count's line written to it"),
    ("alone", "checked", "alone: nothing runs before or after main: every variable of static "
     "storage in the source folder is an integer constant, no function carries a constructor "
     "or destructor attribute, and nothing registers a handler (atexit, at_quick_exit, signal, "
     "set_terminate and the like)"),
]
CLAIMS += [
    ("builds", "checked", "builds: every compile command for ratspan_qx.cpp of the release, "
     "clang, mingw64, i686 and s390x builds compiles the tokens of the source folder of a text "
     "that every claim here is proven for: the POSIX text, as the clang build's command reads "
     "it, or the Windows text, as clang reads the mingw64 build's command for that target with "
     "MinGW's headers"),
    ("sequenced", "checked", "sequenced: no two parts of an expression whose order C++ leaves "
     "open (a call's arguments, the operands of a binary operator but &&, ||, the comma, =, << "
     "and >>) both have side effects, and none of them writes what another reads"),
]
CLAIM = {key: text for key, _, text in CLAIMS}


class Refused(Exception):
    pass


class Tree:
    """clang's AST of ratspan_qx.cpp as one build's command reads it, every
    declaration indexed by its id. The JSON dump writes a location's file and
    line only where they change from the location written before, so they
    are filled in while it is read, in the order it was written. Of the
    headers' namespaces (std, __gnu_cxx), which hold almost all of the C++
    library's text and none of the declarations the run looks up, only those
    that a file of the source folder writes in are read: a lookup that finds
    nothing is refused."""

    def __init__(self, sources, directory, words, spellings):
        self.sources, self.spellings = sources, spellings
        self.folder = os.path.realpath(sources) + os.sep
        self.declarations, self.relative = {}, {}
        self.file, self.line = None, None
        self.suspects = []
        self.effects, self.escaped = {}, None
        command = [*words, "-Xclang", "-ast-dump=json", "-fsyntax-only",
                   os.path.join(sources, "ratspan_qx.cpp")]
        with tempfile.TemporaryFile() as dump:
            try:
                result = subprocess.run(command, cwd=directory, stdout=dump,
                                        stderr=subprocess.PIPE, errors="replace")
            except FileNotFoundError:
                raise OSError(f"{words[0]} is missing (Debian's clang)") from None
            if result.returncode != 0:
                raise Refused(f"clang does not compile the sources:\n{result.stderr}")
            dump.seek(0)
            self.text = dump.read().decode("utf-8", "surrogateescape")
        self.pending = []
        self.root = {"inner": self.top_level(self.text)}
        self.enum_names = {match.group(1) for match in ENUM_NAME.finditer(self.text)}
        self.canonical = {}
        self.definitions = {}
        for node in self.declarations.values():
            if node["kind"] == "FunctionDecl" and self.source(node):
                first = self.first(node["id"])
                self.canonical.setdefault(first, node)
                if any(child["kind"] == "CompoundStmt" for child in node.get("inner", [])):
                    if first in self.definitions:
                        raise Refused(f"{node['name']} is defined twice")
                    if node.get("name") in ASSERT_FAILURES:
                        # The builds' texts may differ in its third argument.
                        raise Refused(f"the source folder defines {node['name']}, the name of "
                                      "the C library's report of a failed assertion")
                    self.definitions[first] = node

    def top_level(self, text):
        """The translation unit's declarations, each read as JSON apart, with
        the location state that the text before it leaves."""
        starts, at = [], text.find("\n    {\n")
        while at != -1:
            starts.append(at + 1)
            at = text.find("\n    {\n", at + 1)
        end = text.rfind("\n  ]")
        found = []
        for index, start in enumerate(starts):
            stop = starts[index + 1] if index + 1 < len(starts) else end
            state = self.state_before(text, start)
            chunk = text[start:stop].rstrip().rstrip(",")
            # The file of its first location, or the one before it goes on.
            at = text.find('"offset": ', start, stop)
            first = FIRST_FILE.match(text, at) if at != -1 else None
            file = json.loads(first.group(1)) if first and first.group(1) else state[0]
            if self.in_folder(file) or self.names_sources(text, start, stop):
                self.file, self.line = state
                found.append(json.loads(chunk, object_pairs_hook=self.node))
            elif not re.compile(r'\{\s*"id": "[^"]*",\s*"kind": "NamespaceDecl"').match(chunk):
                # The C library's declarations: read when the run looks one
                # up by id (a function's attributes, a variable, an
                # enumerator, a member), and not for where they stand.
                self.pending.append((start, stop))
        return found

    def declaration(self, identity):
        """The declaration of that id, read from the headers' text where it
        is not read yet; None where there is none."""
        if identity not in self.declarations:
            key = f'"id": "{identity}",'
            for index, (start, stop) in enumerate(self.pending):
                at = self.text.find(key, start, stop)
                while at != -1 and not DECLARATION.match(self.text, at):
                    at = self.text.find(key, at + 1, stop)
                if at != -1:
                    del self.pending[index]
                    self.index(json.loads(self.text[start:stop].rstrip().rstrip(",")))
                    break
        return self.declarations.get(identity)

    def index(self, node):
        """Indexes a header's declarations, and those within it, but not
        what function bodies hold."""
        if "loc" in node and node.get("kind", "").endswith("Decl"):
            self.declarations[node["id"]] = node
        if node.get("kind") in ("LinkageSpecDecl", "CXXRecordDecl", "RecordDecl", "EnumDecl",
                                "FunctionDecl", "NamespaceDecl"):
            for child in node.get("inner", []):
                if child.get("kind") != "CompoundStmt":
                    self.index(child)

    def names_sources(self, text, start, stop):
        """Whether a location between start and stop names a file of the
        source folder, as the preprocessor's line markers spell it."""
        for spelling in self.spellings:
            key = '"file": ' + json.dumps(spelling)
            at = text.find(key, start, stop)
            while at != -1:
                if text.rfind('"includedFrom"', max(start, at - 80), at) == -1:
                    return True
                at = text.find(key, at + 1, stop)
        return False

    @staticmethod
    def state_before(text, start):
        """The file and line of the last location written before start."""
        line = text.rfind('"line": ', 0, start)
        line = int(LINE_KEY.match(text, line).group(1)) if line != -1 else None
        at = start
        while True:
            at = text.rfind('"file": "', 0, at)
            if at == -1:
                return None, line
            if text.rfind('"includedFrom"', max(0, at - 80), at) == -1:
                return json.loads(FILE_KEY.match(text, at).group(1)), line

    def in_folder(self, file):
        if file not in self.relative:
            path = os.path.realpath(file) if file else ""
            self.relative[file] = path[len(self.folder):] if path.startswith(self.folder) \
                else None
        return self.relative[file]

    def node(self, pairs):
        node = dict(pairs)
        if "offset" in node:
            self.file = node.setdefault("file", self.file)
            self.line = node.setdefault("line", self.line)
        elif "loc" in node and node.get("kind", "").endswith("Decl"):
            self.declarations[node["id"]] = node
        elif node.get("kind") in ("ConstructorAttr", "DestructorAttr", "InitPriorityAttr") or \
                node.get("kind") == "DeclRefExpr" and \
                node["referencedDecl"].get("name") in REGISTRATIONS:
            self.suspects.append(node)
        return node

    def first(self, identity):
        """The id of a function's first declaration."""
        while self.declaration(identity) and "previousDecl" in self.declarations[identity]:
            identity = self.declarations[identity]["previousDecl"]
        return identity

    def definition(self, identity):
        return self.definitions.get(self.first(identity))

    def declared_in(self, identity):
        """The file of the source folder holding a function's first
        declaration there, or None."""
        node = self.canonical.get(self.first(identity))
        return self.source(node) if node else None

    def location(self, node, key="loc"):
        if key == "range":
            location = node.get("range", {}).get("begin", {})
        else:
            location = node.get("loc", {})
        return location.get("expansionLoc", location)

    def source(self, node):
        """The name of the file of the source folder that a node stands in,
        or None."""
        return self.in_folder(self.location(node).get("file") or
                              self.location(node, "range").get("file"))

    def spelled_in_assert(self, node):
        """Whether a node's text is spelled in the C library's assert macro."""
        location = node.get("range", {}).get("begin", {}).get("spellingLoc", {})
        return os.path.basename(location.get("file") or "") in ASSERT_HEADERS

    def where(self, node):
        location = self.location(node, "range") or self.location(node)
        name = self.source(node) or location.get("file")
        return f"{name}:{location.get('line')}:{location.get('col')}"

    def record(self, name):
        """The definitions of the record of that name, each with clang's facts
        on its constructors, the C library's read where they are not yet."""
        key = f'"name": {json.dumps(name)}'
        for start, stop in list(self.pending):
            if self.text.find(key, start, stop) != -1:
                self.pending.remove((start, stop))
                self.index(json.loads(self.text[start:stop].rstrip().rstrip(",")))
        return [node for node in self.declarations.values()
                if node["kind"] == "CXXRecordDecl" and "definitionData" in node and
                node.get("name") == name]

    def in_sources(self, kind, name):
        return [node for node in self.declarations.values()
                if node["kind"] == kind and node.get("name") == name and self.source(node)]


FILE_KEY = re.compile(r'"file": ("(?:[^"\\]|\\.)*")')
LINE_KEY = re.compile(r'"line": (\d+)')
# A declaration's opening, as against a reference to one, which names it.
DECLARATION = re.compile(r'"id": "[^"]*",\s*"kind": "\w+",\s*"loc"')
ENUM_NAME = re.compile(r'"kind": "EnumDecl",\s*"loc": \{[^{}]*(?:\{[^{}]*\}[^{}]*)*\},\s*'
                       r'"range": \{\s*"begin": \{[^{}]*(?:\{[^{}]*\}[^{}]*)*\},\s*'
                       r'"end": \{[^{}]*(?:\{[^{}]*\}[^{}]*)*\}\s*\},[^{}]*?"name": "([^"]+)"')
# A location's offset, and its file where it names one.
FIRST_FILE = re.compile(r'"offset": \d+,\s*(?:"file": ("(?:[^"\\]|\\.)*"))?')


def build_commands(presets, sources):
    """Every compile command for ratspan_qx.cpp of each build of BUILDS, from
    its compile_commands.json in PRESETS/NAME, the tool's own first: (build,
    directory, words), the words without output, dependency file, source or
    link-time optimisation, which change what an object holds and not the text
    compiled, and reading SOURCES in place of the tree's src/, its folder
    mapped as the tree's is, so that __FILE__ is src/ratspan_qx.cpp there too."""
    own = os.path.join(os.path.dirname(PROOF), "src")
    source = os.path.join(own, "ratspan_qx.cpp")
    found = []
    for build in BUILDS:
        path = os.path.join(presets, build, "compile_commands.json")
        try:
            with open(path, encoding="utf-8") as listing:
                entries = json.load(listing)
        except (OSError, ValueError) as error:
            raise OSError(f"{path}: {error} (proof/run's configure_presets writes it)") from None
        commands = []
        for entry in entries:
            if os.path.normpath(os.path.join(entry["directory"], entry["file"])) != source:
                continue
            words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            kept, skip = [], False
            for word in words:
                if skip:
                    skip = False
                elif word in OUTPUT_FLAGS:
                    skip = True
                elif word not in ("-c", "-MD", "-MMD", "-ffat-lto-objects",
                                  "-fno-fat-lto-objects") and not word.startswith("-flto") \
                        and os.path.basename(word) != "ratspan_qx.cpp":
                    kept.append(word.replace(own, sources))
            if os.path.normpath(sources) != own:
                kept.append(f"-ffile-prefix-map={os.path.dirname(os.path.normpath(sources))}/=")
            tool = "CMakeFiles/ratspan.dir/" in " ".join(words)
            commands.append((not tool, build, entry["directory"], kept))
        if not any(not other for other, _, _, _ in commands):
            raise OSError(f"{path} holds no command of the tool for {source}")
        found += [command[1:] for command in sorted(commands, key=lambda command: command[0])]
    return found


def view_command(commands, build, target):
    """The command that clang reads a view with: the build's own tool command,
    run by clang++ for the target with the build compiler's C++ library and
    C library headers where the build is not clang's."""
    directory, words = next((directory, words) for name, directory, words in commands
                            if name == build)
    if target is None:
        return directory, words
    result = subprocess.run([words[0], "-E", "-v", "-x", "c++", "-std=c++17", os.devnull],
                            capture_output=True, text=True)
    listing = result.stderr.split("#include <...> search starts here:\n")[-1]
    folders = [os.path.normpath(line.strip()) for line in
               listing.split("End of search list.")[0].splitlines()]
    # The compiler's own headers (intrinsics, limits) are clang's own.
    include = [word for folder in folders if "/include/c++" in folder or "/lib/gcc/" not in folder
               for word in ("-isystem", folder)]
    if result.returncode != 0 or not include:
        raise OSError(f"{words[0]} does not list its headers: {result.stderr.strip()}")
    return directory, ["clang++", f"--target={target}", "-nostdinc++", *include, *words[1:]]


def source_tokens(directory, words, sources, what):
    """The tokens of the command's preprocessed text that come from the files
    of SOURCES, by its line markers, and the spellings of those files."""
    result = subprocess.run([*words, "-E", os.path.join(sources, "ratspan_qx.cpp")],
                            cwd=directory, capture_output=True, text=True,
                            errors="surrogateescape")
    if result.returncode != 0:
        raise Refused(f"{what} does not preprocess the sources:\n{result.stderr}")
    folder = os.path.realpath(sources) + os.sep
    kept, spellings, inside, resolved = [], set(), False, {}
    for line in result.stdout.split("\n"):
        marker = re.match(r'#\s*\d+\s+"((?:\\.|[^"\\])*)"', line)
        if marker:
            name = bytes(marker.group(1), "utf-8", "surrogateescape").decode(
                "unicode_escape", "replace")
            if name not in resolved:
                resolved[name] = os.path.realpath(name).startswith(folder)
            inside = resolved[name]
            if inside:
                spellings.add(name)
        if inside:
            kept.append(line)
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "own.i")
        with open(path, "w", encoding="utf-8", errors="surrogateescape") as out:
            out.write("\n".join(kept) + "\n")
        found = texts.own(texts.tokens(path), os.path.realpath(sources))
    # The files as the markers spell them, which is how clang's AST names them.
    return found, spellings


def difference(view, tokens):
    """The index of the first token where a build's text differs from a
    view's, or None. GCC and clang give __LINE__ other values in an
    assert that spans lines (the line of its last token, of its first),
    so the line that a failed assertion's report names, the third argument
    of the library's report, which CALLS takes as any value, may differ,
    as an integer literal on both sides."""
    at = 0
    while True:
        found = texts.first_difference(view[at:], tokens[at:])
        if found is None:
            return None
        found += at
        before = [token.text for token in view[max(0, found - 6):found]]
        lines = found < len(view) and found < len(tokens) and all(
            re.fullmatch(r"[1-9][0-9]*", side[found].text) for side in (view, tokens))
        if not (lines and len(before) == 6 and before[0] in ASSERT_FAILURES and
                before[1] == "(" and before[3] == before[5] == "," and
                before[2].startswith('"') and before[4].startswith('"')):
            return found
        at = found + 1


def views(presets, sources, only=None):
    """The texts proven, (name, directory, words, spellings), once every
    build's every command for ratspan_qx.cpp is found to compile the tokens
    of the source folder of one of them; refused where a build compiles other
    tokens than every text proven. ONLY names one text, proven without
    looking at the builds: the self-test's faults of one text."""
    commands = build_commands(presets, sources)
    proven = []
    for name, build, target in VIEWS:
        if only not in (None, name):
            continue
        directory, words = view_command(commands, build, target)
        tokens, spellings = source_tokens(directory, words, sources, f"clang's {name} view")
        proven.append((name, directory, words, tokens, spellings))
    if only is not None:
        return [(name, directory, words, spellings)
                for name, directory, words, _, spellings in proven]
    matched = {}
    for build, directory, words in commands:
        tokens, _ = source_tokens(directory, words, sources, f"{build}'s command")
        same = [name for name, _, _, view, _ in proven if difference(view, tokens) is None]
        if not same:
            # The difference against the text that it shares the most with.
            index, view, name = max(((difference(view, tokens), view, name)
                                     for name, _, _, view, _ in proven), key=lambda x: x[0])
            folder = os.path.dirname(sources) + os.sep
            raise Refused(f"{build}'s command ({shlex.join(words[:1])}) compiles other tokens of "
                          f"the source folder than any text proven; against the {name} text:\n"
                          f"    proven: {texts.where(view, index).replace(folder, '')}\n"
                          f"    {build}: {texts.where(tokens, index).replace(folder, '')}")
        matched.setdefault(same[0], []).append(build)
    for name, builds in matched.items():
        print(f"  text: {', '.join(sorted(set(builds), key=BUILDS.index))} compile the {name} "
              "text of the source folder, token for token, as clang reads it here")
    return [(name, directory, words, spellings) for name, directory, words, _, spellings in proven
            if name in matched]


def kind_of(node, enums):
    """The integer type of an expression or declaration, as a key of
    INTEGERS, long, unsigned long, size_t, ptrdiff_t, `enum NAME`, or
    `long named NAME` (or unsigned) for a library's other name of long, whose
    width this script does not know; None for any other type."""
    type_ = node["type"]
    words = type_.get("desugaredQualType", type_["qualType"]).split()
    name = " ".join(word for word in words if word not in ("const", "volatile"))
    if name in ("long", "unsigned long"):
        written = " ".join(word for word in type_["qualType"].split()
                           if word not in ("const", "volatile")).split("::")[-1]
        if written in POINTER_WIDE:
            return POINTER_WIDE[written]
        if written in SIXTY_FOUR:
            return SIXTY_FOUR[written]
        return name if written == name else f"{name} named {written}"
    if name in INTEGERS:
        return name
    name = name[5:] if name.startswith("enum ") else name
    return f"enum {name}" if name in enums else None


def plain_type(node):
    type_ = node["type"]
    words = type_.get("desugaredQualType", type_["qualType"]).split()
    return " ".join(word for word in words if word not in ("const", "volatile", "struct"))


def is_reference(node):
    return node["type"]["qualType"].endswith("&")


class Num:
    """An integer value: a z3 Int, or a z3 Bool for bool, and its type."""

    def __init__(self, term, kind):
        self.term, self.kind = term, kind


class Pointer:
    """A pointer: whether it is null, and the object it points to where known."""

    def __init__(self, null, target=None):
        self.null, self.target = null, target


class Storage:
    """An object of the program: a variable, a temporary, errno or a stream.
    content is its value, a Num, a Pointer or a Record, or None where unknown
    (an array, a record the library fills) or not yet set; writers are the
    library calls handed a pointer to it through which they may write it."""

    def __init__(self, name, type_, content=None, local=False, text=None):
        self.name, self.type, self.content, self.local = name, type_, content, local
        self.writers = []
        self.text = text  # a string literal's characters


class Place:
    """A member of a record object, as an lvalue."""

    def __init__(self, base, member, field):
        self.base, self.member, self.field = base, member, field


class Record:
    """The value of the interval that read_interval reads: its members as unknowns."""

    def __init__(self, fields):
        self.members = {name: Num(z3.Int(name), kind) for name, kind in MEMBERS.items()}
        self.fields = fields


class Fields:
    """The value of a record other than the interval: a library's record,
    whose members are unknowns named after it, one per member, or a record
    built from braces, whose values are listed."""

    def __init__(self, name, values=None):
        self.name, self.values, self.members = name, values, {}


class Path:
    """A std::filesystem::path built from a string literal: its characters."""

    def __init__(self, text):
        self.text = text


class Effects:
    """What an expression may do besides computing its value: whether it has
    side effects (a call, an assignment, an increment) and among them calls,
    the variables it reads, those it hands on as an lvalue (assigned,
    incremented, their address taken, bound to a reference), and whether it
    reads a variable of the library's (stdin), which a call may change."""

    def __init__(self):
        self.effect = self.calls = self.library = False
        self.reads, self.handed = set(), set()


# The binary operators whose operands C++17 sequences: every other one's
# operands are unsequenced, as are a call's arguments.
SEQUENCED = ("&&", "||", ",", "=", "<<", ">>")
CALL_KINDS = ("CallExpr", "CXXOperatorCallExpr", "CXXMemberCallExpr", "CXXNewExpr",
              "CXXDeleteExpr", "CXXThrowExpr")
VARIABLES = ("VarDecl", "ParmVarDecl", "BindingDecl", "DecompositionDecl")


def library_type(node):
    """The name of a record of the C++ library that the run knows, or None."""
    return {"std::filesystem::path": "path", "std::filesystem::__cxx11::path": "path",
            "std::error_code": "error_code"}.get(plain_type(node))


def path_literal(node):
    """The string literal that a std::filesystem::path is built from, or None."""
    if node.get("kind") != "CXXConstructExpr" or library_type(node) != "path":
        return None
    arguments = [child for child in node.get("inner", []) if child["kind"] != "CXXDefaultArgExpr"]
    literal = arguments[0] if len(arguments) == 1 else {}
    while literal.get("kind") in ("ImplicitCastExpr", "ParenExpr"):
        literal = literal["inner"][0]
    return literal if literal.get("kind") == "StringLiteral" else None


def effects(tree, node, found=None, read=False):
    """The Effects of an expression of the source folder."""
    top = found is None
    if top:
        if id(node) in tree.effects:
            return tree.effects[id(node)]
        found = Effects()
    kind = node.get("kind")
    if kind == "UnaryExprOrTypeTraitExpr":
        pass  # sizeof: not evaluated
    elif kind == "DeclRefExpr":
        declaration = node["referencedDecl"]
        if declaration.get("kind") in VARIABLES:
            if read:
                found.reads.add(declaration["id"])
                own = tree.declarations.get(declaration["id"])
                found.library |= own is None or not tree.source(own)
            else:
                found.handed.add(declaration["id"])
    else:
        if kind in CALL_KINDS or kind == "CXXConstructExpr" and path_literal(node) is None and \
                not all(record["definitionData"].get("isTrivial")
                        for record in tree.record(plain_type(node)) or [{
                            "definitionData": {}}]):
            found.effect = found.calls = True
        if kind == "UnaryOperator" and node["opcode"] in ("++", "--") or \
                kind == "CompoundAssignOperator" or kind == "BinaryOperator" and \
                node["opcode"] == "=":
            found.effect = True
        reads = kind == "ImplicitCastExpr" and node.get("castKind") == "LValueToRValue" or \
            read and (kind == "ParenExpr" or kind == "MemberExpr" and not node.get("isArrow"))
        for child in node.get("inner", []):
            if isinstance(child, dict):
                effects(tree, child, found, reads)
    if top:
        tree.effects[id(node)] = found
    return found


def escaped(tree):
    """The variables that some function of the source folder hands on as an
    lvalue: a call may write any of them."""
    if tree.escaped is None:
        found = Effects()
        for definition in tree.definitions.values():
            effects(tree, definition, found)
        tree.escaped = found.handed
    return tree.escaped


class Frame:
    def __init__(self, name):
        self.name, self.returned, self.result = name, z3.BoolVal(False), None


class Assertion:
    """A failed assertion's call: it ends the run where guard holds, with
    text as the report's condition."""

    def __init__(self, phase, guard, passed, text, where):
        self.phase, self.guard, self.condition = phase, guard, z3.BoolVal(False)
        self.passed, self.text, self.where = passed, text, where


def truth(value):
    if isinstance(value, Pointer):
        return z3.Not(value.null)
    if not isinstance(value, Num):
        raise Refused("a condition that is no integer, bool or pointer")
    return value.term if value.kind == "bool" else value.term != 0


def integer(value):
    if not isinstance(value, Num):
        raise Refused("an operand that is no integer")
    return z3.If(value.term, 1, 0) if value.kind == "bool" else value.term


def merge(condition, first, second):
    """The value that is first where condition holds and second elsewhere."""
    if first is second:
        return first
    if isinstance(first, Num) and isinstance(second, Num) and first.kind == second.kind:
        return Num(z3.If(condition, first.term, second.term), first.kind)
    if isinstance(first, Pointer) and isinstance(second, Pointer):
        target = first.target if first.target is second.target else None
        return Pointer(z3.If(condition, first.null, second.null), target)
    raise Refused("two values of different shapes meet after a condition")


def literal_text(value):
    """The characters of a string literal as clang writes it: quoted, with
    an optional prefix and C's escapes."""
    body = value[value.index('"') + 1:-1]
    return re.sub(r"\\(.)", lambda match: chr(ESCAPES[match.group(1)])
                  if match.group(1) in ESCAPES else match.group(1), body)


class Program:
    """What the claims are about, read from the AST: Interval's fields,
    Fault's enumerators, the constants, and the two declarations of
    interval.h whose contracts are read."""

    def __init__(self, tree, model):
        self.tree, self.model = tree, model
        self.enums = {node["name"] for node in tree.declarations.values()
                      if node["kind"] == "EnumDecl" and node.get("name")} | tree.enum_names
        self.enumerators, self.constants, self.faults = {}, {}, {}
        self.char_signed = z3.Bool("char is signed")
        self.fields = self.interval()
        self.faults = self.fault_values()

    def interval(self):
        found = [node for node in self.tree.in_sources("CXXRecordDecl", "Interval")
                 if node.get("completeDefinition")]
        if len(found) != 1 or self.tree.source(found[0]) != "interval.h":
            raise Refused(f"{len(found)} definitions of struct Interval in the source folder, "
                          "not one in interval.h")
        fields = [node for node in found[0].get("inner", []) if node["kind"] == "FieldDecl"]
        members = {node["name"]: kind_of(node, ()) for node in fields}
        if len(fields) != len(MEMBERS) or members != MEMBERS:
            raise Refused(f"Interval's members are {members}, not int32_t a, b, c, d and char "
                          "open, close")
        return {node["id"] for node in fields}

    def fault_values(self):
        """Fault's enumerators, name -> value, as C++ computes them: the first
        is 0 unless given, each other the one before plus 1, and a given value
        a constant expression over the enumerators before it."""
        found = [node for node in self.tree.in_sources("EnumDecl", "Fault") if "inner" in node]
        if len(found) != 1 or self.tree.source(found[0]) != "interval.h":
            raise Refused(f"{len(found)} definitions of enum Fault, not one in interval.h")
        values, previous = {}, -1
        for node in found[0]["inner"]:
            if node["kind"] != "EnumConstantDecl":
                raise Refused(f"Fault holds a {node['kind']}")
            if "inner" in node:
                value = self.constant(node["inner"][0], f"Fault's {node['name']}")
            else:
                value = previous + 1
            if not -2**31 <= value < 2**31:
                raise Refused(f"Fault's {node['name']} is {value}, beyond int")
            values[node["name"]] = self.enumerators[node["id"]] = previous = value
        if not values:
            raise Refused("Fault has no enumerators")
        # Two faults of one value could not be told apart by the reader's result.
        for name, value in values.items():
            same = [other for other, number in values.items() if number == value]
            if len(same) > 1:
                raise Refused(f"Fault's {' and '.join(same)} have the same value, {value}")
        return values

    def integer(self, kind):
        """The bits and signedness of an integer type in this data model, or
        None for a type whose width this script does not know."""
        if kind in INTEGERS:
            return INTEGERS[kind]
        long_bits, pointer_bits = MODELS[self.model]
        if kind in ("long", "unsigned long"):
            return long_bits, kind == "long"
        if kind in ("size_t", "ptrdiff_t"):
            return pointer_bits, kind == "ptrdiff_t"
        return None

    def bounds(self, kind):
        if kind.startswith("enum "):
            values = self.faults.values() if kind == "enum Fault" and self.faults else \
                [-2**31, 2**31 - 1]
            return min(values), max(values)
        if kind == "char":
            return -128, 255  # both signednesses at once
        if self.integer(kind) is None:  # 64 bits at most, on any target
            return (0, 2**64 - 1) if kind.startswith("unsigned ") else (-2**63, 2**63 - 1)
        bits, signed = self.integer(kind)
        return (-2**(bits - 1), 2**(bits - 1) - 1) if signed else (0, 2**bits - 1)

    def within(self, term, kind):
        low, high = self.bounds(kind)
        if kind == "char":
            return z3.And(low <= term, term <= high, z3.Implies(self.char_signed, term <= 127),
                          z3.Implies(z3.Not(self.char_signed), term >= 0))
        return z3.And(low <= term, term <= high)

    def constant(self, node, what):
        """The value of a constant expression, refused where it is none."""
        value = Run(self, constant=True).value(node)
        term = z3.simplify(integer(value)) if isinstance(value, Num) else None
        if term is None or not z3.is_int_value(term):
            raise Refused(f"{what} at {self.tree.where(node)} is no integer constant")
        return term.as_long()

    def variable(self, node):
        """The value of a constant of the source folder, from its initializer."""
        if node["id"] not in self.constants:
            constant = node.get("constexpr") or node["type"]["qualType"].startswith("const ")
            if not self.tree.source(node) or not constant or "init" not in node or \
                    kind_of(node, self.enums) is None:
                raise Refused(f"{self.tree.where(node)}: the variable {node['name']} is no "
                              "integer constant of the source folder")
            value = self.constant(node["inner"][0], f"the constant {node['name']}")
            self.constants[node["id"]] = Num(z3.IntVal(value), kind_of(node, self.enums))
        return self.constants[node["id"]]


class Run:
    """A symbolic run of main, or the evaluation of a constant expression.
    path is the condition under which the current point is reached, passed
    the condition that every assertion so far held."""

    def __init__(self, program, constant=False):
        self.program, self.tree, self.constant = program, program.tree, constant
        self.path, self.passed = z3.BoolVal(True), z3.BoolVal(True)
        self.frames, self.variables, self.bindings = [], {}, {}
        self.obligations, self.facts, self.assertions, self.tells = [], [], [], []
        self.phase = "before the reader"
        self.unknowns = 0
        self.errno = Storage("errno", "int")
        self.streams = {name: Storage(name, "FILE") for name in STREAMS}
        self.record = Record(program.fields)
        self.fault = z3.Int("fault")
        self.count_value = z3.Int("count")
        self.reader_passed = self.count_passed = self.read_null = self.stdin_error = None
        self.read_at = None
        # The entries of CALLS called so far, fileno(stdin)'s results, what
        # freopen returned for each name and under which conditions it was
        # called, fstat's and stat's results and records.
        self.called, self.descriptors, self.opened, self.examined = set(), [], {}, {}
        self.written = False

    def refuse(self, node, text):
        raise Refused(f"{self.tree.where(node)}: {text}")

    def unknown(self, kind, name):
        self.unknowns += 1
        if kind == "bool":
            return Num(z3.Bool(f"{name}#{self.unknowns}"), kind)
        term = z3.Int(f"{name}#{self.unknowns}")
        self.facts.append(self.program.within(term, kind))
        return Num(term, kind)

    def obligation(self, holds, what, node):
        if self.constant:
            if not z3.is_true(z3.simplify(holds)):
                self.refuse(node, f"{what} in a constant expression")
        else:
            self.obligations.append((z3.And(self.path, self.passed), holds,
                                     f"{what} at {self.tree.where(node)}"))

    def unsequenced(self, node, parts):
        """Refuses parts whose order C++ leaves open, a call's arguments or
        the operands of most binary operators, where two have side effects,
        or one may write what another reads: the order that each compiler
        chooses would then decide what main does."""
        found = [effects(self.tree, part) for part in parts]
        active = [index for index, part in enumerate(found) if part.effect]
        if len(active) > 1:
            self.refuse(node, "two parts with side effects, whose order C++ leaves open (a "
                        "call's arguments, or a binary operator's operands): compilers differ")
        for index in active:
            writes = found[index].handed | (escaped(self.tree) if found[index].calls else set())
            for other, part in enumerate(found):
                if other != index and (part.reads & writes or found[index].calls and
                                       part.library):
                    self.refuse(node, "one part may write what another reads, in an order that "
                                "C++ leaves open (a call's arguments, or a binary operator's "
                                "operands): compilers differ")

    # Statements.
    def statement(self, node):
        if z3.is_false(z3.simplify(self.path)):
            return  # after a return
        kind = node["kind"]
        if kind == "CompoundStmt":
            for child in node.get("inner", []):
                self.statement(child)
        elif kind == "DeclStmt":
            for child in node["inner"]:
                self.declare(child)
        elif kind == "IfStmt":
            self.if_statement(node)
        elif kind == "ReturnStmt":
            self.return_statement(node)
        elif kind == "NullStmt":
            pass
        elif "valueCategory" in node:
            self.compiled_out(node)
            self.value(node)
        else:
            self.refuse(node, f"a {kind} on main's path, which this script does not follow")

    def compiled_out(self, node):
        """Refuses an assertion that NDEBUG has compiled out: a statement that
        the assert macro spells as the cast of 0 to void."""
        while node["kind"] == "ParenExpr":
            node = node["inner"][0]
        if node.get("castKind") == "ToVoid" and self.tree.spelled_in_assert(node) and \
                node["inner"][0]["kind"] == "IntegerLiteral":
            self.refuse(node, "NDEBUG is defined where <cassert> is included: the checks are "
                        "compiled out of a release build")

    def declare(self, node):
        kind = node["kind"]
        if kind in ("StaticAssertDecl", "TypedefDecl", "TypeAliasDecl", "UsingDecl",
                    "UsingDirectiveDecl"):
            return
        if kind == "VarDecl" and node.get("storageClass") == "static":
            return  # an integer constant, as alone() has found, read where it is named
        if kind not in ("VarDecl", "DecompositionDecl") or node.get("storageClass"):
            self.refuse(node, f"a {node.get('storageClass', '')} {kind} on main's path, which "
                        "this script does not follow")
        inner = [child for child in node.get("inner", []) if "valueCategory" in child]
        value = self.value(inner[0]) if "init" in node else None
        if is_reference(node):
            self.variables[node["id"]] = value
        else:
            value = self.copy(value, node)
            self.variables[node["id"]] = Storage(node.get("name", "a binding"),
                                                 plain_type(node), value, local=True)
        for binding in node.get("inner", []):
            if binding["kind"] == "BindingDecl":
                self.bindings[binding["id"]] = binding["inner"][0]

    def if_statement(self, node):
        inner = list(node["inner"])
        if node.get("hasInit"):
            self.statement(inner.pop(0))
        if node.get("hasVar"):
            self.statement(inner.pop(0))
        condition = truth(self.rvalue(inner.pop(0)))
        before = self.path
        self.path = z3.And(before, condition)
        self.statement(inner.pop(0))
        if inner:
            self.path = z3.And(before, z3.Not(condition))
            self.statement(inner.pop(0))
        self.path = z3.simplify(z3.And(before, z3.Not(self.frames[-1].returned)))

    def return_statement(self, node):
        frame = self.frames[-1]
        if len(self.frames) == 1 and not self.written:
            self.refuse(node, "main may return before it writes the count")
        value = self.rvalue(node["inner"][0]) if node.get("inner") else None
        frame.result = value if frame.result is None else merge(self.path, value, frame.result)
        frame.returned = z3.Or(frame.returned, self.path)
        self.path = z3.BoolVal(False)

    # Expressions: lvalues evaluate to a Storage or a Place, prvalues to a
    # Num, a Pointer, a Record or None.
    def rvalue(self, node):
        value = self.value(node)
        return self.read(value, node) if isinstance(value, (Storage, Place)) else value

    def copy(self, value, node):
        """The value that an object copied from value holds: a record's
        content may be unknown."""
        if isinstance(value, Storage):
            return value.content
        return self.read(value, node) if isinstance(value, Place) else value

    def read(self, place, node):
        if isinstance(place, Place):
            content = place.base.content
            if isinstance(content, Record):
                if place.field not in content.fields:
                    self.refuse(node, f"reads {place.member}, which is no member of Interval")
                return content.members[place.member]
            kind = kind_of(node, self.program.enums)
            if kind is None:
                self.refuse(node, f"reads the member {place.member}, which is no integer")
            if isinstance(content, Fields) and content.values is None:
                # One unknown per member of a library's record, so that two
                # reads of it agree.
                if place.member not in content.members:
                    term = z3.Int(f"{content.name}.{place.member}")
                    self.facts.append(self.program.within(term, kind))
                    content.members[place.member] = Num(term, kind)
                return content.members[place.member]
            return self.unknown(kind, place.member)
        if place is self.errno:
            return self.unknown("int", "errno")
        if place.content is None:
            self.refuse(node, f"reads {place.name}, whose value this script does not know")
        return place.content

    def value(self, node):
        kind = node["kind"]
        inner = node.get("inner", [])
        if kind in ("ParenExpr", "ConstantExpr", "ExprWithCleanups"):
            return self.value(inner[0])
        if kind == "IntegerLiteral":
            return Num(z3.IntVal(int(node["value"])), self.kind(node))
        if kind == "CharacterLiteral":
            if not 0 <= node["value"] < 128:
                self.refuse(node, "a character literal beyond ASCII, whose value depends on "
                            "char's signedness")
            return Num(z3.IntVal(node["value"]), self.kind(node))
        if kind == "CXXBoolLiteralExpr":
            return Num(z3.BoolVal(node["value"]), "bool")
        if kind in ("CXXNullPtrLiteralExpr", "GNUNullExpr"):
            return Pointer(z3.BoolVal(True))
        if kind == "StringLiteral":
            return Storage("a string literal", plain_type(node), text=literal_text(node["value"]))
        if kind == "PredefinedExpr":  # __func__ and the like: a string literal
            return self.value(inner[0])
        if kind == "DeclRefExpr":
            return self.reference(node)
        if kind == "MemberExpr":
            return self.member(node)
        if kind in ("ImplicitCastExpr", "CStyleCastExpr", "CXXStaticCastExpr",
                    "CXXFunctionalCastExpr"):
            return self.cast(node)
        if kind == "UnaryOperator":
            return self.unary(node)
        if kind == "BinaryOperator":
            return self.binary(node)
        if kind == "ConditionalOperator":
            return self.conditional(node)
        if kind in ("CallExpr", "CXXOperatorCallExpr"):
            return self.call(node)
        if kind == "UnaryExprOrTypeTraitExpr" and node["name"] == "sizeof":
            return Num(z3.IntVal(self.size(node)), "size_t")
        if kind == "MaterializeTemporaryExpr":
            return Storage("a temporary", plain_type(node), self.rvalue(inner[0]))
        if kind == "CXXBindTemporaryExpr" and library_type(node) == "path":
            return self.value(inner[0])  # its destructor frees the path's memory
        if kind == "CXXConstructExpr":
            return self.construct(node)
        if kind == "InitListExpr":
            values = [self.copy(self.value(child), child) for child in inner]
            if self.kind(node):
                return values[0] if len(values) == 1 else None
            return Fields("a record built from braces", values)
        if kind in ("ImplicitValueInitExpr", "CXXScalarValueInitExpr"):
            scalar = kind_of(node, self.program.enums)
            return self.convert(Num(z3.IntVal(0), "int"), scalar, node) if scalar else None
        self.refuse(node, f"a {kind}, which this script does not read")

    def kind(self, node):
        return kind_of(node, self.program.enums)

    def size(self, node):
        """sizeof of a char array, or of an integer type."""
        type_ = node.get("argType") or node["inner"][0]["type"]
        name = type_.get("desugaredQualType", type_["qualType"])
        element, _, count = name.partition("[")
        element = " ".join(word for word in element.split() if word != "const")
        if element in ("char", "signed char", "unsigned char") and count.endswith("]") and \
                count[:-1].isdigit():
            return int(count[:-1])
        kind = kind_of({"type": type_}, ())
        if kind and kind != "bool" and self.program.integer(kind):
            return self.program.integer(kind)[0] // 8
        self.refuse(node, f"sizeof of {name}, which this script does not read")

    def reference(self, node):
        declaration = node["referencedDecl"]
        identity, kind = declaration["id"], declaration["kind"]
        if identity in self.variables:
            return self.variables[identity]
        if identity in self.bindings:
            return self.value(self.bindings[identity])
        if kind == "EnumConstantDecl":
            if identity in self.program.enumerators:
                return Num(z3.IntVal(self.program.enumerators[identity]), self.kind(node))
            if self.tree.source(self.tree.declaration(identity) or {"loc": {"file": ""}}):
                self.refuse(node, f"{declaration['name']}, an enumerator of an enum other "
                            "than Fault")
            return self.unknown(self.kind(node), declaration["name"])  # the library's
        if kind == "VarDecl":
            found = self.tree.declaration(identity)
            if found is not None and not self.tree.source(found) and \
                    declaration["name"] in STREAMS:
                return Storage(declaration["name"], "FILE *",
                               Pointer(z3.BoolVal(False), self.streams[declaration["name"]]))
            if found is None:
                self.refuse(node, f"reads {declaration['name']}, which this script cannot find")
            return Storage(declaration["name"], plain_type(found), self.program.variable(found))
        self.refuse(node, f"names the {kind} {declaration.get('name')} as a value")

    def member(self, node):
        base = self.value(node["inner"][0])
        if node.get("isArrow"):
            if not isinstance(base, Pointer) or base.target is None:
                self.refuse(node, "-> on a pointer that this script does not follow")
            base = base.target
        if not isinstance(base, Storage) or "referencedMemberDecl" not in node:
            self.refuse(node, f"the member {node.get('name')} of a value this script does not "
                        "follow")
        if (self.tree.declaration(node["referencedMemberDecl"]) or {}).get("kind") != \
                "FieldDecl":
            self.refuse(node, f"{node['name']} is no data member")
        return Place(base, node["name"], node["referencedMemberDecl"])

    def cast(self, node):
        cast = node["castKind"]
        operand = node["inner"][0]
        if cast == "NoOp":
            return self.value(operand)
        if cast == "LValueToRValue":
            return self.rvalue(operand)
        if cast == "ToVoid":
            self.rvalue(operand)
            return None
        if cast == "ArrayToPointerDecay":
            array = self.value(operand)
            if not isinstance(array, Storage):
                self.refuse(node, "an array this script does not follow")
            return Pointer(z3.BoolVal(False), array)
        if cast == "NullToPointer":
            self.rvalue(operand)
            return Pointer(z3.BoolVal(True))
        if cast == "PointerToBoolean":
            return Num(truth(self.pointer(operand)), "bool")
        if cast == "IntegralToBoolean":
            return Num(truth(self.rvalue(operand)), "bool")
        if cast == "IntegralCast":
            kind = self.kind(node)
            if kind is None or kind.startswith("enum "):
                self.refuse(node, f"a conversion to {node['type']['qualType']}, which this "
                            "script does not read")
            return self.convert(self.rvalue(operand), kind, node)
        self.refuse(node, f"the conversion {cast} to {node['type']['qualType']}, which this "
                    "script does not read")

    def pointer(self, node):
        value = self.rvalue(node)
        if not isinstance(value, Pointer):
            self.refuse(node, "a pointer this script does not follow")
        return value

    def convert(self, value, kind, node):
        """An integer value converted to kind as C++ converts it; beyond the
        range of a signed type it wraps, as g++ and clang define."""
        if kind == "bool":
            return Num(truth(value), "bool")
        term = integer(value)
        low, high = self.program.bounds(value.kind)
        constant = z3.simplify(term)
        if z3.is_int_value(constant):
            low = high = constant.as_long()
        if self.program.integer(kind) is None:
            # Exact where the value fits the type at 32 bits, its least width.
            if (0 <= low and high < 2**32) if kind.startswith("unsigned ") else \
                    (-2**31 <= low and high < 2**31):
                return Num(term, kind)
            self.refuse(node, f"a conversion to {node['type']['qualType']}, whose width differs "
                        "among the data models, of a value that may not fit 32 bits")
        target_low, target_high = self.program.bounds(kind)
        if target_low <= low and high <= target_high:
            return Num(term, kind)
        bits, signed = self.program.integer(kind)
        wrapped = term % 2**bits
        negative = z3.If(wrapped >= 2**(bits - 1), wrapped - 2**bits, wrapped)
        if signed is None:
            return Num(z3.If(self.program.char_signed, negative, wrapped), kind)
        return Num(negative if signed else wrapped, kind)

    def fit(self, exact, kind, what, node):
        """The result of an operation of type kind: an error where a signed
        one does not fit, wrapped for an unsigned one."""
        if self.program.integer(kind) is None:
            self.refuse(node, f"{what} on {kind}, whose width differs among the data models")
        bits, signed = self.program.integer(kind)
        if not signed:
            return Num(exact % 2**bits, kind)
        self.obligation(self.program.within(exact, kind), f"{what} overflows {kind}", node)
        return Num(exact, kind)

    def unary(self, node):
        operator, operand = node["opcode"], node["inner"][0]
        if operator == "__extension__":  # a GNU marker, with no effect
            return self.value(operand)
        if operator == "&":
            place = self.value(operand)
            if not isinstance(place, Storage):
                self.refuse(node, "takes an address this script does not follow")
            return Pointer(z3.BoolVal(False), place)
        if operator == "*":
            target = self.pointer(operand).target
            if target is None:
                self.refuse(node, "dereferences a pointer this script does not follow")
            return target
        if operator == "!":
            return Num(z3.Not(truth(self.rvalue(operand))), "bool")
        if operator in ("-", "+"):
            value = self.rvalue(operand)
            kind = self.kind(node)
            if kind is None:
                self.refuse(node, f"the sign {operator} on what is no integer")
            return value if operator == "+" else self.fit(-integer(value), kind, "negation", node)
        self.refuse(node, f"the operator {operator}, which this script does not read")

    def binary(self, node):
        operator = node["opcode"]
        left, right = node["inner"]
        if operator in ("&&", "||"):
            first = truth(self.rvalue(left))
            before = self.path
            # The right operand is evaluated only when the left one does not
            # decide the result.
            self.path = z3.And(before, first if operator == "&&" else z3.Not(first))
            second = truth(self.rvalue(right))
            self.path = before
            return Num(z3.And(first, second) if operator == "&&" else z3.Or(first, second),
                       "bool")
        if operator == ",":
            self.rvalue(left)
            return self.value(right)
        if operator == "=":
            place = self.value(left)
            self.assign(place, self.rvalue(right), node)
            return place
        self.unsequenced(node, [left, right])
        first, second = self.rvalue(left), self.rvalue(right)
        if isinstance(first, Pointer) or isinstance(second, Pointer):
            return self.compare_pointers(operator, first, second, node)
        a, b = integer(first), integer(second)
        comparisons = {"<": a < b, "<=": a <= b, ">": a > b, ">=": a >= b, "==": a == b,
                       "!=": a != b}
        if operator in comparisons:
            return Num(comparisons[operator], "bool")
        if operator in ("|", "&", "^"):
            # Of flags only, two constants: the value is computed here.
            x, y = z3.simplify(a), z3.simplify(b)
            if not (z3.is_int_value(x) and z3.is_int_value(y) and x.as_long() >= 0 and
                    y.as_long() >= 0):
                self.refuse(node, f"the operator {operator} on what is not two constants")
            x, y = x.as_long(), y.as_long()
            value = x | y if operator == "|" else x & y if operator == "&" else x ^ y
            return Num(z3.IntVal(value), self.kind(node))
        kind = self.kind(node)
        if operator in ("+", "-", "*"):
            exact = {"+": a + b, "-": a - b, "*": a * b}[operator]
            return self.fit(exact, kind, f"the operation {operator}", node)
        if operator in ("/", "%"):
            self.obligation(b != 0, f"the operation {operator} divides by zero", node)
            # C++ truncates toward zero; z3's division of integers rounds down
            # for a positive divisor.
            magnitude = z3.If(a >= 0, a, -a) / z3.If(b >= 0, b, -b)
            quotient = z3.If((a >= 0) == (b >= 0), magnitude, -magnitude)
            exact = quotient if operator == "/" else a - b * quotient
            return self.fit(exact, kind, f"the operation {operator}", node)
        self.refuse(node, f"the operator {operator}, which this script does not read")

    def compare_pointers(self, operator, first, second, node):
        pointers = isinstance(first, Pointer) and isinstance(second, Pointer)
        if operator not in ("==", "!=") or not pointers:
            self.refuse(node, f"a pointer under {operator}")
        nulls = [value for value in (first, second) if z3.is_true(value.null)]
        if not nulls:
            self.refuse(node, "compares two pointers of which neither is null")
        other = second if nulls[0] is first else first
        return Num(other.null if operator == "==" else z3.Not(other.null), "bool")

    def conditional(self, node):
        condition, then, otherwise = node["inner"]
        test = truth(self.rvalue(condition))
        before = self.path
        self.path = z3.And(before, test)
        first = self.rvalue(then)
        self.path = z3.And(before, z3.Not(test))
        second = self.rvalue(otherwise)
        self.path = before
        return merge(test, first, second)

    def assign(self, place, value, node):
        if isinstance(place, Storage) and place.local and \
                isinstance(place.content, (Num, Pointer, type(None))):
            old = place.content
            if old is None:
                old = self.unknown(value.kind, place.name) if isinstance(value, Num) else value
            place.content = merge(self.path, value, old)
        elif place is self.errno and self.phase == "before the reader":
            pass
        else:
            name = f"{place.base.name}.{place.member}" if isinstance(place, Place) else \
                getattr(place, "name", "memory")
            self.refuse(node, f"assigns to {name}, which this script does not follow")

    def construct(self, node):
        record = plain_type(node)
        literal = path_literal(node)
        if literal is not None:
            return Path(literal_text(literal["value"]))
        if library_type(node) == "error_code" and not node.get("inner"):
            return Fields("a std::error_code")
        found = self.tree.record(record)
        if not found or not all(declaration["definitionData"].get("isTrivial")
                                for declaration in found):
            self.refuse(node, f"constructs a {record}, whose constructors this script does "
                        "not follow")
        arguments = node.get("inner", [])
        if not arguments:
            return None
        if len(arguments) != 1:
            self.refuse(node, f"constructs a {record} from {len(arguments)} values")
        return self.copy(self.value(arguments[0]), node)

    # Calls.
    def call(self, node):
        callee = node["inner"][0]
        while callee["kind"] in ("ImplicitCastExpr", "ParenExpr") and \
                callee.get("castKind", "FunctionToPointerDecay") == "FunctionToPointerDecay":
            callee = callee["inner"][0]
        function = callee.get("referencedDecl", {})
        if callee["kind"] != "DeclRefExpr" or function.get("kind") != "FunctionDecl":
            self.refuse(node, "a call through something other than a function's name")
        if self.constant:
            self.refuse(node, "a call in a constant expression")
        name, arguments = function["name"], node["inner"][1:]
        definition = self.tree.definition(function["id"])
        self.unsequenced(node, arguments)
        values = [self.value(argument) for argument in arguments]
        declared = self.tree.declared_in(function["id"])
        if name in ("prepare_line", "read_interval", "count_integers"):
            if definition is not None or declared != "interval.h":
                self.refuse(node, f"this {name} is not the one that interval.h declares and "
                            "interval.c defines")
            self.listed(name, node, arguments, values)
            if name == "prepare_line":
                return self.prepare(values, node)
            if name == "read_interval":
                return self.reader(values, node)
            return self.count(values, node)
        if definition is not None:
            if name == "check":
                return self.check(definition, values, node)
            return self.function(definition, values, node)
        if declared:
            self.refuse(node, f"{name} is declared in {declared} but defined in no file that "
                        "this script reads")
        self.listed(name, node, arguments, values)
        if name in ASSERT_FAILURES:
            return self.failure(function, node, values)
        return self.library(name, node, arguments, values)

    def listed(self, name, node, arguments, values):
        """Refuses a call that matches no entry of CALLS, or one called more
        often or at another time than its entry allows."""
        caller = self.frames[-1].name
        entries = [index for index, entry in enumerate(CALLS) if entry[0] == name]
        if not entries:
            self.refuse(node, f"{caller} calls {name}, which is not on the list of calls (CALLS)")
        for index in entries:
            _, wanted, when, _ = CALLS[index]
            if len(wanted) == len(values) and all(
                    self.matches(argument, child, value)
                    for argument, child, value in zip(wanted, arguments, values)):
                break
        else:
            allowed = " or ".join(f"{name}({', '.join(CALLS[i][1])})" for i in entries)
            self.refuse(node, f"{caller} calls {name} with arguments that the list of calls does "
                        f"not allow, which allows {allowed}")
        if "before read_interval" in when and self.phase != "before the reader" or \
                "after count_integers" in when and self.phase != "counted":
            self.refuse(node, f"{caller} calls {call_text(CALLS[index]).split(':')[0]} at another "
                        "time than the list of calls allows")
        if "once" in when.split(", "):
            if index in self.called:
                self.refuse(node, f"{caller} calls {name} a second time, which the list of calls "
                            "allows once")
            self.called.add(index)

    def matches(self, argument, node, value):
        """Whether a call's argument is what ARGUMENTS' argument means."""
        while node["kind"] in ("ImplicitCastExpr", "ParenExpr"):
            node = node["inner"][0]
        target = value.target if isinstance(value, Pointer) and \
            z3.is_false(z3.simplify(value.null)) else None
        if argument == "RLIMIT_CORE":
            return node["kind"] == "DeclRefExpr" and \
                node["referencedDecl"].get("name") == "RLIMIT_CORE"
        if argument == "&{0, 0}":
            fields = target.content if target else None
            return isinstance(fields, Fields) and fields.values is not None and \
                len(fields.values) == 2 and all(
                    isinstance(v, Num) and z3.is_true(z3.simplify(integer(v) == 0))
                    for v in fields.values)
        if argument.startswith('"') and isinstance(value, Storage) and \
                isinstance(value.content, Path):
            return value.content.text == literal_text(argument)
        if argument.startswith('"'):
            return target is not None and target.text == literal_text(argument)
        if argument == "a local std::error_code":
            return isinstance(value, Storage) and value.local and \
                library_type({"type": {"qualType": value.type}}) == "error_code"
        if argument in ("0, 1 or 2", "0", "_WRITE_ABORT_MSG | _CALL_REPORTFAULT"):
            allowed = {"0, 1 or 2": (0, 1, 2), "0": (0,)}.get(argument, (3,))
            term = z3.simplify(integer(value)) if isinstance(value, Num) else None
            return term is not None and z3.is_int_value(term) and term.as_long() in allowed
        if argument in STREAMS:
            return target is self.streams[argument]
        if argument == "fileno(stdin)":
            return isinstance(value, Num) and any(value.term.eq(descriptor)
                                                  for descriptor in self.descriptors)
        if argument == "&a local record":
            return target is not None and target.local and target.content is not self.record \
                and isinstance(target.content, (Fields, type(None))) and \
                "[" not in target.type and target.type != "Interval"
        if argument == "a string literal":
            return target is not None and target.text is not None
        if argument == "line":
            return target is not None and target.type == "char[200]"
        if argument == "200":
            return isinstance(value, Num) and z3.is_true(z3.simplify(integer(value) == 200))
        if argument == "&interval":
            return target is not None and target.type == "Interval"
        if argument == "the count":
            return isinstance(value, Num) and z3.is_true(
                z3.simplify(integer(value) == self.count_value))
        return argument == "any"

    def failure(self, function, node, values):
        """A call of the C library's report of a failed assertion, as its
        assert macro spells it: the run ends here."""
        noreturn = "__attribute__((noreturn))" in function["type"]["qualType"] or any(
            child.get("kind") in ("NoReturnAttr", "CXX11NoReturnAttr", "C11NoReturnAttr")
            for child in (self.tree.declaration(function["id"]) or {}).get("inner", []))
        if not self.tree.spelled_in_assert(node) or not noreturn and \
                function["name"] not in UNMARKED_FAILURES:
            self.refuse(node, f"{function['name']} is called other than by <cassert>'s assert, "
                        "or is not declared noreturn")
        self.assertions.append(Assertion(self.phase, self.path, self.passed, values[0].target.text,
                                         self.tree.where(node)))
        self.passed = z3.And(self.passed, z3.Not(self.path))
        return None

    def function(self, definition, values, node):
        name = definition["name"]
        if any(frame.name == name for frame in self.frames):
            self.refuse(node, f"{name} calls itself")
        parameters = [child for child in definition.get("inner", [])
                      if child["kind"] == "ParmVarDecl"]
        if len(parameters) != len(values) or definition.get("variadic"):
            self.refuse(node, f"calls {name} with {len(values)} arguments for "
                        f"{len(parameters)} parameters")
        for parameter, value in zip(parameters, values):
            if is_reference(parameter):
                if not isinstance(value, (Storage, Place)):
                    self.refuse(node, f"binds {name}'s {parameter['name']} to no object")
                self.variables[parameter["id"]] = value
            else:
                value = self.copy(value, node)
                self.variables[parameter["id"]] = Storage(parameter.get("name", "a parameter"),
                                                          plain_type(parameter), value, True)
        before = self.path
        frame = Frame(name)
        self.frames.append(frame)
        self.statement(next(child for child in definition["inner"]
                            if child["kind"] == "CompoundStmt"))
        self.frames.pop()
        if not definition["type"]["qualType"].startswith("void ") and len(self.frames) > 0:
            self.obligation(z3.Not(self.path), f"{name} ends without returning a value", node)
        self.path = before
        return frame.result

    def key(self, what, node):
        if not z3.is_true(z3.simplify(self.path)):
            self.refuse(node, f"main runs {what} on some paths only")

    def prepare(self, values, node):
        """prepare_line, which fills the line before anything writes it: the
        reader finds the line's end as the last zero, which is then the
        terminator that fgets writes."""
        self.key("prepare_line", node)
        line = values[0].target
        if line.writers:
            self.refuse(node, f"prepare_line fills {line.name} after "
                        f"{[writer[0] for writer in line.writers]} wrote it")
        line.writers.append(("prepare_line", None, None, None))
        return None

    def reader(self, values, node):
        if self.phase != "before the reader":
            self.refuse(node, "main calls read_interval more than once")
        self.key("read_interval", node)
        line, interval = values
        if not isinstance(line, Pointer) or line.target is None or \
                line.target.type != "char[200]":
            self.refuse(node, "read_interval reads no char[200]")
        writers = line.target.writers
        if [writer[0] for writer in writers] != ["prepare_line", "fgets"]:
            self.refuse(node, f"read_interval reads {line.target.name}, which main does not fill "
                        "by prepare_line and then one fgets: "
                        f"{[writer[0] for writer in writers]} write it")
        _, size, stream, null = writers[1]
        if not z3.is_true(z3.simplify(integer(size) == 200)) or stream is not \
                self.streams["stdin"]:
            self.refuse(node, f"the line is not read by fgets({line.target.name}, 200, stdin)")
        if not isinstance(interval, Pointer) or interval.target is None or \
                interval.target.type != "Interval":
            self.refuse(node, "read_interval is not handed an Interval object")
        interval.target.content = self.record
        self.read_null, self.reader_passed = null, self.passed
        self.phase = "faults"
        return Num(self.fault, "enum Fault")

    def read_record(self, value):
        if isinstance(value, Pointer):
            value = value.target
        return isinstance(value, Storage) and value.content is self.record or \
            value is self.record

    def check(self, definition, values, node):
        if self.phase != "faults":
            self.refuse(node, "main calls check before read_interval" if
                        self.phase == "before the reader" else "main calls check twice")
        self.key("check", node)
        if len(values) != 1 or not self.read_record(values[0]):
            self.refuse(node, "check is not handed the interval that read_interval read")
        self.phase = "checks"
        self.function(definition, values, node)
        self.phase = "checked"

    def count(self, values, node):
        if self.phase != "checked":
            self.refuse(node, {"counted": "main calls count_integers more than once",
                               "checks": "check calls count_integers"}.get(
                                   self.phase, "main calls count_integers before check"))
        self.key("count_integers", node)
        if not self.read_record(values[0]):
            self.refuse(node, "count_integers is not handed the interval that check checked")
        self.phase = "counted"
        self.count_passed = self.passed
        return Num(self.count_value, "int")

    def library(self, name, node, arguments, values):
        """A call of CALLS, which listed() has let through: its effects on
        what the run knows."""
        for argument, value in zip(arguments, values):
            written = argument["type"]["qualType"]
            if isinstance(value, Pointer) and value.target is not None and \
                    written.endswith("*") and not written.startswith("const "):
                if value.target.content is self.record:
                    self.refuse(node, f"{name} is handed the interval, which it may change")
                value.target.writers.append((name, None, None, None))
                if isinstance(value.target.content, Num):
                    value.target.content = self.unknown(value.target.content.kind, name)
        if name in ("__errno_location", "_errno"):
            return Pointer(z3.BoolVal(False), self.errno)
        if name == "__acrt_iob_func":
            number = z3.simplify(integer(values[0])).as_long()
            return Pointer(z3.BoolVal(False), self.streams[STREAMS[number]])
        if name == "perror":
            self.tells.append((len(self.assertions), self.path))
        if name == "ferror" and self.stdin_error is not None and \
                values[0].target is self.streams["stdin"]:
            return Num(self.stdin_error, "int")
        if name == "printf":
            self.key("the write of the count", node)
            self.written = True
        type_ = node["type"]["qualType"]
        if type_ == "void":
            return None
        if type_.endswith("*"):
            self.unknowns += 1
            result = Pointer(z3.Bool(f"{name} returns null#{self.unknowns}"))
            if name == "fgets":
                line = values[0].target
                line.writers[-1] = ("fgets", values[1], values[2].target, result.null)
                self.stdin_error = self.unknown("int", "ferror(stdin)").term
                self.read_at = len(self.assertions)
                result.target = line
            if name == "freopen":
                self.opened[values[0].target.text] = (result.null, self.path, self.passed)
            return result
        kind = self.kind(node)
        if kind is None:
            self.refuse(node, f"{name} returns a {type_}, which this script does not read")
        result = self.unknown(kind, name)
        if name == "equivalent":
            self.examined[name] = (result.term, None)
        if name == "fileno":
            self.descriptors.append(result.term)
        if name in ("fstat", "stat"):
            # The record is what the file system says, one unknown a member.
            self.unknowns += 1
            values[1].target.content = Fields(f"{name}'s record#{self.unknowns}")
            self.examined[name] = (result.term, values[1].target.content)
        return result

    def main(self):
        found = [node for node in self.tree.in_sources("FunctionDecl", "main")
                 if self.tree.definition(node["id"]) is node]
        if len(found) != 1:
            raise Refused(f"{len(found)} definitions of main")
        self.function(found[0], [], found[0])
        if not self.written:
            missing = {"before the reader": "read_interval", "faults": "check",
                       "checked": "count_integers"}.get(self.phase, "the write of the count")
            raise Refused(f"main ends without calling {missing}")


ACSL_TOKEN = re.compile(r"""[\s@]+|//[^\n]*|(
    '(?:[^'\\\n]|\\.)*' | "(?:[^"\\\n]|\\.)*" | \\?[A-Za-z_]\w* | \d\w*
  | <==>|==>|->|<=|>=|==|!=|&&|\|\||\^\^|:: | \S)""", re.X)


def acsl_tokens(text):
    position, tokens = 0, []
    while position < len(text):
        match = ACSL_TOKEN.match(text, position)
        if match is None:
            raise Refused(f"cannot read the contract at {text[position:position + 30]!r}")
        if match.group(1):
            tokens.append(match.group(1))
        position = match.end()
    return tokens


def contract(tree, name):
    """The clauses of the ACSL contract that stands just above interval.h's
    declaration of name, as token lists, and the declaration. A quantifier's
    ';' splits a clause too, which leaves each clause's first token first."""
    found = [node for node in tree.in_sources("FunctionDecl", name)
             if tree.source(node) == "interval.h"]
    if len(found) != 1:
        raise Refused(f"interval.h declares {name} {len(found)} times, not once")
    with open(os.path.join(tree.sources, "interval.h"), encoding="utf-8") as file:
        header = file.read()
    # Only white space and line comments may stand between the contract and
    # the declaration, which Frama-C gives it to.
    lines = header[:tree.location(found[0], "range")["offset"]].rstrip().split("\n")
    while lines and lines[-1].strip().startswith("//") and \
            not lines[-1].strip().startswith("//@"):
        lines.pop()
    text = "\n".join(lines).rstrip()
    start = text.rfind("/*")
    if not text.endswith("*/") or text[start:start + 3] != "/*@":
        raise Refused(f"interval.h has no /*@ ... */ contract just above {name}")
    tokens = acsl_tokens(text[start + 3:-2])
    clauses, first = [], 0
    for index, token in enumerate(tokens):
        if token == ";":
            clauses.append(tokens[first:index])
            first = index + 1
    clauses = list(filter(None, clauses))
    if any(clause[0] in ("behavior", "assumes", "complete", "disjoint") for clause in clauses):
        raise Refused(f"the contract of {name} has behaviors, which this script does not read")
    return clauses, found[0]


def accepted_fault(tree, values):
    """The enumerator that read_interval's contract gives when the line is in
    the notation: the NAME of its `ensures in_notation: \\result == NAME ==>`."""
    clauses, _ = contract(tree, "read_interval")
    found = [clause for clause in clauses if clause[:3] == ["ensures", "in_notation", ":"]]
    if len(found) != 1 or found[0][3:5] != ["\\result", "=="] or found[0][6:7] != ["==>"]:
        raise Refused("read_interval's contract has no single clause `ensures in_notation: "
                      "\\result == NAME ==> ...`, which names the fault of a line that reads")
    name = found[0][5]
    if name not in values:
        raise Refused(f"read_interval's in_notation clause names {name}, which Fault does not hold")
    return name


def precondition(tree):
    """The conjunction of the value clauses of count_integers' contract, as a
    z3 term over the members."""
    clauses, declaration = contract(tree, "count_integers")
    parameters = [child["name"] for child in declaration.get("inner", [])
                  if child["kind"] == "ParmVarDecl"]
    if len(parameters) != 1:
        raise Refused("count_integers does not take one named parameter")
    terms = []
    for clause in clauses:
        if clause[0] != "requires":
            continue
        predicate = clause[1:]
        if predicate[1:2] == [":"]:  # a named clause
            predicate = predicate[2:]
        if predicate[:1] in (["\\valid_read"], ["\\valid"]):
            continue  # about memory, not values
        terms.append(Acsl(predicate, parameters[0]).predicate())
    if not terms:
        raise Refused("count_integers' contract has no requires clause on values")
    return z3.And(terms)


class Acsl:
    """A reader of the predicates of a requires clause: comparisons, which
    chain as in `x <= y <= z`, !, &&, ||, unary -, parentheses, integer and
    ASCII character literals and PARAMETER->member, as z3 terms over the
    members; ACSL's integers are exact."""

    COMPARE = {"<": lambda x, y: x < y, "<=": lambda x, y: x <= y, ">": lambda x, y: x > y,
               ">=": lambda x, y: x >= y, "==": lambda x, y: x == y, "!=": lambda x, y: x != y}

    def __init__(self, tokens, parameter):
        self.tokens, self.parameter, self.position = tokens, parameter, 0

    def peek(self):
        return self.tokens[self.position] if self.position < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or expected is not None and token != expected:
            raise Refused(f"count_integers' precondition `{' '.join(self.tokens)}`: expected "
                          f"{expected or 'more'} at {token!r}")
        self.position += 1
        return token

    def predicate(self):
        term = self.logical("||")
        if self.peek() is not None:
            raise Refused(f"count_integers' precondition `{' '.join(self.tokens)}`: "
                          f"unexpected {self.peek()!r}")
        return as_bool(term)

    def logical(self, operator):
        lower = (lambda: self.logical("&&")) if operator == "||" else self.relation
        term = lower()
        while self.peek() == operator:
            self.take()
            right = as_bool(lower())
            term = z3.Or(as_bool(term), right) if operator == "||" else \
                z3.And(as_bool(term), right)
        return term

    def relation(self):
        terms, operators = [self.unary()], []
        while self.peek() in self.COMPARE:
            operators.append(self.take())
            terms.append(self.unary())
        if not operators:
            return terms[0]
        if len(operators) > 1 and ("!=" in operators or not (
                set(operators) <= {"<", "<=", "=="} or set(operators) <= {">", ">=", "=="})):
            raise Refused(f"the chain {' '.join(operators)}, which ACSL does not allow")
        return z3.And([self.COMPARE[operator](as_int(left), as_int(right))
                       for operator, left, right in zip(operators, terms, terms[1:])])

    def unary(self):
        token = self.take()
        if token == "-":
            return -as_int(self.unary())
        if token == "!":
            return z3.Not(as_bool(self.unary()))
        if token == "(":
            term = self.logical("||")
            self.take(")")
            return term
        if re.fullmatch(r"0|[1-9]\d*", token):
            return z3.IntVal(int(token))
        match = re.fullmatch(r"'([^\\']|\\(.))'", token)
        if match and (match.group(2) is None or match.group(2) in ESCAPES):
            value = ord(match.group(1)) if match.group(2) is None else ESCAPES[match.group(2)]
            if value < 128:  # beyond ASCII a char's value depends on its signedness
                return z3.IntVal(value)
        if token == self.parameter:
            self.take("->")
            member = self.take()
            if member not in MEMBERS:
                raise Refused(f"{token}->{member}, which Interval does not have")
            return z3.Int(member)
        raise Refused(f"count_integers' precondition names {token!r}, which this script does "
                      "not know")


def as_bool(term):
    return term if z3.is_bool(term) else term != 0


def as_int(term):
    return z3.If(term, 1, 0) if z3.is_bool(term) else term


# The goals already proven, by z3's id of the goal: a data model whose
# terms are those of another asks z3 nothing more.
PROVEN = {}


def unproven(claim, assumptions, describe):
    """None when z3 proves the claim, else why not: describe tells a
    counterexample from the model. nlsat proves the nonlinear claims at once
    (a refutation over the reals holds over the integers too); where it does
    not, the SMT solver decides and gives a counterexample in integers."""
    goal = z3.And(*assumptions, z3.Not(claim))
    if goal.get_id() in PROVEN:
        return None
    fast = z3.Then("simplify", "qfnra-nlsat").solver()
    fast.set("timeout", 10000)
    fast.add(goal)
    result = fast.check()
    if result != z3.unsat:
        solver = z3.Then("simplify", "smt").solver()
        solver.set("timeout", 60000)
        solver.add(goal)
        result = solver.check()
        if result == z3.sat:
            return "counterexample: " + describe(solver.model())
        if result != z3.unsat:
            return f"z3 gave up: {solver.reason_unknown()}"
    PROVEN[goal.get_id()] = goal
    return None


SATISFIABLE = {}


def satisfiable(terms):
    query = z3.And(*terms)
    if query.get_id() not in SATISFIABLE:
        solver = z3.Solver()
        solver.set("timeout", 60000)
        solver.add(query)
        SATISFIABLE[query.get_id()] = (query, solver.check())
    return SATISFIABLE[query.get_id()][1]


def refusers(run, assertions, assumptions, values):
    """For each enumerator, the fault assertions that its value can fail."""
    found = {}
    for name, number in values.items():
        found[name] = []
        for assertion in assertions:
            fails = z3.simplify(z3.substitute(assertion.guard, (run.fault, z3.IntVal(number))))
            # A query z3 cannot settle counts as a failure.
            if z3.is_true(fails) or not z3.is_false(fails) and \
                    satisfiable([*assumptions, fails]) != z3.unsat:
                found[name].append(assertion)
    return found


def refusal_table():
    """The column "condition in the report" of README.md's table of
    refusals, row by row, as the report prints it."""
    with open(REFUSALS, encoding="utf-8") as readme:
        lines = readme.read().split("\n")
    if lines.count(REFUSALS_SECTION) != 1:
        raise Refused(f"{REFUSALS} has no one section \"{REFUSALS_SECTION}\"")
    rows, column = [], None
    for line in lines[lines.index(REFUSALS_SECTION) + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if column is not None:
                break  # the table ends
            continue
        cells = [cell.strip() for cell in re.split(r"(?<!\\)\|", line)[1:-1]]
        if column is None:
            if REFUSALS_COLUMN not in cells:
                raise Refused(f"the table of \"{REFUSALS_SECTION}\" has no column "
                              f"\"{REFUSALS_COLUMN}\"")
            column = cells.index(REFUSALS_COLUMN)
        elif not set(line) <= set("|- "):
            cell = cells[column]
            if not (len(cell) > 2 and cell[0] == cell[-1] == "`"):
                raise Refused(f"the table's condition `{cell}` is not written as code")
            rows.append(cell[1:-1].replace("\\|", "|"))
    return rows


def text_claim(run, values, accepted, assumptions, rows):
    """Why the fault assertions do not each refuse one fault, the one their
    text names, or the assertions' texts are not the table's rows, or None."""
    faults = [assertion for assertion in run.assertions if assertion.phase == "faults"]
    refused = refusers(run, faults, assumptions, values)
    for name, found in refused.items():
        if name != accepted and len(found) != 1:
            return (f"fault {name} fails {len(found)} fault assertions"
                    + "".join(f", at {assertion.where}" for assertion in found))
    texts = [assertion.text for assertion in run.assertions]
    for number, (text, row) in enumerate(zip(texts, rows)):
        if text != row:
            return (f"the assertion at {run.assertions[number].where} reports `{text}`, but "
                    f"row {number + 1} of README.md's table says `{row}`")
    if len(texts) != len(rows):
        return f"main's run has {len(texts)} assertions, README.md's table {len(rows)} rows"
    for name, found in refused.items():
        if name == accepted:
            continue
        named = [row for row in rows if re.match(rf"\w+ != {name} &&", row)]
        if len(named) != 1:
            return f"README.md's table has {len(named)} rows `... != {name} && ...`, not one"
        if found[0].text != named[0]:
            return (f"fault {name} fails the assertion at {found[0].where}, which reports "
                    f"`{found[0].text}`, not its row's `{named[0]}`")
    return None


def same_file_claim(program, main):
    """Why same_file does not return exactly whether its two records share
    st_dev and st_ino, or None; a text that compares the files by
    std::filesystem (main's run) has no same_file to compile."""
    found = [node for node in program.tree.in_sources("FunctionDecl", "same_file")
             if program.tree.definition(node["id"]) is node]
    if not found and set(main.examined) == {"equivalent"}:
        return None
    if len(found) != 1:
        raise Refused(f"{len(found)} definitions of same_file in the source folder")
    run = Run(program)
    run.frames.append(Frame("the claim"))
    first, second = (Storage(name, "stat", Fields(name), local=True)
                     for name in ("first", "second"))
    result = run.function(found[0], [first, second], found[0])
    if not isinstance(result, Num) or result.kind != "bool":
        raise Refused("same_file returns no bool")
    member = {name: z3.Int(name) for name in
              ("first.st_dev", "second.st_dev", "first.st_ino", "second.st_ino")}
    same = z3.And(member["first.st_dev"] == member["second.st_dev"],
                  member["first.st_ino"] == member["second.st_ino"])

    def records(model):
        return ", ".join(f"{name} = {model.eval(term, model_completion=True)}"
                         for name, term in member.items())
    return unproven(result.term == same, run.facts, records)


def same_file_use(run):
    """Why main does not open ratspan.out exactly when no assertion failed
    and it is not the open ratspan.in, or None."""
    if "ratspan.in" not in run.opened or "ratspan.out" not in run.opened or \
            set(run.examined) not in ({"fstat", "stat"}, {"equivalent"}):
        return ("main does not open both files and examine both with fstat and stat, or "
                "compare them with std::filesystem::equivalent")
    input_null = run.opened["ratspan.in"][0]
    _, path, passed = run.opened["ratspan.out"]
    if "equivalent" in run.examined:
        # A failure to compare the names answers no, as the error code says.
        same = z3.And(z3.Not(input_null), run.examined["equivalent"][0])
    else:
        (input_status, input_record), (output_status, output_record) = \
            run.examined["fstat"], run.examined["stat"]
        member = {f"{record.name}.{name}": z3.Int(f"{record.name}.{name}")
                  for record in (input_record, output_record) for name in ("st_dev", "st_ino")}
        same = z3.And(z3.Not(input_null), input_status == 0, output_status == 0,
                      member[f"{input_record.name}.st_dev"] ==
                      member[f"{output_record.name}.st_dev"],
                      member[f"{input_record.name}.st_ino"] ==
                      member[f"{output_record.name}.st_ino"])

    def why(model):
        opens = z3.is_true(model.eval(z3.And(path, passed), model_completion=True))
        return ("ratspan.out is opened though it is the open ratspan.in" if opens else
                "ratspan.out is not opened though it is not ratspan.in")
    return unproven(z3.And(path, passed) == z3.Not(same), run.facts, why)


def quoted_calls():
    """Why proof/README.md's quote of CALLS differs from it, or None."""
    with open(CALLS_QUOTE, encoding="utf-8") as readme:
        lines = readme.read().split("\n")
    if lines.count(CALLS_SECTION) != 1:
        return f"{CALLS_QUOTE} has no one section \"{CALLS_SECTION}\" that quotes the calls"
    blocks, block = [], None
    for line in lines[lines.index(CALLS_SECTION) + 1:]:
        if block is None and line.startswith("## "):
            break
        if block is None and line.startswith("```"):
            block = []
        elif block is not None and line.strip() == "```":
            blocks.append(block)
            block = None
        elif block is not None:
            block.append(line)
    listed = [call_text(entry) for entry in CALLS]
    if len(blocks) != 1:
        return f"\"{CALLS_SECTION}\" quotes the calls in {len(blocks)} blocks, not one"
    quoted = [line for line in blocks[0] if line.strip()]
    for line in listed:
        if line not in quoted:
            return f"the call `{line}` is on the list but not quoted in \"{CALLS_SECTION}\""
    for line in quoted:
        if line not in listed:
            return f"the call `{line}` is quoted in \"{CALLS_SECTION}\" but not on the list"
    return None if quoted == listed else \
        f"\"{CALLS_SECTION}\" quotes the calls in another order than the list"


def alone(tree, program):
    """Refuses what runs before or after main: a variable of static storage
    that is not an integer constant (its initializer would run, or its
    destructor), a constructor or destructor attribute, and a registration
    of a handler, named anywhere in the source folder."""
    for node in tree.suspects:
        if tree.source(node):
            what = node["kind"] if node["kind"].endswith("Attr") else \
                f"{node['referencedDecl']['name']}, which has code run outside main's order"
            raise Refused(f"{tree.where(node)}: the source folder names {what}")
    static = []

    def scope(node):
        for child in node.get("inner", []):
            if child.get("kind") in ("NamespaceDecl", "LinkageSpecDecl", "CXXRecordDecl",
                                     "ClassTemplateDecl", "ExportDecl"):
                scope(child)
            elif child.get("kind") == "VarDecl":
                static.append(child)
    scope(tree.root)
    static += [node for node in tree.declarations.values()
               if node["kind"] == "VarDecl" and (node.get("storageClass") in ("static", "extern")
                                                 or node.get("tls"))]
    for node in static:
        if tree.source(node):
            try:
                program.variable(node)
            except Refused as refusal:
                raise Refused(f"{refusal}: a variable of static storage must be an integer "
                              "constant, so that nothing runs before or after main") from None


def prove(proofs, every):
    """Proves each claim for every text of PROOFS, (name, runs, programs,
    values, accepted, required), under every data model; prints it, or why it
    is not proven. Returns whether all are proven."""
    rows = refusal_table()

    def why_not(key, run, program, values, accepted, required):
        members = run.record.members
        a, b, c, d, open_, close = (members[name].term for name in MEMBERS)
        ranges = [program.within(members[name].term, kind) for name, kind in MEMBERS.items()]
        checks = [assertion for assertion in run.assertions
                  if assertion.phase in ("checks", "checked")]
        passes = z3.And([z3.Implies(assertion.guard, assertion.condition)
                         for assertion in checks])
        within = z3.And(1 <= b, b <= BOUND, 1 <= d, d <= BOUND,
                        -BOUND <= a, a <= BOUND, -BOUND <= c, c <= BOUND)
        rational = z3.ToReal(a) / z3.ToReal(b) <= z3.ToReal(c) / z3.ToReal(d)
        brackets = z3.And(z3.Or(open_ == ord("("), open_ == ord("[")),
                          z3.Or(close == ord(")"), close == ord("]")))
        is_fault = z3.Or([run.fault == number for number in values.values()])
        facts = ranges + run.facts + [is_fault]

        def interval(model):
            text = ", ".join(f"{name} = {model.eval(members[name].term, model_completion=True)}"
                             for name in MEMBERS)
            signed = z3.is_true(model.eval(program.char_signed, model_completion=True))
            return text + (", char signed" if signed else ", char unsigned")

        def overflow(model):
            for guard, holds, what in run.obligations:
                if z3.is_true(model.eval(z3.And(guard, z3.Not(holds)), model_completion=True)):
                    return f"{what}, with {interval(model)}"
            return interval(model)

        fault_assertions = [assertion for assertion in run.assertions
                            if assertion.phase == "faults"]
        let_through = z3.And([z3.Implies(assertion.guard, assertion.condition)
                              for assertion in fault_assertions])
        by_value = {number: name for name, number in values.items()}

        def faults(model):
            number = model.eval(run.fault, model_completion=True).as_long()
            if number == values[accepted]:
                return (f"fault {accepted} is refused, though the reader's contract says the "
                        "line is in the notation")
            return f"fault {by_value[number]} passes every assertion"

        def read(model):
            return "fgets returns null and main still calls read_interval"

        read_failed = z3.And(run.read_null, run.stdin_error != 0)
        untold = []
        for number, assertion in enumerate(run.assertions):
            if assertion.phase == "before the reader" and number >= run.read_at:
                told = z3.Or([guard for before, guard in run.tells
                              if run.read_at <= before <= number])
                untold.append((assertion, z3.Implies(z3.And(assertion.guard, assertion.passed,
                                                            z3.Not(assertion.condition),
                                                            read_failed), told)))

        def reason(model):
            for assertion, holds in untold:
                if z3.is_false(model.eval(holds, model_completion=True)):
                    return (f"the read fails with an error and the assertion at "
                            f"{assertion.where} ends the run before perror is called")
            return "a failed read is not told"

        reached = z3.And(run.count_passed, run.fault == values[accepted], a == 0, b == 1,
                         c == 1, d == 1, open_ == ord("["), close == ord("]"))
        reader = [is_fault, *run.facts, run.reader_passed]
        if key == "range":
            return unproven(z3.Implies(passes, within), ranges, interval)
        if key == "order":
            return unproven(z3.Implies(z3.And(passes, b >= 1, d >= 1), rational), ranges,
                            interval)
        if key == "brackets":
            return unproven(z3.Implies(passes, brackets), ranges, interval)
        if key == "complete":
            return unproven(z3.Implies(z3.And(within, rational, brackets), passes), ranges,
                            interval)
        if key == "precondition":
            return unproven(z3.Implies(passes, required), ranges, interval)
        if key == "overflow":
            return unproven(z3.And([z3.Implies(guard, holds)
                                    for guard, holds, _ in run.obligations]), facts, overflow)
        if key == "faults":
            return unproven(let_through == (run.fault == values[accepted]), reader, faults)
        if key == "texts":
            return text_claim(run, values, accepted, reader, rows)
        if key == "read":
            return unproven(z3.Implies(run.reader_passed, z3.Not(run.read_null)), run.facts,
                            read)
        if key == "reason":
            return unproven(z3.And([holds for _, holds in untold]), run.facts, reason)
        if key == "reach":
            return None if satisfiable([*facts, reached]) == z3.sat else \
                "z3 finds no run that passes every assertion before the count"
        if key == "same_file":
            return same_file_claim(program, run)
        if key == "same file":
            return same_file_use(run)
        if key == "calls":
            return quoted_calls()
        return None  # main's order and alone: the run and alone() refuse what breaks them

    failed = False
    for key, how, text in CLAIMS:
        if key == "builds" and not every:
            continue  # one text alone, the builds not looked at
        because = None
        for name, runs, programs, values, accepted, required in proofs:
            for model in MODELS:
                because = why_not(key, runs[model], programs[model], values, accepted, required)
                if because is not None:
                    because = f"in the {name} text, under {model}: {because}"
                    break
            if because is not None:
                break
        if because is not None:
            print(f"  NOT PROVED: {text}\n    {because}")
            failed = True
        elif how == "z3":
            print(f"  z3: proved: {text}")
        else:
            print(f"  checked: {text}")
    return not failed


def main():
    if sys.argv[1:] == ["--claims"]:
        print("\n".join(text for _, _, text in CLAIMS))
        sys.exit(0)
    if sys.argv[1:] == ["--calls"]:
        print("\n".join(call_text(entry) for entry in CALLS))
        sys.exit(0)
    arguments, only = sys.argv[1:], None
    if len(arguments) == 4 and arguments[2] == "--text" and \
            arguments[3] in [name for name, _, _ in VIEWS]:
        arguments, only = arguments[:2], arguments[3]
    if len(arguments) != 2 or arguments[0].startswith("-"):
        print(__doc__[__doc__.index("usage:"):], file=sys.stderr)
        sys.exit(2)
    sources, presets = (os.path.abspath(path) for path in arguments)
    proofs, which = [], "the builds"
    try:
        for name, directory, words, spellings in views(presets, sources, only):
            which = f"the {name} text"
            tree = Tree(sources, directory, words, spellings)
            programs = {model: Program(tree, model) for model in MODELS}
            first = programs[next(iter(MODELS))]
            alone(tree, first)
            accepted = accepted_fault(tree, first.faults)
            required = precondition(tree)
            runs = {}
            for model, program in programs.items():
                runs[model] = Run(program)
                runs[model].main()
            proofs.append((name, runs, programs, first.faults, accepted, required))
    except Refused as error:
        print(f"proof: ratspan_qx.cpp and interval.h are not of the shape this check knows\n"
              f"  {which}: {error}")
        sys.exit(3)
    except OSError as error:
        print(f"proof: {error}")
        sys.exit(2)
    sys.exit(0 if prove(proofs, only is None) else 1)


if __name__ == "__main__":
    try:
        import z3
    except ImportError:
        print("proof: python3-z3 is missing (Debian's /usr/bin/python3)")
        sys.exit(2)
    main()
