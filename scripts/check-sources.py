#!/usr/bin/env python3
"""Proves that every source file of a batched (unity) build tree compiles on its own.

A batch compiles its sources as one file, so a source that forgets an include of its own still
compiles there when an earlier source of its batch made the include, and a build that does not
batch fails on it. This compiles each source that is not the first of its batch alone, with its
batch's flags, syntax only (nothing generated, no optimisation, no debug information).

    python3 scripts/check-sources.py BUILD_TREE [--not-built FOLDER]
                                     (after the tree was configured)

FOLDER (bench) is a folder of sources the caller does not build: each of its sources is compiled on
its own here, the first of a batch too.

Most of a source's parse is the library headers (Qt, the C++ library, GoogleTest). They are parsed
once per set of flags into a precompiled header that holds only headers every source using it
includes anyway, so it never supplies a declaration a source did not include itself. The sources
are parsed with clang, whose precompiled headers load lazily; a source clang refuses is compiled
again by the build's own compiler without a precompiled header, and only that verdict counts.
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)
COMPILER = re.compile(r"^(c\+\+|g\+\+|clang\+\+|cc|gcc|clang)(-[0-9.]+)?$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITION_OPEN = re.compile(r"^\s*#\s*if")
CONDITION_CLOSE = re.compile(r"^\s*#\s*endif")
CHECKER = "clang++"

# The headers that make most of a parse; sources are grouped by which of them they include, so a
# source that includes few library headers does not shrink the precompiled header of the others.
ANCHORS = ("/gtest/gtest.h", "/QtWidgets/qwidget.h", "/QtGui/qimage.h", "/QtCore/qobject.h",
           "/QtCore/qstring.h", "/string", "/functional")
# A precompiled header costs about two parses of its headers: a smaller group is parsed without.
SMALLEST_GROUP = 3


def batch_flags(command, batch_file):
    """The batch's compile command without launcher, output, input, code generation options."""
    words = shlex.split(command)
    compiler = next(i for i, w in enumerate(words) if COMPILER.match(os.path.basename(w)))
    flags, skip = [], False
    for word in words[compiler + 1:]:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word in ("-c", "-MD", "-MMD", batch_file) or re.match(r"-(g|O)", word):
            continue
        else:
            flags.append(word)
    return words[compiler], flags


def library_flags(flags):
    """The flags that can change what a library header means: the project's own include folders
    and the project's own macros (paths of helper programs and the like) are left out."""
    kept = []
    for flag in flags:
        if flag.startswith("-I"):
            continue
        if flag.startswith("-D") and (not re.match(r"-D(QT_|GTEST_|NDEBUG)", flag)
                                      or flag.startswith("-DQT_TESTCASE_")):
            continue
        kept.append(flag)
    return tuple(kept)


class IncludeScanner:
    """The library headers a source includes, itself or through the project's headers, as
    written. An include inside a preprocessor condition is left out: a header that may not be
    included must not go into a precompiled header."""

    def __init__(self, source_root):
        self.source_root = source_root
        self.lines = {}

    def _includes(self, path):
        if path not in self.lines:
            found, depth = [], 0
            with open(path, errors="replace") as text:
                for line in text:
                    if CONDITION_OPEN.match(line):
                        depth += 1
                    elif CONDITION_CLOSE.match(line):
                        depth -= 1
                    else:
                        match = INCLUDE.match(line)
                        if match and depth == 0:
                            found.append((match.group(1), match.group(2)))
            self.lines[path] = found
        return self.lines[path]

    def library_headers(self, source, include_dirs):
        """The set of library headers, or None when a project include cannot be found."""
        library, seen, todo = set(), set(), [source]
        while todo:
            path = todo.pop()
            if path in seen:
                continue
            seen.add(path)
            for kind, name in self._includes(path):
                if kind == "<":
                    library.add(name)
                    continue
                places = [os.path.dirname(path)] + include_dirs
                found = next((os.path.join(p, name) for p in places
                              if os.path.isfile(os.path.join(p, name))), None)
                if found is None:
                    return None
                todo.append(os.path.normpath(found))
        return library


