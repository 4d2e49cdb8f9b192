#!/usr/bin/python3
"""Holds the build to what the proof covers: the tool's target as CMake
configures it for each preset that ships or that CI tests, the tokens of
src/ that could run code outside `main`, the record and the enumeration
that the C reader and the C++ `main` share, and the linked executable.

`configured ROOT PRESETS README NAME...` reads the target `ratspan` from
CMake's file API (the codemodel and toolchains replies) of each configured
preset PRESETS/NAME: its compiled sources must be exactly src/interval.c
and src/ratspan_qx.cpp of ROOT, none generated, and every compiler, compile
option, definition, include folder, precompiled header, sysroot and link
option must stand on the list of README's "What the build may pass". It
writes PRESETS/NAME/commands.json, the C and the C++ command, for the steps
below.

`sources PRESETS SOURCE_DIR WORK_DIR NAME...` compiles SOURCE_DIR (src/ or
a fault run's copy) with each preset's commands and refuses (3):
  - in the tokens of SOURCE_DIR's files, as each command preprocesses them
    and as they are written (every branch, the ones no build here compiles
    included): file-scope or any other `asm`, the attributes `section`,
    `constructor`, `destructor` and `init_priority` in any spelling, and
    any `#pragma` but `once`;
  - a header of SOURCE_DIR whose tokens differ between the C command's view
    and the C++ command's, the C++ view's `extern "C" {` and its `}` aside;
  - an offset, size or alignment of `Interval`'s members or a value of
    `Fault`'s enumerators that the C and the C++ compiler of one target
    compute otherwise (a probe appended to each translation unit, whose
    values are read from the assembly);
  - an object of the tool, compiled without link-time optimisation (which
    only defers code generation), that holds a section run at start-up or
    exit (`.init_array`, `.fini_array`, `.preinit_array`, `.ctors`,
    `.dtors`, `.init`, `.fini`, Windows' `.CRT$X*`), that defines another
    global symbol than the reader's three functions (C) or `main` (C++),
    or a local function whose name is not one of src/'s own.

`executable EXE README [PREFIX]` refuses a linked ELF executable whose
`.init_array`, `.fini_array`, `.preinit_array`, `.ctors` or `.dtors` holds
an entry that is not one of the C runtime's, as README lists them; PREFIX
names the target's binutils (`s390x-linux-gnu-`).

exit status: 0 held, 3 refused, 2 an error
"""
import concurrent.futures
import glob
import json
import os
import re
import shlex
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from text import tokens  # noqa: E402

SOURCES = {"src/interval.c": "C", "src/ratspan_qx.cpp": "CXX"}
# What each object may define globally.
EXPORTS = {"C": {"read_interval", "count_integers", "prepare_line"}, "CXX": {"main"}}
# Words that put code or data where it runs before or after main, or that
# place it at will: GCC's and Clang's spellings, with or without the
# underscores, MSVC's `init_seg` and `allocate`, and `asm` in any spelling;
# `ifunc` and `target_clones`, whose resolvers the start-up runs.
FORBIDDEN = {"asm", "__asm", "__asm__", "section", "__section__", "constructor",
             "__constructor__", "destructor", "__destructor__", "init_priority",
             "__init_priority__", "init_seg", "allocate", "__declspec", "_Pragma", "__pragma",
             "ifunc", "__ifunc__", "target_clones", "__target_clones__"}
# Sections whose contents the C runtime calls before main or at exit.
STARTUP = re.compile(r"^\.(init_array|fini_array|preinit_array|ctors|dtors|init|fini)(\.|$)"
                     r"|^\.CRT\$X")
# What GCC appends to a function it clones or splits.
CLONE = re.compile(r"\.(part|constprop|isra|cold|lto_priv)(\.[0-9]+)?$|\.[0-9]+$")


class Refused(Exception):
    pass


