#!/usr/bin/env python3
"""The window and the program's entry see no toolkit, and nothing above the platform includes
a back end.

Each of the files named is compiled again with its own flags from compile_commands.json, under
-H -fsyntax-only, and every header the compiler opens is checked; its include path must hold no
toolkit directory either. Then every source outside the back end folders is read for an include
of a back end header.

usage: toolkit_free.py BUILD_DIR SOURCE_DIR FILE..."""

import json
import os
import re
import shlex
import subprocess
import sys

TOOLKIT = re.compile(r"(^|/)(qt6?|Qt\w*)(/|$)|windows\.h$|commctrl\.h$", re.IGNORECASE)
BACK_END_INCLUDE = re.compile(r'#\s*include\s*[<"]platform/(qt|win32)/')


def main(argv):
    if len(argv) < 4:
        print(__doc__.split("\n\n")[-1])
        return 2
    build, source, files = argv[1], os.path.realpath(argv[2]), argv[3:]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = {os.path.realpath(e["file"]): e for e in json.load(f)}
    failures = []
    for name in files:
        path = os.path.realpath(os.path.join(source, name))
        entry = commands.get(path)
        if entry is None:
            failures.append("%s is not in compile_commands.json" % name)
            continue
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        kept, skip = [], False
        for arg in args:
            if skip:
                skip = False
                continue
            if arg in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if arg in ("-c", "-MD", "-MMD") or arg == entry["file"]:
                continue
            kept.append(arg)
        for arg in kept:
            if arg.startswith(("-I", "-isystem")) and TOOLKIT.search(arg.split("I", 1)[-1]):
                failures.append("%s: a toolkit directory on the include path: %s" % (name, arg))
        run = subprocess.run(kept + ["-H", "-fsyntax-only", path], cwd=entry["directory"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            failures.append("%s does not compile:\n%s" % (name, run.stderr[-2000:]))
            continue
        headers = [line.lstrip(".").strip() for line in run.stderr.splitlines()
                   if line.startswith(".")]
        toolkit = [h for h in headers if TOOLKIT.search(h)]
        print("%s: %d headers, %d of a toolkit" % (name, len(headers), len(toolkit)))
        for h in toolkit[:10]:
            failures.append("%s includes %s" % (name, h))
    # Nothing above the platform, nor the platform's shared code, includes a back end.
    for folder, _, names in os.walk(os.path.join(source, "src")):
        rel = os.path.relpath(folder, source)
        if rel.startswith(os.path.join("src", "platform", "qt")) or \
           rel.startswith(os.path.join("src", "platform", "win32")):
            continue
        for n in names:
            if not n.endswith((".h", ".cpp", ".in")):
                continue
            with open(os.path.join(folder, n), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if BACK_END_INCLUDE.search(line):
                        failures.append("%s:%d includes a back end: %s" %
                                        (os.path.join(rel, n), number, line.strip()))
    for message in failures:
        print("FAIL:", message)
    print("%d passed, %d failed" % (0 if failures else 1, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
