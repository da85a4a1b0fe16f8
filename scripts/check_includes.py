#!/usr/bin/env python3
"""Holds every #include of the sources up against the folder table of docs/architecture.md.

A file may include its own folder and the folders in the "may include" column of its folder's row. Qt, the
standard library and the system are left aside, and so are the tests, which may include anything. The table
is read from the document itself, so that the two cannot drift apart. Prints each crossing and fails if there
is one. Run from anywhere; the project's root is this script's parent folder.
"""

import os
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "docs" / "architecture.md"
# Everything here may include anything, and nothing in the table may include it.
UNCHECKED = "tests"
SKIPPED = {"build", ".git"}
# What the table says that is no folder of ours.
OUTSIDE = {"Qt", "the standard library"}
ALL_ABOVE = "all of the above"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def fail(message):
    sys.exit(f"{TABLE.relative_to(ROOT)}: {message}")


def read_table():
    """The folders in the order of the table, each with the folders that it may include."""
    lines = TABLE.read_text(encoding="utf-8").splitlines()
    columns = re.compile(r"\|\s*folder\s*\|.*\|\s*may include\s*\|")
    header = next((number for number, line in enumerate(lines) if columns.match(line)), None)
    if header is None:
        fail('no table with the columns "folder" and "may include"')
    rows = []
    for line in lines[header + 2:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        folder = re.fullmatch(r"`([\w-]+)/`", cells[0])
        if not folder:
            fail(f"not a folder: {cells[0]}")
        rows.append((folder.group(1), cells[-1]))

    known = [folder for folder, _ in rows]
    allowed = {}
    for index, (folder, text) in enumerate(rows):
        may = {folder}
        for word in filter(None, (word.strip() for word in re.split(r",|\band\b", text))):
            if word == ALL_ABOVE:
                may.update(known[:index])
            elif word in known:
                may.add(word)
            elif word not in OUTSIDE:
                fail(f"{folder}/ may include {word!r}, which is no folder of the table, "
                     f"nor {' nor '.join(sorted(OUTSIDE))}")
        allowed[folder] = may
    return allowed


def sources():
    for folder, subfolders, files in os.walk(ROOT):
        if Path(folder) == ROOT:
            subfolders[:] = [name for name in subfolders if name not in SKIPPED | {UNCHECKED}]
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield (Path(folder) / name).relative_to(ROOT)


def included_folder(source, bracket, name, folders):
    """The top folder of ours that an include names, or None for Qt, the system and generated files."""
    first = Path(name).parts[0]
    if (bracket == '"' and first in folders) or ((ROOT / first).is_dir() and (ROOT / name).is_file()):
        return first
    if bracket == '"':
        # Written relative to the including file: the project does not, but it must not hide a crossing.
        beside = (ROOT / source.parent / name).resolve()
        if beside.is_file() and ROOT in beside.parents:
            return beside.relative_to(ROOT).parts[0]
    return None


def main():
    allowed = read_table()
    crossings = []
    for source in sources():
        folder = source.parts[0]
        if len(source.parts) == 1 or folder not in allowed:
            crossings.append(f"{source}: lies in no folder of the table")
            continue
        text = (ROOT / source).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = included_folder(source, *match.groups(), allowed.keys() | {UNCHECKED})
            if target is not None and target not in allowed[folder]:
                others = ", ".join(sorted(allowed[folder] - {folder})) or "nothing else"
                crossings.append(f"{source}:{number}: includes {match.group(2)}, "
                                 f"but {folder}/ may include {others}")
    for crossing in crossings:
        print(crossing, file=sys.stderr)
    if crossings:
        sys.exit(f"{len(crossings)} crossings of the folder table in {TABLE.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
