#!/usr/bin/python3
"""The self-test of proof/build.py: each case below edits a fresh copy of
src/, of the release preset's reply of CMake's file API, of a preset's
commands, or builds a small executable, runs build.py on it, and requires
the case's exit status and words. The faults show each way that code could
run outside main, that C and C++ could read the record or the enumeration
otherwise, and that the build could compile or link what the proof does not
cover; the controls, that what is harmless passes. An edit whose text is
not found exactly once stops the test, so that a changed source never
turns a case into a no-op.

It reads the presets that `bash proof/run` configures in
build/proof/presets, and runs in `bash proof/run --faults` after them.

Cost: about 30 runs of build.py, most on the release preset alone, in
parallel: a few seconds.

usage: build_test.py   (exit 0 when every case gives its status)
"""
import concurrent.futures
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

PROOF = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(PROOF)
PRESETS = os.path.join(ROOT, "build", "proof", "presets")
ALL = ["release", "clang", "mingw64", "i686", "s390x"]
MAIN = "}  // namespace\n\nint main() {"


def source(file, old, new):
    """An edit of a copy of src/: OLD, found once in FILE, becomes NEW."""
    def edit(folder):
        path = os.path.join(folder, "src", file)
        with open(path, encoding="utf-8") as text:
            content = text.read()
        if content.count(old) != 1:
            raise SystemExit(f"{file}: expected {old!r} once, found {content.count(old)}")
        with open(path, "w", encoding="utf-8") as text:
            text.write(content.replace(old, new))
    return edit


def before_main(text):
    return source("ratspan_qx.cpp", MAIN, "}  // namespace\n\n" + text + "\nint main() {")


def command(language, *words):
    """An edit of the copied presets' commands: WORDS added to LANGUAGE's."""
    def edit(folder):
        for path in glob.glob(os.path.join(folder, "presets", "*", "commands.json")):
            with open(path, encoding="utf-8") as text:
                record = json.load(text)
            record["commands"][language] += list(words)
            with open(path, "w", encoding="utf-8") as text:
                json.dump(record, text)
    return edit


def target(change):
    """An edit of the copied release reply's target ratspan (or, with a
    key of its own, of its toolchains)."""
    def edit(folder):
        reply = os.path.join(folder, "presets", "release", ".cmake", "api", "v1", "reply")
        name = "toolchains-v1-*.json" if change.__name__.startswith("toolchain") else \
            "target-ratspan-*.json"
        path = glob.glob(os.path.join(reply, name))[0]
        with open(path, encoding="utf-8") as text:
            data = json.load(text)
        change(data)
        with open(path, "w", encoding="utf-8") as text:
            json.dump(data, text)
    return edit


def group(data, language):
    return next(g for g in data["compileGroups"] if g["language"] == language)


def add_define(data):
    group(data, "C").setdefault("defines", []).append({"define": "RATSPAN_WIDE=1"})


def add_include(data):
    group(data, "CXX").setdefault("includes", []).append({"path": "/usr/local/include"})


def add_forced_header(data):
    group(data, "CXX")["compileCommandFragments"].append({"fragment": "-include /tmp/fgets.h"})


def add_precompiled(data):
    group(data, "C")["precompileHeaders"] = [{"header": "/tmp/fgets.h"}]


def generated(data):
    data["sources"][1]["isGenerated"] = True


def extra_source(data):
    data["sources"].append({"path": "src/same_file.hpp", "compileGroupIndex": 0})


def swapped(data):
    group(data, "C")["language"] = "CXX"


def add_library(data):
    data["link"]["commandFragments"].append({"fragment": "-lcrypt", "role": "libraries"})


def add_sysroot(data):
    data["link"]["sysroot"] = {"path": "/opt/root"}


def toolchain_wrapped(data):
    for chain in data["toolchains"]:
        if chain["language"] == "C":
            chain["compiler"]["path"] = "/usr/local/bin/cc"


def no_list(folder):
    with open(os.path.join(folder, "README.md"), encoding="utf-8") as text:
        content = text.read()
    with open(os.path.join(folder, "README.md"), "w", encoding="utf-8") as text:
        text.write(content.replace("### What the build may pass", "### Options"))