def header_files(flags, header):
    """Every file one library header includes, itself among them (from the checker's own
    dependency list), and the file it resolves to."""
    result = subprocess.run([CHECKER, *checker_flags(flags), "-x", "c++", "-M", "-"], input=f"#include <{header}>\n",
                            capture_output=True, text=True)
    if result.returncode != 0:
        return None, None
    files = result.stdout.replace("\\\n", " ").split(":", 1)[1].split()
    files = [os.path.normpath(f) for f in files if f != "-"]
    return set(files), files[0] if files else None


def forwarded(path):
    """The header a Qt class header (QWidget) forwards to (qwidget.h), or None."""
    try:
        with open(path) as text:
            match = re.fullmatch(r'\s*#include "([^"]+)"\s*', text.read())
    except (OSError, UnicodeDecodeError):
        return None
    return os.path.normpath(os.path.join(os.path.dirname(path), match.group(1))) if match else None


def precompiled_contents(members, closures, includable):
    """The headers every member includes: each written by the project somewhere, the C++
    library's first, so the result never declares what a member did not include."""
    common = set.intersection(*(closures[m] for m in members))
    chosen = sorted(h for h in includable if h in common)
    # The C++ library first and Qt next: the C headers last, as X11's, whose macros (None, Bool)
    # break Qt's headers when they come before them.
    return sorted(chosen, key=lambda h: (0 if "/c++/" in h else 1 if "/qt6/" in h else 2, h))


def checker_flags(flags):
    """The flags for clang: the build compiler's own warning switches left out."""
    return [f for f in flags if f != "-Wno-subobject-linkage"]


def write_if_changed(path, text):
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as out:
        out.write(text)


def quote(flags):
    return " ".join(shlex.quote(f) for f in flags).replace("$", "$$")