def allowed(readme):
    """The list of "What the build may pass": KIND VALUE pairs."""
    with open(readme, encoding="utf-8") as page:
        text = page.read()
    section = re.search(r"^### What the build may pass\n(.*?)^#", text, re.S | re.M)
    block = section and re.search(r"^```text\n(.*?)^```", section.group(1), re.S | re.M)
    if not block:
        raise ValueError(f"{readme} has no list under 'What the build may pass'")
    entries = set()
    for line in block.group(1).splitlines():
        match = re.match(r"^(compiler|compile|define|include|link|library|startup) (\S+): \S", line)
        if not match:
            raise ValueError(f"{readme}: not an entry of the build's list: {line!r}")
        entries.add((match.group(1), match.group(2)))
    return entries


def reply(preset, kind):
    """The reply of the file API's object KIND (codemodel, toolchains)."""
    folder = os.path.join(preset, ".cmake", "api", "v1", "reply")
    indexes = sorted(glob.glob(os.path.join(folder, "index-*.json")))
    if not indexes:
        raise ValueError(f"{preset} has no reply of CMake's file API")
    with open(indexes[-1], encoding="utf-8") as index:
        objects = json.load(index)["objects"]
    for item in objects:
        if item["kind"] == kind:
            with open(os.path.join(folder, item["jsonFile"]), encoding="utf-8") as found:
                return json.load(found), folder
    raise ValueError(f"{preset}: the file API gave no {kind}")


def target(preset):
    model, folder = reply(preset, "codemodel")
    configurations = model["configurations"]
    if len(configurations) != 1:
        raise Refused(f"{preset}: {len(configurations)} configurations, not the one a preset makes")
    named = [t for t in configurations[0]["targets"] if t["name"] == "ratspan"]
    if len(named) != 1:
        raise Refused(f"{preset}: no one target named ratspan")
    with open(os.path.join(folder, named[0]["jsonFile"]), encoding="utf-8") as found:
        return json.load(found), model["paths"]["source"]


def words(fragment, root):
    return [w.replace(root, "{root}") for w in shlex.split(fragment)]


def configured(root, preset, entries):
    """The C and C++ commands of the preset's target, each word allowed."""
    name = os.path.basename(preset)
    tool, source_root = target(preset)
    if os.path.realpath(source_root) != os.path.realpath(root):
        raise Refused(f"{name}: configured from {source_root}, not {root}")

    def need(kind, value, what):
        if (kind, value) not in entries:
            raise Refused(f"{name}: {what} {value!r} is not on proof/README.md's list "
                          f"'What the build may pass' ({kind})")

    for group in tool.get("compileGroups", []):
        for header in group.get("precompileHeaders", []):
            raise Refused(f"{name}: the tool is compiled with the precompiled header "
                          f"{header['header']}, which src/ does not include")
    compiled = {}
    for source in tool["sources"]:
        path = source["path"]
        if source.get("isGenerated"):
            raise Refused(f"{name}: the tool's source {path} is generated by the build")
        if os.path.isabs(path) or not path.startswith("src/") or \
                not os.path.isfile(os.path.join(root, path)):
            raise Refused(f"{name}: the tool's source {path} is not a file of src/")
        if "compileGroupIndex" in source:
            compiled[path] = tool["compileGroups"][source["compileGroupIndex"]]
        elif not path.endswith((".h", ".hpp")):
            raise Refused(f"{name}: the tool's source {path} is neither compiled nor a header")
    if set(compiled) != set(SOURCES):
        raise Refused(f"{name}: the tool compiles {sorted(compiled)}, not {sorted(SOURCES)}")
    compilers = {t["language"]: t["compiler"].get("path", "")
                 for t in reply(preset, "toolchains")[0]["toolchains"]}
    commands = {}
    for path, group in compiled.items():
        language = group["language"]
        if language != SOURCES[path]:
            raise Refused(f"{name}: {path} is compiled as {language}, not {SOURCES[path]}")
        compiler = compilers.get(language, "")
        need("compiler", compiler, f"the {language} compiler")
        if group.get("sysroot"):
            raise Refused(f"{name}: {path} is compiled with the sysroot {group['sysroot']}")
        command = [compiler]
        for fragment in group.get("compileCommandFragments", []):
            for word in words(fragment["fragment"], root):
                need("compile", word, f"{path}'s compile option")
                command.append(word)
        for define in group.get("defines", []):
            need("define", define["define"], f"{path}'s definition")
            command.append("-D" + define["define"])
        for include in group.get("includes", []):
            folder = include["path"].replace(root, "{root}")
            need("include", folder, f"{path}'s include folder")
            command.append("-I" + folder)
        commands[language] = command
    link = tool.get("link")
    if not link or link.get("sysroot"):
        raise Refused(f"{name}: the tool's link is not the one known")
    for fragment in link.get("commandFragments", []):
        kind = "library" if fragment["role"] == "libraries" else "link"
        for word in words(fragment["fragment"], root):
            need(kind, word, f"the link's {fragment['role']}")
    return commands


