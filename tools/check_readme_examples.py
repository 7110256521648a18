#!/usr/bin/env python3
"""Runs the examples of README.md and checks that they print what it shows.

    tools/check_readme_examples.py [--build-dir DIR] [--readme FILE]
                                   [--jobs N] [--section TEXT] [--keep] [--verbose]

An example is an indented code block (4 spaces, after a blank line) that holds
lines beginning with "$ ". Each such line is a command; the lines after it, up
to the next command or the end of the block, are the output shown. A blank
line inside the block belongs to the output; blank lines at the end of an
output (the gap before the next command) are not compared, nor are blanks at
the ends of lines (invisible once rendered). Tabs are compared as tabs: an
indented block keeps them as they stand, and the README writes a tab wherever
the program prints one. A line "..." stands for any number of lines (none
included), and a line ending in "..." after some text any line that begins
with that text (a number cut short). A command shown without output is run
and its status checked only.

Only standard output is compared (standard error, where the program prints
progress, warnings and the output folder of an experiment, is shown on a
failure); an example that shows an error message redirects it with 2>&1.

Each command runs with bash. Every program of a pipeline must succeed (as
with "set -o pipefail"; a program that a later one stopped reading, as "head
-3" does, may end by SIGPIPE): the status must be 0 unless the block is
marked otherwise. A marker is an HTML comment on the line before the block
(hidden when the README is rendered); directives are separated by ";":

    <!-- example: output varies -->    run the commands, check their status only
    <!-- example: status N -->         every command of the block exits with N
    <!-- example: skip: REASON -->     not run (long runs; say why)
    <!-- example: file NAME -->        the block is no command: write its lines
                                       to NAME for the examples after it

The commands of one README section (from a heading to the next) share a
fresh temporary folder, in order, so that a file one example writes is there
for the next. "build/..." and "tests/...", "resources/...", "tools/..." at
the start of a word are the build folder and the source tree, as when the
commands are typed in the source folder; a bare "sorvelin" is the built
program. HOME is an empty folder, so the settings are those of a fresh
install, and "ls" lists in columns, as on a terminal.
"""

import argparse
import concurrent.futures
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

COMMAND_TIMEOUT = 60  # seconds; a longer example should be marked "skip"
MARKER = re.compile(r"^\s*<!--\s*example:(.*?)-->\s*$")
HEADING = re.compile(r"^#{1,6}\s")
FENCE = re.compile(r"^ {0,3}(```|~~~)")
# A path the README writes relative to the source folder, at the start of a word.
RELATIVE_PATH = re.compile(r"(?<![\w./~$-])(build|tests|resources|tools)/")


# "ls" lists in columns, as on a terminal.
PRELUDE = 'ls() { command ls -C "$@"; }\n'
# The status of a pipeline: that of its last program that failed, as with
# "set -o pipefail", except that a program ended by SIGPIPE (141) because a
# later one stopped reading ("| head -3") has not failed.
EPILOGUE = """statuses=("${PIPESTATUS[@]}")
status=0
last=$(( ${#statuses[@]} - 1 ))
for i in "${!statuses[@]}"; do
  s=${statuses[$i]}
  if [ "$s" -ne 0 ] && { [ "$i" -eq "$last" ] || [ "$s" -ne 141 ]; }; then status=$s; fi
done
exit "$status"
"""


class ReadmeError(Exception):
    pass


class Command:
    def __init__(self, line, text):
        self.line = line          # 1-based line number in the README
        self.text = text
        self.expected = []        # output lines shown, "..." included


class Block:
    def __init__(self, line, section, lines):
        self.line = line
        self.section = section
        self.lines = lines        # (line number, text without the indentation)
        self.varies = False
        self.status = 0
        self.skip = None          # reason
        self.file = None
        self.commands = []


def read_marker(text, line):
    """The directives of a marker comment."""
    directives = {}
    for part in text.split(";"):
        part = part.strip()
        if part == "output varies":
            directives["varies"] = True
        elif re.fullmatch(r"status \d+", part):
            directives["status"] = int(part.split()[1])
        elif part.startswith("skip:") and part[5:].strip():
            directives["skip"] = part[5:].strip()
        elif re.fullmatch(r"file [\w.+-]+", part):
            directives["file"] = part.split()[1]
        else:
            raise ReadmeError(f"README line {line}: unknown example marker '{part}'")
    return directives