# (name, what build.py checks: sources PRESETS, configured, or executable
# with the C program's text, or the text and the prefix of the target's gcc
# and binutils, then the edits, the status and the words).
CASES = [
    # Nothing outside main.
    ("unchanged, every preset", ("sources", ALL), [], 0,
     "nothing of src/ runs outside main"),
    ("a constructor attribute in C++'s spelling", ("sources", ["release"]),
     [before_main("[[gnu::constructor]] static void early() {}\n")], 3, "'constructor'"),
    ("a function pointer put into .init_array by a section attribute", ("sources", ["release"]),
     [before_main("static void early() {}\n__attribute__((used, section(\".init_array\"))) "
                  "static void (*const early_entry)() = early;\n")], 3, "'section'"),
    ("a file-scope __asm__ in the reader", ("sources", ["release"]),
     [source("interval.c", "void prepare_line(char* line) {",
             "__asm__(\".text\");\nvoid prepare_line(char* line) {")], 3, "'__asm__'"),
    ("a destructor attribute", ("sources", ["release"]),
     [before_main("__attribute__((destructor)) static void late() {}\n")], 3, "'destructor'"),
    ("init_priority", ("sources", ["release"]),
     [before_main("struct Early { Early() {} };\n"
                  "Early early __attribute__((init_priority(101)));\n")], 3, "'init_priority'"),
    ("constructor pasted by a macro, seen once preprocessed", ("sources", ["release"]),
     [before_main("#define RATSPAN_AT(x) __attribute__((con##x))\n"
                  "RATSPAN_AT(structor) static void early() {}\n")], 3,
     "release, as CXX: 'constructor'"),
    ("an ifunc, whose resolver runs before main", ("sources", ["release"]),
     [before_main("extern \"C\" int pick_one() { return 1; }\n"
                  "extern \"C\" int (*resolve_one())() { return pick_one; }\n"
                  "extern \"C\" int one() __attribute__((ifunc(\"resolve_one\")));\n")],
     3, "'ifunc'"),
    ("a pragma", ("sources", ["release"]),
     [before_main("#pragma GCC optimize(\"O0\")\n")], 3, "no pragma but 'once'"),
    ("a pragma operator", ("sources", ["release"]),
     [source("interval.h", "typedef struct Interval {",
             "_Pragma(\"pack(1)\")\ntypedef struct Interval {")], 3, "'_Pragma'"),
    ("a dynamic initialiser, in no forbidden word: the object's section", ("sources", ["release"]),
     [before_main("namespace {\nconst bool early = std::getenv(\"PWD\") != nullptr;\n}\n")],
     3, "object has the section .init_array"),
    ("the same for Windows: MinGW's .ctors", ("sources", ["mingw64"]),
     [before_main("namespace {\nconst bool early = std::getenv(\"PWD\") != nullptr;\n}\n")],
     3, "object has the section .ctors"),
    ("a global function in main's file", ("sources", ["release"]),
     [before_main("int ratspan_helper() { return 1; }\n")], 3,
     "defines _Z14ratspan_helperv (nm: T)"),
    ("a global function in the reader", ("sources", ["release"]),
     [source("interval.c", "void prepare_line(char* line) {",
             "int ratspan_spare(void) { return 0; }\nvoid prepare_line(char* line) {")], 3,
     "defines ratspan_spare (nm: T)"),
    ("a helper of main's own that stays a function: harmless", ("sources", ALL),
     [before_main("namespace {\n[[gnu::noinline]] int twice(int value) { return 2 * value; }\n}\n"),
      source("ratspan_qx.cpp", "    prepare_line(line);\n",
             "    prepare_line(line);\n    if (twice(1) != 2) {\n        return 1;\n    }\n")],
     0, "nothing of src/ runs outside main"),
    # One record and one enumeration.
    ("a member's type otherwise for C++", ("sources", ["release"]),
     [source("interval.h", "    char open;   // the line's first character, whatever it is\n",
             "#ifdef __cplusplus\n    signed char open;\n#else\n    char open;\n#endif\n")],
     3, "interval.h reads otherwise as C ('char' at"),
    ("c and d swapped for C++ on s390x alone", ("sources", ALL),
     [source("interval.h", "    int32_t c;   // right end c/d, as written: never reduced\n"
             "    int32_t d;   // 1 where the right end is a plain integer\n",
             "#if defined(__cplusplus) && defined(__s390x__)\n    int32_t d;\n    int32_t c;\n"
             "#else\n    int32_t c;\n    int32_t d;\n#endif\n")],
     3, "s390x: interval.h reads otherwise as C"),
    ("an enumerator's value otherwise for C++", ("sources", ["release"]),
     [source("interval.h", "    empty_line,             // nothing but a line end\n",
             "#ifdef __cplusplus\n    empty_line = 1 + 0,\n#else\n    empty_line,\n#endif\n")],
     3, "interval.h reads otherwise as C"),
    ("the record packed for C++ alone, by a flag", ("sources", ["release"]),
     [command("CXX", "-fpack-struct")], 3,
     "sizeof(Interval) is 20 in the C reader and 18 in C++'s main"),
    ("the enumeration made short for C++ alone, by a flag", ("sources", ["i686"]),
     [command("CXX", "-fshort-enums")], 3,
     "sizeof(Fault) is 4 in the C reader and 1 in C++'s main"),
    # The build that the file API reads.
    ("the release preset as configured", ("configured", None), [], 0,
     "compiles the files of src/ with options on the list"),
    ("a definition", ("configured", None), [target(add_define)], 3,
     "definition 'RATSPAN_WIDE=1' is not on"),
    ("an include folder", ("configured", None), [target(add_include)], 3,
     "include folder '/usr/local/include' is not on"),
    ("a forced header", ("configured", None), [target(add_forced_header)], 3,
     "compile option '-include' is not on"),
    ("a precompiled header", ("configured", None), [target(add_precompiled)], 3,
     "precompiled header /tmp/fgets.h"),
    ("a generated source", ("configured", None), [target(generated)], 3,
     "src/interval.c is generated by the build"),
    ("a header compiled as a source", ("configured", None), [target(extra_source)], 3,
     "the tool compiles"),
    ("the reader compiled as C++", ("configured", None), [target(swapped)], 3,
     "is compiled as CXX, not C"),
    ("a library", ("configured", None), [target(add_library)], 3,
     "'-lcrypt' is not on"),
    ("a link sysroot", ("configured", None), [target(add_sysroot)], 3,
     "the tool's link is not the one known"),
    ("another C compiler", ("configured", None), [target(toolchain_wrapped)], 3,
     "the C compiler '/usr/local/bin/cc' is not on"),
    ("the list missing from README", ("configured", None), [no_list], 2,
     "has no list under 'What the build may pass'"),
    # The linked executable.
    ("a plain static executable", ("executable", "int main(void) { return 0; }\n"), [], 0,
     "hold the C runtime's entries only"),
    ("an executable with a constructor",
     ("executable", "#include <unistd.h>\n__attribute__((constructor)) static void early(void) "
      "{ (void)chdir(\"/\"); }\nint main(void) { return 0; }\n"), [], 3,
     ".init_array calls early"),
    ("a big-endian s390x executable with a constructor",
     ("executable", ("#include <unistd.h>\n__attribute__((constructor)) static void early(void) "
                     "{ (void)chdir(\"/\"); }\nint main(void) { return 0; }\n",
                     "s390x-linux-gnu-")), [], 3, ".init_array calls early"),
    ("a plain 32-bit i686 executable",
     ("executable", ("int main(void) { return 0; }\n", "i686-linux-gnu-")), [], 0,
     "hold the C runtime's entries only"),
    ("an executable with a destructor",
     ("executable", "#include <unistd.h>\n__attribute__((destructor)) static void late(void) "
      "{ (void)chdir(\"/\"); }\nint main(void) { return 0; }\n"), [], 3,
     ".fini_array calls late"),
]