def command_for(commands, language, root):
    return [w.replace("{root}", root) for w in commands[language]]


def tool_prefix(compiler):
    """The binutils' prefix of a compiler's target: '' for the machine's."""
    match = re.match(r"^(.*-)(gcc|g\+\+|cc|c\+\+)(-posix)?$", os.path.basename(compiler))
    return match.group(1) if match else ""


def run(command, what):
    result = subprocess.run(command, capture_output=True, text=True, errors="surrogateescape")
    if result.returncode != 0:
        sys.stdout.write(result.stderr[-4000:])
        raise Refused(f"{what} failed: {shlex.join(command)}")
    return result.stdout


def without_lto(command):
    return [w for w in command if not w.startswith("-flto") and
            w not in ("-ffat-lto-objects", "-fno-fat-lto-objects")]


def scan(found, where):
    """Refuses a forbidden word or a pragma among tokens: a directive's
    words count, so that a macro's body is read where it is defined."""
    for token in found:
        word = token.text
        if word.startswith("#"):
            if re.match(r"#\s*pragma\b", word) and not re.fullmatch(r"#\s*pragma\s+once", word):
                raise Refused(f"{where}: '{word}' at {token.file}:{token.line}: no pragma but "
                              "'once' in src/")
            bad = [w for w in re.findall(r"[A-Za-z_]\w*", word) if w in FORBIDDEN]
            word = bad[0] if bad else word
        if word in FORBIDDEN:
            raise Refused(f"{where}: '{word}' at {token.file}:{token.line}: nothing of src/ may "
                          "place code or data in a section, or run it before or after main")


def written(sources):
    """Every token of the files of SOURCE_DIR as written, comments aside."""
    found = []
    for path in sorted(glob.glob(os.path.join(sources, "*"))):
        if path.endswith((".c", ".h", ".cpp", ".hpp")):
            found += tokens(path)
    return found


def own(found, sources):
    prefix = os.path.normpath(sources) + "/"
    return [t for t in found if t.file.startswith(prefix)]


def header_view(found, sources, language):
    """The tokens of SOURCE_DIR's headers, by file, in one language's view;
    C++'s without its extern "C" wrapper."""
    view = {}
    for token in own(found, sources):
        if token.file.endswith(".h"):
            view.setdefault(os.path.basename(token.file), []).append(token)
    if language == "CXX" and "interval.h" in view:
        texts = [t.text for t in view["interval.h"]]
        for at in range(len(texts) - 2):
            if texts[at:at + 3] == ["extern", '"C"', "{"]:
                if texts[-1] != "}":
                    break
                view["interval.h"] = view["interval.h"][:at] + view["interval.h"][at + 3:-1]
                return view
        raise Refused('C++\'s view of interval.h has no extern "C" { ... } around its end')
    return view


def compare_views(c_view, cxx_view, where):
    for header in sorted(set(c_view) | set(cxx_view)):
        one, other = c_view.get(header, []), cxx_view.get(header, [])
        for at in range(max(len(one), len(other))):
            a = one[at] if at < len(one) else None
            b = other[at] if at < len(other) else None
            if a is None or b is None or a.text != b.text:
                said = [f"{t.text!r} at {t.file}:{t.line}" if t else "its end" for t in (a, b)]
                raise Refused(f"{where}: {header} reads otherwise as C ({said[0]}) and as C++ "
                              f"({said[1]}): the reader and main must share one declaration")