def parse_readme(text):
    """The examples of the README (blocks with commands, and file blocks)."""
    lines = text.split("\n")
    blocks = []
    section = "(top)"
    marker = None            # (line, directives) waiting for its block
    previous_blank = True
    i = 0
    while i < len(lines):
        line = lines[i]
        indent = len(line) - len(line.lstrip(" "))
        starts_block = (previous_blank or marker is not None) and line.strip() and indent >= 4
        if not starts_block and FENCE.match(line):
            # Commands in a fenced block would escape the check unseen.
            fence = FENCE.match(line).group(1)
            j = i + 1
            while j < len(lines) and not lines[j].lstrip().startswith(fence):
                if lines[j].lstrip().startswith("$ "):
                    raise ReadmeError(f"README line {j + 1}: a command in a fenced block; "
                                      f"write examples as blocks indented by 4 spaces")
                j += 1
            i = j + 1
            previous_blank = False
            continue
        if not starts_block:
            if HEADING.match(line):
                section = line.lstrip("#").strip()
            match = MARKER.match(line)
            if match:
                if marker is not None:
                    raise ReadmeError(f"README line {marker[0]}: example marker without a block")
                marker = (i + 1, read_marker(match.group(1), i + 1))
            elif line.strip() and marker is not None:
                raise ReadmeError(f"README line {marker[0]}: example marker without a block")
            previous_blank = not line.strip()
            i += 1
            continue
        # An indented block: every following line indented as deep, or blank.
        start = i
        body = []
        while i < len(lines):
            current = lines[i]
            if current.strip() and len(current) - len(current.lstrip(" ")) < indent:
                break
            body.append((i + 1, current[indent:] if current.strip() else ""))
            i += 1
        previous_blank = not body[-1][1]
        while body and not body[-1][1]:
            body.pop()
        block = Block(start + 1, section, body)
        directives = marker[1] if marker else {}
        marker = None
        block.varies = directives.get("varies", False)
        block.status = directives.get("status", 0)
        block.skip = directives.get("skip")
        block.file = directives.get("file")
        for number, content in body:
            if content.startswith("$ "):
                block.commands.append(Command(number, content[2:]))
            elif block.commands:
                block.commands[-1].expected.append(content)
        for command in block.commands:
            command.expected = [line.rstrip() for line in command.expected]
            while command.expected and not command.expected[-1]:
                command.expected.pop()
        if block.file and block.commands:
            raise ReadmeError(f"README line {block.line}: a file block holds commands")
        if block.commands or block.file:
            blocks.append(block)
        elif directives:
            raise ReadmeError(f"README line {block.line}: marked block holds no command")
    if marker is not None:
        raise ReadmeError(f"README line {marker[0]}: example marker without a block")
    return blocks


