#!/usr/bin/env python3
"""Checks that the files of a library's src/ include only across its folder
rule: a file includes from its own folder and from the folders its folder
builds on, directly or through another, and CEF's headers (CEF's include/
and the library's defaults/) only where its folder may. The rule is the
table of the library's README.md headed

    | folder | holds | builds on | CEF's headers |

one row per folder of src/ (`src/` itself for the files at its root), the
folders it builds on in backquotes, and "yes" or "no" for CEF's headers.
Includes are written from src/ ("browser/browser_impl.h").

    check_include_layers.py LIBRARY_FOLDER

Prints each include across the rule and exits with 1; with none, prints how
many includes it checked."""
import pathlib
import re
import sys

TABLE_HEADER = ["folder", "holds", "builds on", "CEF's headers"]
ROOT = ""  # the folder key of the files at the root of src/
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CEF = "CEF's headers"


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def folder_name(text):
    name = text.rstrip("/")
    return ROOT if name == "src" else name


def read_rule(readme):
    """{folder: (set of folders it builds on, whether it may include CEF's
    headers)} from the README's table."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    start = next((i for i, line in enumerate(lines) if cells(line) == TABLE_HEADER), None)
    if start is None:
        sys.exit(f"{readme}: no table headed | {' | '.join(TABLE_HEADER)} |")
    rule = {}
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        row = cells(line)
        folder = re.fullmatch(r"`([a-z_]+/)`", row[0]) if len(row) == 4 else None
        if not folder or row[3] not in ("yes", "no"):
            sys.exit(f"{readme}: a row of the folder table is not "
                     f"| `folder/` | ... | `folder/`, ... | yes or no |: {line}")
        below = {folder_name(name) for name in re.findall(r"`([a-z_]+/)`", row[2])}
        rule[folder_name(folder.group(1))] = (below, row[3] == "yes")
    for folder, (below, _) in rule.items():
        unknown = below - rule.keys()
        if unknown:
            sys.exit(f"{readme}: `{folder or 'src'}/` builds on folders without a row: "
                     + ", ".join(sorted(unknown)))
    return rule


def reachable(rule):
    """{folder: every folder it builds on, directly or through another}; exits
    when the table has a cycle."""
    closure = {}

    def visit(folder, path):
        if folder in path:
            cycle = " -> ".join(f"{name or 'src'}/" for name in path[path.index(folder):])
            sys.exit(f"the folder table has a cycle: {cycle} -> {folder or 'src'}/")
        if folder not in closure:
            found = set()
            for below in rule[folder][0]:
                found |= {below} | visit(below, path + [folder])
            closure[folder] = found
        return closure[folder]

    for folder in rule:
        visit(folder, [])
    return closure


def folder_of(relative):
    """The folder key of a path relative to src/."""
    return relative.parts[0] if len(relative.parts) > 1 else ROOT


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    library = pathlib.Path(sys.argv[1])
    src = library / "src"
    defaults = library / "defaults"
    rule = read_rule(library / "README.md")
    closure = reachable(rule)
    problems = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in rule:
            problems.append(f"{folder}: a folder without a row in {library / 'README.md'}")

    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    checked = 0
    for path in files:
        source = folder_of(path.relative_to(src))
        if source not in rule:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            checked += 1
            name = match.group(1)
            where = f"{path}:{number}: \"{name}\""
            if name.startswith("include/") or (defaults / name).is_file():
                if not rule[source][1]:
                    problems.append(f"{where}: `{source or 'src'}/` includes none of {CEF}")
                continue
            if (src / name).is_file() and ".." not in pathlib.PurePosixPath(name).parts:
                target = folder_of(pathlib.PurePosixPath(name))
                if target != source and target not in closure[source]:
                    problems.append(f"{where}: `{source or 'src'}/` does not build on "
                                    f"`{target or 'src'}/`")
                continue
            if (path.parent / name).is_file():
                problems.append(f"{where}: write it from src/, as \""
                                f"{(path.parent / name).resolve().relative_to(src.resolve())}\"")
                continue
            problems.append(f"{where}: neither in src/, CEF's include/ nor defaults/")

    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{checked} includes of {len(files)} files in {src} follow the folder rule "
          f"of {library / 'README.md'}")


if __name__ == "__main__":
    main()
