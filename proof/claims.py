#!/usr/bin/python3
"""Holds proof/README.md's quotes of what the proof claims to the text the
proof reads. The section "## What is claimed" quotes, in ```acsl blocks, the
whole contract of each function of CLAIMED below and every predicate and
logic function that those contracts are written in, transitively; a logic
function declared in an axiomatic block is quoted by its declaration, and
the names its block's axioms use are followed too, as the axioms give it its
meaning. This script reads the same items from the text that Frama-C reads,
interval.c as the C preprocessor leaves it with comments kept, so that a
contract that a condition leaves out is left out here too (a contract is
the /*@ ... */ or run of //@ lines right before a function's declaration, a
definition runs from `predicate` or `logic` up to the next top-level ACSL
item), compares each with its quote, white space and the `@` margins
normalised, and fails when a quote differs from the sources, when a quoted
item is missing from them, when the claims use a name that is not quoted or
when a quoted item is used by no claim. When `proof/checks.py --claims
SOURCE_DIR` lists the z3 claims, one a line, they must equal the section's
```text block.

Cost: one preprocessor run, one pass over its text and one run of
checks.py --claims, under a second. Checked by proof/claims_test.py, which
edits copies of src/ and of the README.

usage: claims.py SOURCE_DIR README [--checks CHECKS_SCRIPT] [--text PREPROCESSED]
PREPROCESSED is the text Frama-C reads (proof/run's); without it, gcc
preprocesses interval.c with a release build's flags.
exit status: 0 every quote holds, 1 a quote differs, is missing or is
stale, 3 the sources or the quotes hold ACSL that this script does not
read, 2 an error
"""
import os
import re
import subprocess
import sys
import textwrap

# The functions whose contracts are claimed as proven. Kept here and not read
# from the README, so that a deleted quote cannot drop a claim.
CLAIMED = ("prepare_line", "read_interval", "count_integers")
SECTION = "## What is claimed"
# The preprocessor as a release build runs it on interval.c, comments
# kept, for a run without --text; proof/run hands over the very text that
# Frama-C reads.
PREPROCESS = ["gcc", "-E", "-C", "-x", "c", "-std=c11", "-DNDEBUG", "-O2"]

# The words a contract clause starts with, and those a global item starts
# with (a `check` or `admit` prefix is read with the word after it).
CLAUSES = {"requires", "ensures", "assigns", "assumes", "behavior", "terminates", "decreases",
           "allocates", "frees", "exits", "breaks", "continues", "returns", "complete",
           "disjoint", "check", "admit"}
ITEMS = {"predicate", "logic", "lemma", "axiom", "axiomatic", "inductive", "type", "check",
         "admit"}

TOKEN = re.compile(r"""(?P<space>\s+)
    | (?P<comment>//[^\n]*)
    | (?P<char>'(?:\\.|[^'\\\n])*')
    | (?P<string>"(?:\\.|[^"\\\n])*")
    | (?P<word>\\?[A-Za-z_]\w*)
    | (?P<number>\d\w*)
    | (?P<punct>.)""", re.X | re.S)


class Refused(Exception):
    """ACSL that this script does not read: it will not guess its meaning."""


class Token:
    def __init__(self, kind, text, spaced):
        self.kind, self.text, self.spaced = kind, text, spaced


class Item:
    """A contract (kind "contract", named by its function) or a global item
    (predicate, logic, lemma, axiom), with its tokens."""

    def __init__(self, kind, name, tokens, axiomatic=None, declaration=""):
        self.kind, self.name, self.tokens = kind, name, tokens
        self.axiomatic, self.declaration = axiomatic, declaration

    def text(self):
        return normal(self.tokens)

    def names(self):
        return {t.text for t in self.tokens if t.kind == "word" and t.text[0] != "\\"}


def tokens_of(body):
    """The tokens of an annotation's text, its `@` margins left out."""
    lines = [re.sub(r"^[\s@]*", "", line) for line in body.split("\n")]
    lines[-1] = re.sub(r"[\s@]*$", "", lines[-1])
    result, spaced = [], False
    for match in TOKEN.finditer("\n".join(lines)):
        if match.lastgroup == "space":
            spaced = True
            continue
        result.append(Token(match.lastgroup, match.group(), spaced))
        spaced = False
    return result


