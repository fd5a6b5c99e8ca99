#!/usr/bin/env python3
"""Checks the include rules of the source folders.

    check_layers.py [ROOT]            check; exit 0 when every rule holds, 1 with the faults
    check_layers.py [ROOT] --graph    print which folder includes which (the folder graph)

The source folders form layers, from the bottom up:

    support < units < plane, grids < geodesy < translation < registry, gis, services < net < ui < app

A file may include files of its own folder and of folders in lower layers, never one of a higher
layer nor of the other folder of its own layer (plane and grids both sit on units and know nothing
of each other; registry, gis and services all sit on translation). `app/cli` includes nothing of `ui/` (the command line opens no window) and the two
programs in `app/` include nothing of each other. tests/, bench/, fuzz/ and tools/ sit on top and
may include any folder; no source folder includes them. The engine (support to registry) includes
no Qt header; only registry/ includes PROJ's header and only gis/ GDAL's. No include runs round a circle between files.

Includes are read from `#include "..."` lines, resolved against the including file's folder and then
the repository root; an include that resolves to no file of the repository (a Qt moc file, a system
header in quotes) is checked by the folder its path names.
"""
import os
import re
import sys
from collections import deque

# Layer of each source folder (equal numbers: side by side, neither includes the other).
LAYERS = {
    "support": 0,
    "units": 1,
    "plane": 2,
    "grids": 2,
    "geodesy": 3,
    "translation": 4,
    "registry": 5,
    "gis": 5,
    "services": 5,
    "net": 6,
    "ui": 7,
    "app": 8,
}
# Folders above every layer: they may include anything, and nothing of the layers includes them.
CONSUMERS = ("tests", "bench", "fuzz", "tools")
# The engine, which builds without Qt.
ENGINE = tuple(name for name, rank in LAYERS.items() if rank <= LAYERS["registry"])
# Sub-folders of app/ that are separate programs.
PROGRAMS = ("app/cli", "app/desktop")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
QT_HEADER = re.compile(r"^Q[A-Za-z0-9]*(/|$)")
GDAL_HEADER = re.compile(r"^(gdal|ogr|cpl)[a-z_]*\.h$")


def folder_of(path):
    """The layer or consumer folder a repository path belongs to, or None."""
    top = path.split("/", 1)[0]
    return top if top in LAYERS or top in CONSUMERS else None


def program_of(path):
    for program in PROGRAMS:
        if path.startswith(program + "/"):
            return program
    return None


def source_files(root):
    for top in list(LAYERS) + list(CONSUMERS):
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def read_includes(root, path):
    """[(line number, quoted include, resolved repository path or None)], [(line, angled include)]."""
    quoted, angled = [], []
    in_block_comment = False
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            text = line
            if in_block_comment:
                end = text.find("*/")
                if end < 0:
                    continue
                text = text[end + 2:]
                in_block_comment = False
            start = text.find("/*")
            if start >= 0 and text.find("*/", start) < 0 and not text.lstrip().startswith("#"):
                in_block_comment = True
            m = QUOTED.match(text)
            if m:
                name = m.group(1)
                here = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
                at_root = os.path.normpath(name).replace(os.sep, "/")
                resolved = None
                for candidate in (here, at_root):
                    if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
                        resolved = candidate
                        break
                quoted.append((number, name, resolved))
                continue
            m = ANGLED.match(text)
            if m:
                angled.append((number, m.group(1)))
    return quoted, angled


def layer_fault(source, target):
    """Why `source` may not include `target` (both repository paths), or None."""
    own, other = folder_of(source), folder_of(target)
    if own is None or other is None or own in CONSUMERS:
        return None
    if other in CONSUMERS:
        return f"{own}/ includes {other}/, which sits above every layer"
    if own == "app":
        mine, theirs = program_of(source), program_of(target)
        if mine and theirs and mine != theirs:
            return f"{mine}/ includes {theirs}/, another program"
        if mine == "app/cli" and other == "ui":
            return "app/cli/ includes ui/: the command line opens no window"
    if other == own:
        return None
    if LAYERS[other] > LAYERS[own]:
        return f"{own}/ includes {other}/, a higher layer"
    if LAYERS[other] == LAYERS[own]:
        return f"{own}/ includes {other}/, which sits beside it on the same layer"
    return None


def find_cycles(graph):
    """Strongly connected components of more than one file (or a file including itself)."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        # Iterative Tarjan: (node, iterator over its successors).
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1 or node in graph.get(node, ()):
                    components.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def cycle_path(graph, component):
    """One circle through the component's first file: that file, the files on the way, that file."""
    members = set(component)
    start = component[0]
    previous = {}
    queue = deque([start])
    while queue:
        node = queue.popleft()
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                path = [node]
                while path[-1] != start:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if nxt in members and nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return component


def check(root):
    """(faults, files, includes, folder graph {folder: {folder: count}})."""
    faults = []
    graph = {}
    folders = {}
    files = list(source_files(root))
    include_count = 0
    for path in files:
        quoted, angled = read_includes(root, path)
        own = folder_of(path)
        for number, name, resolved in quoted:
            include_count += 1
            target = resolved or os.path.normpath(name).replace(os.sep, "/")
            if resolved:
                graph.setdefault(path, set()).add(resolved)
            other = folder_of(target)
            if own and other and other != own:
                folders.setdefault(own, {}).setdefault(other, 0)
                folders[own][other] += 1
            fault = layer_fault(path, target)
            if fault:
                faults.append(f'{path}:{number}: #include "{name}": {fault}')
        top = path.split("/", 1)[0]
        for number, name in angled:
            include_count += 1
            if top in ENGINE and QT_HEADER.match(name):
                faults.append(f"{path}:{number}: #include <{name}>: the engine ({top}/) builds without Qt")
            if top != "registry" and top in LAYERS and name == "proj.h":
                faults.append(f"{path}:{number}: #include <{name}>: only registry/ reads PROJ")
            if top != "gis" and top in LAYERS and GDAL_HEADER.match(name):
                faults.append(f"{path}:{number}: #include <{name}>: only gis/ reads GDAL")
    for component in find_cycles(graph):
        faults.append("include circle: " + " -> ".join(cycle_path(graph, component)))
    return faults, len(files), include_count, folders


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    faults, files, includes, folders = check(root)
    if "--graph" in argv:
        order = sorted(folders, key=lambda f: (LAYERS.get(f, 99), f))
        for folder in order:
            targets = sorted(folders[folder], key=lambda f: (LAYERS.get(f, 99), f))
            print(f"{folder + '/':14} " + " ".join(f"{t}/" for t in targets))
    if faults:
        for fault in faults:
            print(fault, file=sys.stderr)
        print(f"check_layers: {len(faults)} fault(s) in {files} files", file=sys.stderr)
        return 1
    print(f"check_layers: {files} files, {includes} includes: every include keeps to the layers, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
