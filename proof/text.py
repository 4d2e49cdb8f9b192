#!/usr/bin/python3
"""Holds the reader and the count to one text for every compiler that
builds them and for Frama-C, token by token, after the preprocessor: every
macro expanded, every condition decided, `__FILE__` and the predefined
macros as each compiler has them.

`same COMPILED READ` compares the whole of the compiler's preprocessed
translation unit (COMPILED, comments dropped, as the compiler compiles it)
with the file Frama-C reads (READ, the same command with comments kept, for
the annotations): the two token sequences must be equal, the headers of the
C library included. `targets SOURCE_DIR PROVEN OTHER...` compares, for each
other compiler's preprocessed text (another target's, or clang's), the
tokens that come from the files of SOURCE_DIR with those of the proven text:
a condition on a macro that one compiler or C library defines and another
does not (`__GLIBC__`, `_WIN32`, `__x86_64__`, `__clang__`, `__FILE__`'s
length, ...) shows as a difference. The headers themselves differ between C
libraries; what the sources take from them (int32_t, int64_t, bool) is held
to its width by the sources' own static assertions, which every compiler
evaluates, and Frama-C with its machine model. It also refuses, in the
tokens of the sources, the types whose width differs among the data models
the tool is built for (LP64, LLP64, ILP32): `long` alone, `size_t`,
`ptrdiff_t`, pointer-sized integers, `wchar_t` and `sizeof` of anything but
a parenthesised type of fixed width, so that no
width the proof reads under its one machine model can be another on
another target.

Only tokens count: white space, comments and line markers do not, and a
difference is shown with the file and line of each side.

`prepare` makes those texts from the build's own commands: the compile
commands that CMake writes for src/interval.c in a release configuration
(compile_commands.json), each run with -E, the tool's own with -C too for
Frama-C, and with -c for the object that the enumeration links. The same
command is run by the C compiler of each other target the tool is built for
and by clang. A copy of src/ elsewhere (a fault run's) is compiled by the
same commands, its folder mapped as the tree's is, so that `__FILE__` is
`src/interval.c` there too.

Cost: a dozen preprocessor runs and one compile, and linear in the texts:
a few seconds.

usage: text.py prepare COMMANDS.json ROOT SOURCE_DIR WORK_DIR
       text.py same COMPILED.i READ.i
       text.py targets SOURCE_DIR PROVEN.i NAME=OTHER.i...
prepare writes WORK_DIR/compiled.i, read.i, interval.o and one NAME.i for
each other command and compiler, and lists them, NAME=PATH a line, in
WORK_DIR/others.
exit status: 0 one text, 3 the texts differ or the sources use a width
that differs among targets, 2 an error
"""
import json
import os
import re
import shlex
import subprocess
import sys

# The C compilers of the other targets the tool is built for, and clang,
# which builds the sanitizer and fuzz legs.
COMPILERS = [("i686", "i686-linux-gnu-gcc"), ("s390x", "s390x-linux-gnu-gcc"),
             ("mingw64", "x86_64-w64-mingw32-gcc-posix"), ("clang", "clang")]
# The flags of a compile command that name its output or its dependency
# file, each with the word after it; they give way to the step's own.
OUTPUT_FLAGS = {"-o", "-MT", "-MF", "-MQ"}

TOKEN = re.compile(r"""
    (?P<space>[ \t\r\n\f\v]+)
  | (?P<comment>/\*.*?\*/|//(?:[^\n\\]|\\.)*)
  | (?P<marker>^\#[ \t]*(?:line[ \t]+)?[0-9]+[ \t]+"(?P<file>(?:\\.|[^"\\])*)"[^\n]*)
  | (?P<directive>^\#[^\n]*)
  | (?P<literal>(?:u8|[uUL])?(?:"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'))
  | (?P<word>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.])*)
  | (?P<punct>\.\.\.|<<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|\#\#
             |[][(){}.&*+\-~!/%<>^|?:;=,\#])
  """, re.X | re.S | re.M)

# Types and operators whose width or value differs among LP64 (Linux
# x86-64, s390x), LLP64 (Windows x86-64) and ILP32 (i686).
TARGET_WIDTHS = {"size_t", "ssize_t", "ptrdiff_t", "intptr_t", "uintptr_t", "intmax_t",
                 "uintmax_t", "wchar_t", "wint_t", "off_t", "time_t", "clock_t", "_Alignof",
                 "alignof", "offsetof"}
# The types whose size `sizeof` may take: their widths are the same on
# every target, and the static assertions pin them.
SIZED = {"char", "signed", "unsigned", "short", "int", "long", "int32_t", "int64_t", "bool",
         "_Bool", "Fault", "Interval"}


class Token:
    __slots__ = ("text", "file", "line")

    def __init__(self, text, file, line):
        self.text, self.file, self.line = text, file, line