def normal(tokens):
    """The text of the tokens with each run of white space one blank; a
    comment is set in /* */ so that the words after it stay apart from it."""
    parts = []
    for token in tokens:
        text = token.text
        if token.kind == "comment":
            text = "/* " + " ".join(text[2:].split()) + " */"
        parts.append((" " if token.spaced and parts else "") + text)
    return "".join(parts)


def annotations(text):
    """(body, declaration) for each annotation outside any function body:
    declaration is the code after it up to the first ';' or '{', or None
    when another annotation comes first. Consecutive //@ lines are one."""
    found = []
    pending = None  # the annotation that waits for its declaration
    capture = None  # the code read after it so far
    depth = i = 0
    line_annotation = False
    while i < len(text):
        if text.startswith("/*@", i) or text.startswith("//@", i):
            block = text[i + 1] == "*"
            end = text.find("*/", i + 3) if block else text.find("\n", i)
            if end == -1:
                if block:
                    raise Refused("an annotation that does not end")
                end = len(text)
            body = text[i + 3:end]
            i = end + 2 if block else end
            if depth > 0:
                continue
            if pending is not None and capture is None and line_annotation and not block:
                pending[0] += "\n" + body
                continue
            if pending is not None:
                found.append((pending[0], None))
            pending, capture, line_annotation = [body], None, not block
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = len(text) if end == -1 else end + 2
            continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = len(text) if end == -1 else end
            continue
        ch = text[i]
        if ch == "#" and not text[text.rfind("\n", 0, i) + 1:i].strip():
            # A directive, continued lines included: it belongs to no declaration.
            while i < len(text) and text[i] != "\n":
                i += 2 if text[i] == "\\" else 1
            continue
        if ch in "\"'":
            end = i + 1
            while end < len(text) and text[end] != ch:
                end += 2 if text[end] == "\\" else 1
            if pending is not None:
                capture = (capture or "") + text[i:end + 1]
            i = end + 1
            continue
        if pending is not None:
            if ch in ";{":
                found.append((pending[0], capture or ""))
                pending = capture = None
            elif capture is not None or not ch.isspace():
                capture = (capture or "") + ch
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
        i += 1
    if pending is not None:
        found.append((pending[0], None))
    return found


def first_words(tokens):
    """The word an annotation starts with, after a check or admit prefix."""
    words = [t.text for t in tokens if t.kind != "comment"][:2]
    if words and words[0] in ("check", "admit") and len(words) > 1:
        return words[1]
    return words[0] if words else ""


def function_name(declaration):
    """The name of the function that the declaration declares, or None."""
    code = " ".join(declaration.split())
    match = re.fullmatch(r"(?:[A-Za-z_]\w*[\s*]+)+([A-Za-z_]\w*)\s*\(.*\)", code)
    return match.group(1) if match else None


def items_of(tokens, where):
    """The global items of an annotation: predicates, logic functions,
    lemmas, axioms, each with the axiomatic block it stands in."""
    result = []
    axiomatic = None
    i = 0
    significant = [t for t in tokens if t.kind != "comment"]
    while i < len(significant):
        token = significant[i]
        if token.text == "}" and axiomatic:
            axiomatic = None
            i += 1
            continue
        if token.text == "axiomatic" and not axiomatic:
            if i + 2 >= len(significant) or significant[i + 2].text != "{":
                raise Refused(f"{where}: an axiomatic block without its name and '{{'")
            axiomatic = significant[i + 1].text
            i += 3
            continue
        kind = first_words(significant[i:])
        if kind not in ("predicate", "logic", "lemma", "axiom"):
            raise Refused(f"{where}: ACSL this script does not read, starting `{token.text}`")
        # The item ends at the ';' before the next item, the end of its
        # axiomatic block or the end of the annotation.
        depth, end = 0, None
        for j in range(i, len(significant)):
            text = significant[j].text
            depth += (text in "([") - (text in ")]")
            if text == ";" and depth == 0:
                after = significant[j + 1].text if j + 1 < len(significant) else None
                if after is None or after in ITEMS or (after == "}" and axiomatic):
                    end = j
                    break
        if end is None:
            raise Refused(f"{where}: the {kind} after `{token.text}` does not end with ';'")
        first, last = significant[i], significant[end]
        span = tokens[tokens.index(first):tokens.index(last) + 1]
        result.append(Item(kind, item_name(kind, significant[i:end + 1], where), span, axiomatic))
        i = end + 1
    if axiomatic:
        raise Refused(f"{where}: the axiomatic block {axiomatic} does not end")
    return result