def main():
    arguments = sys.argv[1:]
    if len(arguments) not in (1, 3) or (len(arguments) == 3 and arguments[1] != "--not-built"):
        sys.exit(__doc__)
    tree = os.path.realpath(arguments[0])
    source_root = os.path.dirname(os.path.realpath(os.path.dirname(__file__)))
    not_built = os.path.join(source_root, arguments[2]) + os.sep if len(arguments) == 3 else None
    commands = json.load(open(os.path.join(tree, "compile_commands.json")))
    work = os.path.join(tree, "source-check")
    os.makedirs(os.path.join(work, "pch"), exist_ok=True)

    # Each source that is not the first of its batch (the first is compiled on its own already),
    # and every source of the folder the caller does not build. A source may be compiled into two
    # targets, with other flags.
    sources = []
    for entry in commands:
        batch_file = entry["file"]
        compiler, flags = batch_flags(entry["command"], batch_file)
        unity = re.search(r"/CMakeFiles/([^/]+)\.dir/Unity/", batch_file)
        batch = UNITY_INCLUDE.findall(open(batch_file).read()) if unity else [batch_file]
        for position, source in enumerate(batch):
            unbuilt = not_built is not None and source.startswith(not_built)
            if (unity and position > 0) or unbuilt:
                sources.append((unity.group(1) if unity else "alone", compiler, flags, source))

    scanner = IncludeScanner(source_root)
    written = {}
    for index, (target, compiler, flags, source) in enumerate(sources):
        include_dirs = [f[2:] for f in flags if f.startswith("-I")]
        written[index] = scanner.library_headers(source, include_dirs)

    # What each library header includes, under the flags of a source that includes it.
    wanted = {}
    for index, (target, compiler, flags, source) in enumerate(sources):
        for header in written[index] or ():
            wanted.setdefault((library_flags(flags), header), flags)
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        found = dict(zip(wanted, pool.map(lambda k: header_files(wanted[k], k[1]), wanted)))

    closures, groups = {}, {}
    for index, (target, compiler, flags, source) in enumerate(sources):
        key = library_flags(flags)
        parts = [found.get((key, h), (None, None))[0] for h in written[index] or [None]]
        if written[index] is None or any(p is None for p in parts):
            continue  # parsed without a precompiled header
        closures[index] = set().union(*parts)
        anchors = tuple(any(f.endswith(a) for f in closures[index]) for a in ANCHORS)
        groups.setdefault((key, anchors), []).append(index)

    includable = set()
    for (key, header), (files, resolved) in found.items():
        if resolved:
            includable.add(resolved)
            target_header = forwarded(resolved)
            if target_header:
                includable.add(target_header)

    rules = [f"builddir = {work}\n",
             # A group whose headers do not precompile is parsed without: slower, never wrong.
             "rule pch\n  command = $checker $checker_flags -w -x c++-header $in -o $out -MD -MF $out.d"
             " 2>/dev/null || { echo \"check-sources: $in did not precompile\"; : > $out; echo \"$out: $in\" > $out.d; }\n"
             "  depfile = $out.d\n  deps = gcc\n  description = library headers: $out\n",
             "rule alone\n  command = $cxx $flags -fsyntax-only $in -MD -MF $out.d && touch $out\n"
             "  depfile = $out.d\n  deps = gcc\n  description = on its own: $in\n",
             "rule alone_precompiled\n  command = { $checker $checker_flags -w -include-pch $pch"
             " -fsyntax-only $in -MD -MF $out.d 2>/dev/null ||"
             " { echo $in >> parsed-again; $cxx $flags -fsyntax-only $in -MD -MF $out.d; }; } && touch $out\n"
             "  depfile = $out.d\n  deps = gcc\n  description = on its own: $in\n"]
    precompiled = {}
    for number, ((key, anchors), members) in enumerate(sorted(groups.items())):
        contents = precompiled_contents(members, closures, includable)
        if len(members) < SMALLEST_GROUP or not contents:
            continue
        header = os.path.join(work, "pch", f"group{number}.h")
        write_if_changed(header, "".join(f'#include "{h}"\n' for h in contents))
        flags = sources[members[0]][2]
        rules.append(f"build {header}.pch: pch {header}\n  checker = {CHECKER}\n"
                     f"  checker_flags = {quote(checker_flags(library_flags(flags)))}\n")
        for index in members:
            precompiled[index] = header + ".pch"

    for index, (target, compiler, flags, source) in enumerate(sources):
        own_name = os.path.relpath(source, source_root).replace(os.sep, "_")
        pch = precompiled.get(index)
        rule = f"alone_precompiled {source} | {pch}" if pch else f"alone {source}"
        entry = (f"build {work}/{target}/{own_name}.ok: {rule}\n  cxx = {compiler}\n"
                 f"  flags = {quote(flags)}\n")
        if pch:
            entry += (f"  checker = {CHECKER}\n  checker_flags = {quote(checker_flags(flags))}\n"
                      f"  pch = {pch}\n")
        rules.append(entry)
    ninja_file = os.path.join(work, "build.ninja")
    write_if_changed(ninja_file, "\n".join(rules))
    again = os.path.join(work, "parsed-again")
    if os.path.exists(again):
        os.remove(again)
    result = subprocess.run(["ninja", "-f", ninja_file, "-k", "0", "--quiet"], cwd=work)
    if result.returncode != 0:
        sys.exit("check-sources: a source above compiles only inside its batch; give it the "
                 "includes it uses")
    parsed_again = open(again).read().split() if os.path.exists(again) else []
    print(f"check-sources: {len(sources)} sources compile on their own ({len(precompiled)} with "
          f"{len(set(precompiled.values()))} precompiled headers, {len(parsed_again)} of them "
          f"parsed again without one by {os.path.basename(sources[0][1]) if sources else '-'})")


if __name__ == "__main__":
    main()