def tokens(path):
    """The tokens of a preprocessed file, each with the source file and line
    its line marker says it comes from."""
    with open(path, encoding="utf-8", errors="surrogateescape") as source:
        text = source.read()
    found = []
    file, line, at = path, 1, 0
    while at < len(text):
        match = TOKEN.match(text, at)
        if not match:
            raise ValueError(f"{path}: no token at {file}:{line}: {text[at:at + 30]!r}")
        kind = match.lastgroup if match.lastgroup != "file" else "marker"
        if match.group("marker"):
            kind = "marker"
        piece = match.group(0)
        if kind == "marker":
            numbers = re.match(r"#[ \t]*(?:line[ \t]+)?([0-9]+)", piece)
            file = bytes(match.group("file"), "utf-8", "surrogateescape").decode(
                "unicode_escape", "replace")
            # The marker names the line that follows it.
            line = int(numbers.group(1)) - 1
        elif kind == "directive":
            # A #pragma, which the preprocessor passes on: it is compiled
            # as it stands, so it counts as text.
            found.append(Token(piece.strip(), file, line))
        elif kind not in ("space", "comment"):
            found.append(Token(piece, file, line))
        line += piece.count("\n")
        at = match.end()
    return found


def first_difference(one, other):
    for index, (a, b) in enumerate(zip(one, other)):
        if a.text != b.text:
            return index
    return None if len(one) == len(other) else min(len(one), len(other))


def where(tokens_, index):
    if index >= len(tokens_):
        return "the end of the text"
    token = tokens_[index]
    context = " ".join(t.text for t in tokens_[index:index + 8])
    return f"{token.file}:{token.line}: {context}"


def same(compiled, read):
    one, other = tokens(compiled), tokens(read)
    index = first_difference(one, other)
    if index is not None:
        print(f"proof: the text Frama-C reads is not the text the compiler compiles:\n"
              f"  compiled: {where(one, index)}\n  read:     {where(other, index)}")
        return 3
    print(f"  text: Frama-C reads the {len(one)} tokens the compiler compiles")
    return 0


def own(tokens_, sources):
    prefix = sources.rstrip("/") + "/"
    return [t for t in tokens_ if t.file.startswith(prefix)]


def sized(rest):
    """Whether sizeof, followed by the tokens rest, takes the size of a
    parenthesised type of SIZED."""
    texts = [t.text for t in rest[:4]]
    if not texts or texts[0] != "(" or ")" not in texts:
        return False
    inside = texts[1:texts.index(")")]
    return bool(inside) and all(word in SIZED for word in inside) and \
        (inside.count("long") in (0, 2))


def widths(tokens_):
    """Where the sources use a width that differs among targets."""
    found = []
    for index, token in enumerate(tokens_):
        text = token.text
        after = tokens_[index + 1].text if index + 1 < len(tokens_) else ""
        before = tokens_[index - 1].text if index else ""
        if text == "long" and after != "long" and before != "long":
            found.append((token, "long, 32 bits on Windows and i686, 64 on LP64"))
        elif text == "sizeof" and not sized(tokens_[index + 1:]):
            found.append((token, "sizeof of an expression or of a type whose size differs "
                                 "among the targets, such as a pointer"))
        elif text in TARGET_WIDTHS or re.fullmatch(r"u?int_fast\d+_t", text):
            found.append((token, f"{text}, whose width differs among the targets"))
    return found


def targets(sources, proven, others):
    status = 0
    proven_tokens = own(tokens(proven), sources)
    if not proven_tokens:
        print(f"proof: no token of {sources} in {proven}")
        return 2
    for token, why in widths(proven_tokens):
        print(f"proof: {token.file}:{token.line}: {why}; the proof reads one machine model, "
              "so the reader and the count use only widths that every target shares")
        status = 3
    for name, path in others:
        other_tokens = own(tokens(path), sources)
        index = first_difference(proven_tokens, other_tokens)
        if index is not None:
            print(f"proof: {name} compiles other text of the sources than the one proven:\n"
                  f"  proven: {where(proven_tokens, index)}\n"
                  f"  {name}: {where(other_tokens, index)}")
            status = 3
    if status == 0:
        names = ", ".join(name for name, _ in others)
        print(f"  text: {names} compile the sources' {len(proven_tokens)} tokens as proven, "
              "with no width that differs among the targets")
    return status


def commands(path, root):
    """The words of each compile command of ROOT/src/interval.c, the
    tool's own first, then the library's and any other."""
    source = os.path.join(root, "src", "interval.c")
    with open(path, encoding="utf-8") as listing:
        entries = [e for e in json.load(listing)
                   if os.path.normpath(os.path.join(e["directory"], e["file"])) == source]
    if not entries:
        raise ValueError(f"{path} holds no command for {source}")

    found = [(e["directory"], e["arguments"] if "arguments" in e else shlex.split(e["command"]))
             for e in entries]

    def rank(command):
        words = command[1]
        output = words[words.index("-o") + 1] if "-o" in words[:-1] else ""
        return 0 if "ratspan.dir/" in output else 1 if "interval.dir/" in output else 2

    return sorted(found, key=rank)