def run(case):
    name, (check, argument), edits, status, words = case
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(PROOF, "README.md"), os.path.join(folder, "README.md"))
        readme = os.path.join(folder, "README.md")
        build = [sys.executable, os.path.join(PROOF, "build.py")]
        if check == "sources":
            shutil.copytree(os.path.join(ROOT, "src"), os.path.join(folder, "src"))
            for preset in argument:
                os.makedirs(os.path.join(folder, "presets", preset))
                shutil.copy(os.path.join(PRESETS, preset, "commands.json"),
                            os.path.join(folder, "presets", preset))
            command = build + ["sources", os.path.join(folder, "presets"),
                               os.path.join(folder, "src"), os.path.join(folder, "work")] + argument
        elif check == "configured":
            shutil.copytree(os.path.join(PRESETS, "release", ".cmake"),
                            os.path.join(folder, "presets", "release", ".cmake"))
            command = build + ["configured", ROOT, os.path.join(folder, "presets"), readme,
                               "release"]
        else:
            text, prefix = argument if isinstance(argument, tuple) else (argument, "")
            program = os.path.join(folder, "program.c")
            with open(program, "w", encoding="utf-8") as out:
                out.write(text)
            subprocess.run([f"{prefix}gcc", "-O2", "-static", "-o",
                            os.path.join(folder, "program"), program], check=True)
            command = build + ["executable", os.path.join(folder, "program"), readme] + \
                ([prefix] if prefix else [])
        for edit in edits:
            edit(folder)
        result = subprocess.run(command, capture_output=True, text=True, timeout=300)
    output = result.stdout + result.stderr
    if result.returncode == status and words in " ".join(output.split()):
        return f"ok   {name}: status {status}"
    return (f"FAIL {name}: status {result.returncode}, expected {status} and the words "
            f"{words!r}\n{output}")


def main():
    if not os.path.isfile(os.path.join(PRESETS, "release", "commands.json")):
        sys.exit(f"build_test: {PRESETS} holds no configured presets: run bash proof/run first")
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        reports = list(pool.map(run, CASES))
    print("\n".join(reports))
    if any(not report.startswith("ok") for report in reports):
        sys.exit(1)


if __name__ == "__main__":
    main()