def declared(found, keyword, name):
    """The members of `typedef struct NAME {...}` or the enumerators of
    `typedef enum NAME {...}`, from tokens."""
    texts = [t.text for t in found]
    for at in range(len(texts) - 3):
        if texts[at:at + 4] == ["typedef", keyword, name, "{"]:
            end = texts.index("}", at)
            body = texts[at + 4:end]
            if keyword == "enum":
                return [part[0] for part in split(body, ",") if part]
            return [part[-1] for part in split(body, ";") if part]
    raise Refused(f"no 'typedef {keyword} {name} {{' in the reader's header")


def split(body, separator):
    parts, part = [], []
    for text in body:
        if text == separator:
            parts.append(part)
            part = []
        else:
            part.append(text)
    parts.append(part)
    return parts


def probe_values(command, source, language, members, faults, work, where):
    """What the compiler computes for the record and the enumeration, at
    the end of the source's own translation unit. The first value is a
    known one, which tells the target's byte order."""
    terms = [f"offsetof(Interval, {m})" for m in members] + \
        [f"sizeof(((Interval*)0)->{m})" for m in members] + \
        ["sizeof(Interval)", "_Alignof(Interval)" if language == "C" else "alignof(Interval)",
         "sizeof(Fault)"] + list(faults)
    extension = ".c" if language == "C" else ".cpp"
    probe = os.path.join(work, f"probe-{where}{extension}")
    linkage = "" if language == "C" else 'extern "C" '
    with open(probe, "w", encoding="utf-8") as out:
        out.write(f'#include "{source}"\n#include <stddef.h>\n'
                  f"{linkage}const long long ratspan_layout_probe[] = {{\n"
                  f"    {ORDER}LL,\n")
        out.write(",\n".join(f"    (long long)({term})" for term in terms) + "\n};\n")
    assembly = probe + ".s"
    words = [w for w in without_lto(command) if w != "-c"]
    run(words + ["-w", "-S", "-o", assembly, probe], f"{where}: the layout probe")
    with open(assembly, encoding="utf-8", errors="surrogateescape") as text:
        lines = text.read().splitlines()
    start = next((i for i, line in enumerate(lines)
                  if re.match(r"^_?ratspan_layout_probe:", line)), None)
    if start is None:
        raise Refused(f"{where}: the probe's assembly holds no values")
    data = data_bytes(lines[start + 1:], 8 * (len(terms) + 1))
    if len(data) != 8 * (len(terms) + 1):
        raise Refused(f"{where}: the probe's assembly holds {len(data)} bytes, "
                      f"not {8 * (len(terms) + 1)}")
    order = "<" if struct.unpack("<q", data[:8])[0] == ORDER else ">"
    values = [struct.unpack(order + "q", data[at:at + 8])[0] for at in range(8, len(data), 8)]
    if struct.unpack(order + "q", data[:8])[0] != ORDER:
        raise Refused(f"{where}: the probe's first value is not {ORDER:#x}")
    return dict(zip(terms, values))


# A value whose bytes tell little-endian from big-endian.
ORDER = 0x0102030405060708


def data_bytes(lines, wanted):
    """The bytes that the data directives after a label lay out, each
    number in little-endian order (the byte order is told afterwards, by
    the probe's known value, which is written the same way)."""
    sizes = {"quad": 8, "8byte": 8, "long": 4, "4byte": 4, "short": 2, "2byte": 2,
             "byte": 1}
    data = b""
    for line in lines:
        if len(data) >= wanted:
            break
        match = re.match(r"^\s*\.(quad|8byte|long|4byte|short|2byte|byte)\s+(-?[0-9]+)\s*(#.*)?$",
                         line)
        zero = re.match(r"^\s*\.zero\s+([0-9]+)\s*(#.*)?$", line)
        if match:
            size = sizes[match.group(1)]
            data += (int(match.group(2)) % (1 << (8 * size))).to_bytes(size, "little")
        elif zero:
            data += bytes(int(zero.group(1)))
        else:
            break
    return data


def layout(c_values, cxx_values, where):
    for (term, c_value), cxx_value in zip(c_values.items(), cxx_values.values()):
        if c_value != cxx_value:
            raise Refused(f"{where}: {term.replace('alignof', '_Alignof')} is {c_value} in "
                          f"the C reader and {cxx_value} in C++'s main: the reader and main "
                          "must share one record and one enumeration")


