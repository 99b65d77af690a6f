#!/usr/bin/env python3
"""Proves that every source file of a batched (unity) build tree compiles on its own.

A batch compiles its sources as one file, so a source that forgets an include of its own still
compiles there when an earlier source of its batch made the include, and a build that does not
batch fails on it. This compiles each source that is not the first of its batch alone, with its
batch's flags, syntax only (nothing generated, no optimisation, no debug information).

    python3 scripts/check-sources.py BUILD_TREE     (after the tree was configured)
"""
import json
import os
import re
import shlex
import subprocess
import sys

UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)
COMPILER = re.compile(r"^(c\+\+|g\+\+|clang\+\+|cc|gcc|clang)(-[0-9.]+)?$")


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


def write_if_changed(path, text):
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as out:
        out.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tree = os.path.realpath(sys.argv[1])
    source_root = os.path.dirname(os.path.realpath(os.path.dirname(__file__)))
    commands = json.load(open(os.path.join(tree, "compile_commands.json")))
    work = os.path.join(tree, "source-check")
    os.makedirs(work, exist_ok=True)

    # A source whose preprocessed text compiled on its own before, in any checkout, is not
    # compiled again: the text is all the compiler sees that can make it fail.
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
                         "mnemora-source-check")
    os.makedirs(cache, exist_ok=True)
    # Its own log and dependency records, apart from the tree's: a source is looked at again
    # only when it or a header it includes changed.
    rules = [f"builddir = {work}\n",
             "rule alone\n  command = key=$$($cxx $flags -E -P -MD -MF $out.d -MT $out $in"
             f" | sha256sum | cut -c1-64) && {{ test -e {cache}/$$key ||"
             " { $cxx $flags -fsyntax-only $in && touch " f"{cache}/$$key; }}; }} && touch $out\n"
             "  depfile = $out.d\n  deps = gcc\n  description = on its own: $in\n"]
    checked = 0
    for entry in commands:
        batch_file = entry["file"]
        if "/Unity/" not in batch_file:
            continue  # compiled on its own already
        compiler, flags = batch_flags(entry["command"], batch_file)
        # A source may be compiled into two targets, with other flags.
        target = re.search(r"/CMakeFiles/([^/]+)\.dir/Unity/", batch_file).group(1)
        quoted = " ".join(shlex.quote(f) for f in flags).replace("$", "$$")
        for source in UNITY_INCLUDE.findall(open(batch_file).read())[1:]:  # the first is alone
            own_name = os.path.relpath(source, source_root).replace(os.sep, "_")
            rules.append(f"build {work}/{target}/{own_name}.ok: alone {source}\n  cxx = {compiler}\n"
                         f"  flags = {quoted}\n")
            checked += 1
    ninja_file = os.path.join(work, "build.ninja")
    write_if_changed(ninja_file, "\n".join(rules))
    result = subprocess.run(["ninja", "-f", ninja_file, "-k", "0", "--quiet"], cwd=work)
    if result.returncode != 0:
        sys.exit("check-sources: a source above compiles only inside its batch; give it the "
                 "includes it uses")
    print(f"check-sources: {checked} sources compile on their own")


if __name__ == "__main__":
    main()