def output_lines(text):
    lines = [line.rstrip() for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def line_matches(shown, actual):
    """A shown line ending in "..." after some text stands for every line that
    begins with that text (a number cut short, say)."""
    if shown.endswith("...") and shown != "...":
        return actual.startswith(shown[:-3])
    return actual == shown


def matches(expected, actual):
    """Whether the actual lines match the shown ones, "..." standing for any lines."""
    # reachable[j]: the expected lines so far can match actual[:j]
    reachable = [True] + [False] * len(actual)
    for shown in expected:
        if shown == "...":
            for j in range(1, len(actual) + 1):
                reachable[j] = reachable[j] or reachable[j - 1]
        else:
            reachable = [False] + [reachable[j] and line_matches(shown, actual[j])
                                   for j in range(len(actual))]
    return reachable[len(actual)]


def explain(expected, actual):
    """A short account of how the actual output differs from the one shown."""
    shown = expected
    notes = []
    if "..." not in shown and len(actual) > len(shown) and actual[:len(shown)] == shown:
        notes.append(f"the output shown stops {len(actual) - len(shown)} line(s) early "
                     f"(end it with '...' or show the rest)")
    diff = difflib.unified_diff(shown, actual, "shown in README", "printed", lineterm="", n=2)
    notes.extend(list(diff)[:60])
    return notes


class Runner:
    def __init__(self, source, build, keep, verbose):
        self.verbose = verbose
        self.source = source
        self.build = build
        self.keep = keep
        self.root = tempfile.mkdtemp(prefix="readme-examples-")
        bin_dir = os.path.join(self.root, "bin")
        os.mkdir(bin_dir)
        os.symlink(os.path.join(build, "sorvelin"), os.path.join(bin_dir, "sorvelin"))
        home = os.path.join(self.root, "home")
        os.mkdir(home)
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith("SORVELIN_") and not key.startswith("XDG_")}
        self.env.update(HOME=home, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""),
                        LC_ALL="C.UTF-8", COLUMNS="80")

    def close(self):
        if self.keep:
            print(f"work folders kept in {self.root}")
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    def rewrite(self, command):
        def replace(match):
            folder = match.group(1)
            base = self.build if folder == "build" else os.path.join(self.source, folder)
            return shlex.quote(base) + "/"
        return RELATIVE_PATH.sub(replace, command)

    def run_section(self, number, blocks):
        """Runs the examples of one section in turn; returns (counts, failures)."""
        folder = os.path.join(self.root, f"section{number}")
        os.mkdir(folder)
        failures = []
        counts = {"checked": 0, "run": 0, "skipped": 0}
        for block in blocks:
            if block.skip:
                counts["skipped"] += len(block.commands)
                continue
            if block.file:
                with open(os.path.join(folder, block.file), "w") as out:
                    out.write("".join(text + "\n" for _, text in block.lines))
                continue
            for command in block.commands:
                script = PRELUDE + self.rewrite(command.text) + "\n" + EPILOGUE
                started = time.monotonic()
                try:
                    done = subprocess.run(["bash", "-c", script], cwd=folder, env=self.env,
                                          stdin=subprocess.DEVNULL, capture_output=True,
                                          timeout=COMMAND_TIMEOUT)
                except subprocess.TimeoutExpired:
                    failures.append((command, [f"still running after {COMMAND_TIMEOUT} s "
                                               f"(mark the block 'skip: REASON')"]))
                    continue
                seconds = time.monotonic() - started
                stdout = done.stdout.decode("utf-8", "replace")
                stderr = done.stderr.decode("utf-8", "replace")
                problems = []
                if done.returncode != block.status:
                    problems.append(f"exit status {done.returncode}, expected {block.status}")
                check_output = command.expected and not block.varies
                actual = output_lines(stdout)
                if check_output and not matches(command.expected, actual):
                    problems.extend(explain(command.expected, actual))
                if problems:
                    if stderr.strip():
                        problems.append("standard error:")
                        problems.extend("  " + line for line in output_lines(stderr)[-15:])
                    failures.append((command, problems))
                counts["checked" if check_output else "run"] += 1
                if self.verbose or seconds > 5:
                    print(f"README line {command.line}: {seconds:.2f} s", file=sys.stderr)
        return counts, failures


def main():
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Runs the examples of README.md.")
    parser.add_argument("--build-dir", default=os.path.join(source, "build"),
                        help="the build folder holding sorvelin (default: build)")
    parser.add_argument("--readme", default=os.path.join(source, "README.md"))
    parser.add_argument("--jobs", type=int, default=2, help="sections run at once (default 2)")
    parser.add_argument("--section", help="only the sections whose heading contains this text")
    parser.add_argument("--keep", action="store_true", help="keep the work folders")
    parser.add_argument("--verbose", action="store_true", help="print the time of every command")
    args = parser.parse_args()

    build = os.path.abspath(args.build_dir)
    if not os.access(os.path.join(build, "sorvelin"), os.X_OK):
        print(f"no program {os.path.join(build, 'sorvelin')}: build it first", file=sys.stderr)
        return 2
    try:
        with open(args.readme, encoding="utf-8") as readme:
            blocks = parse_readme(readme.read())
    except (OSError, ReadmeError) as error:
        print(error, file=sys.stderr)
        return 2

    sections = []
    for block in blocks:
        if args.section and args.section not in block.section:
            continue
        if not sections or sections[-1][0] != block.section:
            sections.append((block.section, []))
        sections[-1][1].append(block)

    runner = Runner(os.path.dirname(os.path.abspath(args.readme)), build, args.keep,
                    args.verbose)
    totals = {"checked": 0, "run": 0, "skipped": 0}
    failed = 0
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(runner.run_section, number, section_blocks)
                       for number, (_, section_blocks) in enumerate(sections)]
            for future in futures:
                counts, failures = future.result()
                for key in totals:
                    totals[key] += counts[key]
                for command, problems in failures:
                    failed += 1
                    print(f"README line {command.line}: $ {command.text}")
                    for problem in problems:
                        print("    " + problem)
    finally:
        runner.close()
    print(f"README examples: {totals['checked']} compared, {totals['run']} run for their status, "
          f"{totals['skipped']} skipped; {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