def item_name(kind, tokens, where):
    """The name an item defines: the word after its keyword, or for a logic
    function the first word followed by its labels, parameters or value."""
    words = tokens[1:] if tokens[0].text == kind else tokens[2:]
    if kind != "logic":
        if words and words[0].kind == "word":
            return words[0].text
    else:
        for token, after in zip(words, words[1:]):
            if token.kind == "word" and after.text in ("{", "(", "=", ";", "reads"):
                return token.text
    raise Refused(f"{where}: a {kind} without a name")


def read_text(text, where):
    """The contracts and the global items of a C text: ({function: [Item]},
    [Item])."""
    contracts, items = {}, []
    for body, declaration in annotations(text):
        tokens = tokens_of(body)
        word = first_words(tokens)
        if word == "ghost" or not tokens:
            continue
        if word in CLAUSES:
            name = function_name(declaration) if declaration is not None else None
            if name is None:
                raise Refused(f"{where}: a contract before no function declaration: "
                              f"{shorten(normal(tokens))}")
            contracts.setdefault(name, []).append(
                Item("contract", name, tokens, declaration=" ".join(declaration.split())))
        elif word in ITEMS:
            items += items_of(tokens, where)
        else:
            raise Refused(f"{where}: an annotation this script does not read: "
                          f"{shorten(normal(tokens))}")
    return contracts, items


def read_sources(sources, text=None):
    """The contracts and the items of interval.c as Frama-C reads it: the
    lines that the files of the folder give the preprocessed text, the file
    text when it is given."""
    if text is not None:
        with open(text, encoding="utf-8") as preprocessed:
            output = preprocessed.read()
    else:
        try:
            run = subprocess.run(PREPROCESS + ["-I", sources,
                                               os.path.join(sources, "interval.c")],
                                 capture_output=True, text=True, timeout=60)
        except (OSError, subprocess.TimeoutExpired) as error:
            raise RuntimeError(f"gcc could not be run: {error}")
        if run.returncode != 0:
            raise Refused(f"gcc cannot preprocess interval.c:\n{run.stderr.strip()}")
        output = run.stdout
    folder = os.path.join(os.path.abspath(sources), "")
    own, lines = False, []
    for line in output.split("\n"):
        marker = re.match(r'# \d+ "(.*)"', line)
        if marker:
            own = os.path.abspath(marker.group(1)).startswith(folder)
        elif own:
            lines.append(line)
    own_text = "\n".join(lines)
    return (*read_text(own_text, "interval.c, preprocessed"), own_text)


# The declaration of the faults that the reader names: its enumerators are
# the names the contract's clauses and main's assertions use, one a fault.
FAULT_ENUM = re.compile(r"typedef\s+enum\s+Fault\s*\{[^{}]*\}\s*Fault\s*;")


def fault_enum(text):
    """The tokens of each declaration of Fault in C text, comments dropped."""
    code = re.sub(r"/\*.*?\*/|//[^\n]*", " ", text, flags=re.S)
    return [" ".join(re.findall(r"\w+|[^\w\s]", found)) for found in FAULT_ENUM.findall(code)]


TRUSTED = "## What the proof trusts"
PROOF = os.path.dirname(os.path.abspath(__file__))


def trusted_table(readme):
    """The files and line counts of the section's table of scripts, each
    (file, lines) as its rows state them."""
    rows, inside = [], False
    for line in readme.split("\n"):
        if line.startswith("## "):
            inside = line.strip() == TRUSTED
        elif inside:
            row = re.match(r"\| `proof/([^`]+)` \| (\d+) \|", line)
            if row:
                rows.append((row.group(1), int(row.group(2))))
    return rows