def retarget(words, root, sources, compiler=None):
    """The command without its output, dependency file and source, reading
    SOURCES in place of ROOT/src, with COMPILER in place of its own."""
    kept, skip = [compiler or words[0]], False
    own = os.path.join(root, "src")
    for word in words[1:]:
        if skip:
            skip = False
        elif word in OUTPUT_FLAGS:
            skip = True
        elif word in ("-c", "-MD", "-MMD") or word.endswith("interval.c") or \
                word.startswith("-flto") or word in ("-ffat-lto-objects", "-fno-fat-lto-objects"):
            # Link-time optimisation changes what the object holds, not
            # the text that is compiled.
            pass
        else:
            kept.append(word.replace(own, sources))
    if os.path.normpath(sources) != own:
        kept.append(f"-ffile-prefix-map={os.path.dirname(os.path.normpath(sources))}/=")
    return kept


def run(directory, words, what):
    result = subprocess.run(words, cwd=directory, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stdout.write(result.stderr)
        raise Failed(f"{what} failed: {shlex.join(words)}")


class Failed(Exception):
    pass


# What the reader's object may export: the functions interval.h declares.
EXPORTED = {"count_integers", "prepare_line", "read_interval"}


def symbols(path):
    """Holds the reader's object to exporting the functions interval.h
    declares and referring to nothing outside it: then no definition
    elsewhere can take the place of one of its functions at the link, as
    one would where a non-static inline function of C is called and another
    object defines the same name."""
    result = subprocess.run(["nm", "-P", path], capture_output=True, text=True)
    if result.returncode != 0:
        raise OSError(f"nm could not read {path}: {result.stderr.strip()}")
    exported, referred = set(), set()
    for line in result.stdout.splitlines():
        name, kind = line.split()[:2]
        if kind == "U":
            referred.add(name)
        elif kind.isupper():
            exported.add(name)
    if exported != EXPORTED or referred:
        raise Failed("the reader's object must export only "
                     f"{', '.join(sorted(EXPORTED))} and refer to nothing outside it; it "
                     f"exports {', '.join(sorted(exported)) or 'nothing'} and refers to "
                     f"{', '.join(sorted(referred)) or 'nothing'}")
    print(f"  text: the reader's object exports {', '.join(sorted(exported))} and refers to "
          "nothing else")


def prepare(listing, root, sources, work):
    root, sources, work = (os.path.abspath(p) for p in (root, sources, work))
    found = commands(listing, root)
    source = os.path.join(sources, "interval.c")
    directory, tool = found[0]
    own = retarget(tool, root, sources)
    for flags, out in ((["-E"], "compiled.i"), (["-E", "-C"], "read.i"), (["-c"], "interval.o")):
        run(directory, own + flags + [source, "-o", os.path.join(work, out)],
            f"the build's command for interval.c ({out})")
    others = []
    for index, (other_directory, words) in enumerate(found[1:], 1):
        path = os.path.join(work, f"command-{index}.i")
        run(other_directory, retarget(words, root, sources) + ["-E", source, "-o", path],
            f"the build's command {index + 1} for interval.c")
        target = re.search(r"([^/\s]+)\.dir/", " ".join(words))
        others.append((f"{target.group(1) if target else f'command {index + 1}'}'s command", path))
    for name, compiler in COMPILERS:
        path = os.path.join(work, f"{name}.i")
        try:
            run(directory, retarget(tool, root, sources, compiler) + ["-E", source, "-o", path],
                f"{name}'s compiler")
        except FileNotFoundError:
            raise OSError(f"{compiler} is not installed: the proof compares the text it compiles")
        others.append((f"{name} ({compiler})", path))
    with open(os.path.join(work, "others"), "w", encoding="utf-8") as out:
        out.writelines(f"{name}={path}\n" for name, path in others)
    # Unoptimised, every function of the reader keeps its own symbol and
    # every call its reference, which the optimised object may inline away.
    unoptimised = os.path.join(work, "interval-O0.o")
    run(directory, own + ["-O0", "-c", source, "-o", unoptimised],
        "the build's command for interval.c, unoptimised")
    symbols(unoptimised)
    print(f"  text: the build's command for interval.c: {shlex.join(own[:1] + own[1:12])} ...")
    return 0


def main():
    args = sys.argv[1:]
    try:
        if len(args) == 5 and args[0] == "prepare":
            try:
                sys.exit(prepare(*args[1:]))
            except Failed as failure:
                print(f"proof: {failure}")
                sys.exit(3)
        if len(args) == 3 and args[0] == "same":
            sys.exit(same(args[1], args[2]))
        if len(args) >= 3 and args[0] == "targets" and all("=" in a for a in args[3:]):
            others = [tuple(a.split("=", 1)) for a in args[3:]]
            sys.exit(targets(args[1], args[2], others))
    except (OSError, ValueError) as error:
        print(f"proof: {error}", file=sys.stderr)
        sys.exit(2)
    sys.exit(__doc__.split("\n\n")[-2])


if __name__ == "__main__":
    main()