def objects(command, source, language, names, work, where):
    """The object compiled without link-time optimisation: no section that
    runs at start-up or exit, and only the functions it should define."""
    obj = os.path.join(work, f"object-{where}.o")
    file = os.path.basename(source)
    run(without_lto(command) + ["-c", "-o", obj, source], f"{where}: the object")
    prefix = tool_prefix(command[0])
    headers = run([f"{prefix}objdump", "-h", obj], f"{where}: objdump")
    for line in headers.splitlines():
        match = re.match(r"^\s*[0-9]+\s+(\S+)\s", line)
        if match and STARTUP.search(match.group(1)):
            raise Refused(f"{where}: {file}'s object has the section {match.group(1)}, "
                          "which runs before or after main")
    # The symbols each defined once for all objects (a COMDAT, which inline
    # functions of the libraries' headers take): a PE section's COMDAT, an
    # ELF group's signature.
    shared = set(re.findall(r"\(COMDAT (\S+) [0-9]+\)", headers))
    if "file format elf" in headers:
        groups = run([f"{prefix}readelf", "-g", "-W", obj], f"{where}: readelf")
        shared |= set(re.findall(r"^COMDAT group section \[\s*[0-9]+\] `[^']*' \[([^]]+)\]",
                                 groups, re.M))
    for line in run([f"{prefix}nm", "--defined-only", obj], f"{where}: nm").splitlines():
        parts = line.split()
        if len(parts) != 3 or parts[2].startswith("."):
            continue
        kind, symbol = parts[1], parts[2]
        base = CLONE.sub("", symbol)
        if language == "CXX":
            base = demangled(base, prefix)
        if kind in "iu":
            raise Refused(f"{where}: {file}'s object defines {symbol} (nm: {kind}), an "
                          "indirect or unique symbol, which the start-up or the loader resolves")
        if kind.isupper() and kind not in "N":
            # One of the libraries' inline functions, which src/ does not
            # define, may stand in the object: the same definition as every
            # other object's.
            if symbol not in EXPORTS[language] and (symbol not in shared or base in names):
                raise Refused(f"{where}: {file}'s object defines {symbol} (nm: {kind}), not "
                              f"one of {sorted(EXPORTS[language])}")
        elif kind in "tw" and base not in names:
            raise Refused(f"{where}: {file}'s object defines the function {symbol}, which is "
                          "none of src/'s")


def demangled(symbol, prefix):
    """The unqualified name of a C++ function's mangled symbol."""
    if not symbol.startswith("_Z"):
        return symbol
    text = run([f"{prefix}c++filt", symbol], "c++filt").strip()
    text = re.sub(r"\(.*$", "", text.replace("(anonymous namespace)::", ""))
    return re.split(r"::", text)[-1]


def own_names(found):
    """The names of the functions that tokens define: a word, its
    parameters, and a body, with qualifiers between them."""
    texts = [t.text for t in found]
    names = set()
    for at in range(len(texts) - 1):
        if texts[at + 1] != "(" or not re.fullmatch(r"[A-Za-z_~]\w*", texts[at]):
            continue
        depth, end = 0, at + 1
        while end < len(texts):
            depth += {"(": 1, ")": -1}.get(texts[end], 0)
            if depth == 0:
                break
            end += 1
        end += 1
        while end < len(texts) and texts[end] in ("const", "noexcept", "override", "final",
                                                  "volatile", "&", "&&"):
            end += 1
        if end < len(texts) and texts[end] in ("{", "->", ":", "try"):
            names.add(texts[at])
    return names