def compare_trusted(readme):
    """The failures of the table against the scripts of proof/: every file
    of the folder but this page is listed once, with its lines."""
    rows = trusted_table(readme)
    failures = []
    files = sorted(f for f in os.listdir(PROOF)
                   if os.path.isfile(os.path.join(PROOF, f)) and f != "README.md")
    listed = [name for name, _ in rows]
    for name in files:
        if listed.count(name) != 1:
            failures.append(f"\"{TRUSTED[3:]}\" lists proof/{name} {listed.count(name)} times, "
                            "not once")
    for name, lines in rows:
        path = os.path.join(PROOF, name)
        if not os.path.isfile(path):
            failures.append(f"\"{TRUSTED[3:]}\" lists proof/{name}, which is not there")
            continue
        with open(path, encoding="utf-8") as script:
            actual = script.read().count("\n")
        if actual != lines:
            failures.append(f"\"{TRUSTED[3:]}\" gives proof/{name} {lines} lines; it has "
                            f"{actual}")
    return failures


def c_quotes(readme):
    """The ```c blocks of the section, each (line, text)."""
    lines, blocks, inside = readme.split("\n"), [], False
    starts = [n for n, line in enumerate(lines) if line.strip() == SECTION]
    for n in range(starts[0] + 1 if len(starts) == 1 else len(lines), len(lines)):
        line = lines[n]
        if not inside and line.startswith("## "):
            break
        if not inside and line.strip() == "```c":
            inside, first, body = True, n + 1, []
        elif inside and line.strip() == "```":
            blocks.append((first, "\n".join(body)))
            inside = False
        elif inside:
            body.append(line)
    return blocks


def read_section(readme):
    """The section's blocks: ([(line, text)] of ```acsl, [(line, text)] of
    ```text), or None when the README has no such section."""
    lines = readme.split("\n")
    starts = [n for n, line in enumerate(lines) if line.strip() == SECTION]
    if len(starts) != 1:
        return None
    blocks = {"acsl": [], "text": []}
    fence = None
    for n in range(starts[0] + 1, len(lines)):
        line = lines[n]
        if fence is None and line.startswith("## "):
            break
        if fence is None and line.startswith("```"):
            fence, first, body = line[3:].strip(), n + 1, []
        elif fence is not None and line.strip() == "```":
            if fence in blocks:
                blocks[fence].append((first, "\n".join(body)))
            fence = None
        elif fence is not None:
            body.append(line)
    if fence is not None:
        blocks["acsl"].append((first, "/*@ a ``` block that does not end */"))
    return blocks["acsl"], blocks["text"]


def read_quotes(blocks):
    """The quoted contracts and items: a block with /*@ is read as C text,
    any other as the text of one annotation."""
    contracts, items = {}, []
    for line, text in blocks:
        where = f"README line {line}"
        if "/*@" in text:
            found, defined = read_text(text, where)
            for name, list_ in found.items():
                contracts.setdefault(name, []).extend(list_)
            items += defined
        else:
            items += items_of(tokens_of(text), where)
    return contracts, items


def shorten(text):
    return text if len(text) <= 80 else text[:77] + "..."


def show(label, text):
    lines = textwrap.wrap(text, 92, break_long_words=False, break_on_hyphens=False) or [""]
    return "\n".join(f"    {label:8} {line}" if n == 0 else f"             {line}"
                     for n, line in enumerate(lines))


def clauses(item):
    """[(name, text)] of a contract's clauses: `ensures complete` for a
    labelled one, `requires #2` for the second unlabelled requires."""
    parts, current = [], []
    depth = 0
    previous = None
    for token in item.tokens:
        if token.kind != "comment":
            if (previous is None or previous.text == ";") and depth == 0 and \
                    token.text in CLAUSES and current:
                parts.append(current)
                current = []
            depth += (token.text in "([") - (token.text in ")]")
            previous = token
        current.append(token)
    if current:
        parts.append(current)
    result, counts = [], {}
    for part in parts:
        words = [t for t in part if t.kind != "comment"]
        keyword = words[0].text
        rest = words[1:]
        if keyword in ("check", "admit") and rest:
            keyword, rest = f"{keyword} {rest[0].text}", rest[1:]
        if len(rest) >= 2 and rest[0].kind == "word" and rest[1].text == ":":
            name = f"{keyword} {rest[0].text}"
        else:
            counts[keyword] = counts.get(keyword, 0) + 1
            name = f"{keyword} #{counts[keyword]}"
        result.append((name, normal(part)))
    return result


def compare_contract(name, quoted, source):
    """The failures of one claimed function's contract."""
    failures = []
    if quoted.declaration != source.declaration:
        failures.append(f"the declaration of {name} differs from its quote:\n"
                        + show("quoted:", quoted.declaration) + "\n"
                        + show("sources:", source.declaration))
    if quoted.text() == source.text():
        return failures
    ours, theirs = dict(clauses(quoted)), dict(clauses(source))
    found = False
    for clause in list(ours) + [c for c in theirs if c not in ours]:
        if clause not in theirs:
            failures.append(f"{name}: `{clause}` is quoted but is not in the sources:\n"
                            + show("quoted:", ours[clause]))
        elif clause not in ours:
            failures.append(f"{name}: `{clause}` is in the sources but is not quoted:\n"
                            + show("sources:", theirs[clause]))
        elif ours[clause] != theirs[clause]:
            failures.append(f"{name}: `{clause}` differs from its quote:\n"
                            + show("quoted:", ours[clause]) + "\n"
                            + show("sources:", theirs[clause]))
        else:
            continue
        found = True
    if not found:
        failures.append(f"{name}: the contract differs from its quote in its order or "
                        f"its comments:\n" + show("quoted:", quoted.text()) + "\n"
                        + show("sources:", source.text()))
    return failures


def closure(contracts, definitions, axioms):
    """The names of the definitions that the contracts use, transitively:
    through each definition's text, and through the axioms of the block that
    declares a logic function."""
    wanted = set()
    queue = [name for item in contracts for name in item.names()]
    while queue:
        name = queue.pop()
        if name in wanted or name not in definitions:
            continue
        wanted.add(name)
        item = definitions[name]
        queue += item.names() - {name}
        if item.axiomatic:
            for axiom in axioms.get(item.axiomatic, []):
                queue += axiom.names()
    return wanted


def z3_claims(checks, sources):
    """The lines `checks.py --claims` prints, or None when checks.py has no
    such option (it answers with its usage and status 2)."""
    try:
        run = subprocess.run([sys.executable, checks, "--claims"], capture_output=True,
                             text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired) as error:
        raise RuntimeError(f"{checks} --claims could not be run: {error}")
    if run.returncode == 2 and not run.stdout.strip() and run.stderr.lstrip().startswith("usage:"):
        return None
    if run.returncode == 3:
        raise Refused(f"{checks} --claims refused the sources:\n{run.stderr.strip()}")
    if run.returncode != 0:
        raise RuntimeError(f"{checks} --claims failed with status {run.returncode}:\n"
                           f"{run.stdout}{run.stderr}".strip())
    return [" ".join(line.split()) for line in run.stdout.split("\n") if line.strip()]


def compare_z3(lines, quotes):
    """The failures of the z3 claims against the section's ```text block."""
    if lines is None:
        if quotes:
            return ["the README quotes z3 claims in a ```text block, but checks.py cannot list "
                    "them (it has no --claims)"]
        print("  claims: checks.py lists no z3 claims (no --claims), so none are compared")
        return []
    if len(quotes) != 1:
        return [f"the section quotes the z3 claims in {len(quotes)} ```text blocks, not one; "
                f"checks.py --claims lists:\n" + "\n".join(f"    {line}" for line in lines)]
    quoted = [" ".join(line.split()) for line in quotes[0][1].split("\n") if line.strip()]
    if quoted == lines:
        return []
    failures = [f"the z3 claim `{line}` is quoted but checks.py --claims does not list it"
                for line in quoted if line not in lines]
    failures += [f"the z3 claim `{line}` is listed by checks.py --claims but not quoted"
                 for line in lines if line not in quoted]
    return failures or ["the z3 claims stand in another order than checks.py --claims lists them"]