def sources_check(presets, sources, work, names):
    scan(written(sources), "src/ as written")
    found_names = own_names(written(sources))
    jobs = []
    for name in names:
        with open(os.path.join(presets, name, "commands.json"), encoding="utf-8") as listing:
            record = json.load(listing)
        root = record["root"]
        for path, language in SOURCES.items():
            command = [w.replace("{root}", root) for w in record["commands"][language]]
            jobs.append((name, language, command,
                         os.path.join(sources, os.path.basename(path))))
    os.makedirs(work, exist_ok=True)

    def one(job):
        name, language, command, source = job
        where = f"{name}-{language.lower()}"
        words = [w for w in command if w != "-c"]
        text = os.path.join(work, f"view-{where}.i")
        run(words + ["-E", "-o", text, source], f"{where}: the preprocessor")
        found = tokens(text)
        scan(own(found, sources), f"{name}, as {language}")
        return found

    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        views = dict(zip([(j[0], j[1]) for j in jobs], pool.map(one, jobs)))
        for found in views.values():
            found_names |= own_names(own(found, sources))
        c_native = views[(names[0], "C")]
        members = declared(own(c_native, sources), "struct", "Interval")
        faults = declared(own(c_native, sources), "enum", "Fault")
        for name in names:
            compare_views(header_view(views[(name, "C")], sources, "C"),
                          header_view(views[(name, "CXX")], sources, "CXX"), name)

        def probe(job):
            name, language, command, source = job
            where = f"{name}-{language.lower()}"
            objects(command, source, language, found_names, work, where)
            return probe_values(command, source, language, members, faults, work, where)

        values = dict(zip([(j[0], j[1]) for j in jobs], pool.map(probe, jobs)))
    for name in names:
        layout(values[(name, "C")], values[(name, "CXX")], name)
    return len(members), len(faults)


def startup_entries(exe, prefix):
    """The names of the functions in the executable's start-up and exit
    arrays."""
    result = subprocess.run([f"{prefix}readelf", "-h", "-S", "-W", exe], capture_output=True,
                            text=True, check=True)
    big = "big endian" in result.stdout
    wide = "ELF64" in result.stdout
    sections = re.findall(r"\]\s+(\.(?:init_array|fini_array|preinit_array|ctors|dtors))\s",
                          result.stdout)
    symbols = {}
    for line in subprocess.run([f"{prefix}nm", exe], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwW":
            symbols.setdefault(int(parts[0], 16), parts[2])
    found = []
    for section in sections:
        dump = subprocess.run([f"{prefix}objcopy", "-O", "binary", f"--only-section={section}",
                               exe, "/dev/stdout"], capture_output=True, check=True).stdout
        size = 8 if wide else 4
        form = (">" if big else "<") + ("Q" if wide else "I")
        for at in range(0, len(dump) - size + 1, size):
            address = struct.unpack(form, dump[at:at + size])[0]
            if address in (0, (1 << (8 * size)) - 1):
                continue
            found.append((section, symbols.get(address, hex(address))))
    return found


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "configured":
        root, presets, readme, names = sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
        entries = allowed(readme)
        for name in names:
            commands = configured(os.path.realpath(root), os.path.join(presets, name), entries)
            with open(os.path.join(presets, name, "commands.json"), "w",
                      encoding="utf-8") as out:
                json.dump({"root": os.path.realpath(root), "commands": commands}, out)
        print(f"  build: the tool's target, as {', '.join(names)} configure it, compiles the "
              "files of src/ with options on the list")
    elif len(sys.argv) >= 5 and sys.argv[1] == "sources":
        presets, sources, work, names = sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
        members, faults = sources_check(presets, os.path.realpath(sources), work, names)
        print(f"  build: nothing of src/ runs outside main, and C and C++ agree on Interval's "
              f"{members} members and Fault's {faults} values, for {', '.join(names)}")
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "executable":
        exe, readme = sys.argv[2], sys.argv[3]
        prefix = sys.argv[4] if len(sys.argv) == 5 else ""
        entries = {value for kind, value in allowed(readme) if kind == "startup"}
        for section, function in startup_entries(exe, prefix):
            if function not in entries:
                raise Refused(f"{exe}: {section} calls {function}, which is not the C "
                              "runtime's")
        print(f"  build: {os.path.relpath(exe)}'s start-up and exit arrays hold the C "
              "runtime's entries only")
    else:
        sys.exit("usage: build.py configured ROOT PRESETS README NAME... | "
                 "sources PRESETS SOURCE_DIR WORK_DIR NAME... | executable EXE README [PREFIX]")


if __name__ == "__main__":
    try:
        main()
    except Refused as refusal:
        print(f"build: refused: {refusal}", file=sys.stderr)
        sys.exit(3)
    except (OSError, ValueError, KeyError, subprocess.CalledProcessError) as error:
        print(f"build: error: {error}", file=sys.stderr)
        sys.exit(2)