def check(sources, readme_path, checks, text=None):
    """The failures, each a message; raises Refused or RuntimeError."""
    contracts, items, own_text = read_sources(sources, text)
    with open(readme_path, encoding="utf-8") as readme:
        readme_text = readme.read()
        section = read_section(readme_text)
    if section is None:
        return [f"{readme_path} has no one section \"{SECTION}\": the claims are not quoted"]
    acsl, text = section
    try:
        quoted_contracts, quoted_items = read_quotes(acsl)
    except Refused as refusal:
        return [f"a quote is not ACSL as the sources hold it: {refusal}"]
    failures = []

    definitions, axioms = {}, {}
    for item in items:
        if item.kind in ("predicate", "logic"):
            if item.name in definitions:
                raise Refused(f"{item.name} is defined twice in the sources")
            definitions[item.name] = item
        elif item.kind == "axiom" and item.axiomatic:
            axioms.setdefault(item.axiomatic, []).append(item)

    claimed = []
    for name in CLAIMED:
        found = contracts.get(name, [])
        quoted = quoted_contracts.get(name, [])
        if len(found) != 1:
            failures.append(f"{name} has {len(found)} contracts in the sources; the claims "
                            f"quote one, whole")
        if len(quoted) != 1:
            failures.append(f"the section quotes {len(quoted)} contracts of {name}, not one")
        if len(found) == 1 and len(quoted) == 1:
            failures += compare_contract(name, quoted[0], found[0])
        claimed += found
    for name in quoted_contracts:
        if name not in CLAIMED:
            failures.append(f"the section quotes the contract of {name}, which is not claimed "
                            f"(CLAIMED in proof/claims.py)")

    wanted = closure(claimed, definitions, axioms)
    seen = {}
    for item in quoted_items:
        if item.kind not in ("predicate", "logic"):
            failures.append(f"the section quotes the {item.kind} {item.name}: it quotes only "
                            f"the predicates and logic functions of the claims")
            continue
        if item.name in seen:
            failures.append(f"the section quotes {item.name} twice")
            continue
        seen[item.name] = item
        source = definitions.get(item.name)
        if source is None:
            failures.append(f"{item.kind} {item.name} is quoted but is not in the sources:\n"
                            + show("quoted:", item.text()))
        elif item.name not in wanted:
            failures.append(f"{item.kind} {item.name} is quoted but no claim uses it")
        elif item.text() != source.text():
            failures.append(f"{item.kind} {item.name} differs from its quote:\n"
                            + show("quoted:", item.text()) + "\n"
                            + show("sources:", source.text()))
    for name in sorted(wanted - set(seen)):
        item = definitions[name]
        block = f" (declared in the axiomatic block {item.axiomatic})" if item.axiomatic else ""
        failures.append(f"the claims use {item.kind} {name}{block}, which is not quoted:\n"
                        + show("sources:", item.text()))

    failures += compare_z3(z3_claims(checks, sources), text)

    failures += compare_trusted(readme_text)

    declared = fault_enum(own_text)
    quoted = [q for _, block in c_quotes(readme_text) for q in fault_enum(block)]
    if len(declared) != 1:
        failures.append(f"the sources declare Fault {len(declared)} times, not once")
    elif len(quoted) != 1:
        failures.append(f"the section quotes the declaration of Fault {len(quoted)} times, "
                        "not once, in a ```c block")
    elif declared != quoted:
        failures.append("the declaration of Fault differs from its quote:\n"
                        + show("quoted:", quoted[0]) + "\n" + show("sources:", declared[0]))
    if not failures:
        print(f"  claims: the contracts of {' and '.join(CLAIMED)} and the {len(wanted)} "
              f"definitions they use match {os.path.basename(readme_path)}'s quotes")
    return failures


def main():
    arguments = sys.argv[1:]
    checks = os.path.join(os.path.dirname(os.path.abspath(__file__)), "checks.py")
    text = None
    while len(arguments) >= 4 and arguments[-2] in ("--checks", "--text"):
        if arguments[-2] == "--checks":
            checks = arguments[-1]
        else:
            text = arguments[-1]
        arguments = arguments[:-2]
    if len(arguments) != 2:
        print(__doc__.split("\n\n")[-1], file=sys.stderr)
        sys.exit(2)
    try:
        failures = check(arguments[0], arguments[1], checks, text)
    except Refused as refusal:
        print(f"claims: REFUSED: {refusal}", file=sys.stderr)
        sys.exit(3)
    except (OSError, UnicodeError, RuntimeError) as error:
        print(f"claims: {error}", file=sys.stderr)
        sys.exit(2)
    for failure in failures:
        print(f"  claim not held: {failure}")
    if failures:
        print(f"claims: the quotes of {os.path.basename(arguments[1])} and the sources part "
              f"({len(failures)} failures above)", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
