#!/usr/bin/env python3
"""include_layers.py ROOT: fails on an include loop between product files and on an include against the layers.

Product files are the sources under ROOT outside tests/, bench/ and fuzz/. A .cpp (or .c) and the .h of the
same name in the same folder are one node: a file may include its own header. An include names a path from
ROOT, or failing that one beside the including file; what resolves to neither (a system header) is not ours.
"""
import os
import re
import sys

NOT_PRODUCT = {"tests", "bench", "fuzz", "build", ".git"}
SOURCES = (".h", ".cpp", ".c", ".rc")

# The folders each folder may include, besides itself. Lower layers first: platform < engine < tables,
# lexicon, speller < clipboard < ui; cli beside clipboard; the stand-in and the resources keep to themselves.
MAY_INCLUDE = {
    "platform": set(),
    "engine": {"platform"},
    "tables": {"engine", "platform"},
    "lexicon": {"engine", "platform"},
    "speller": {"engine", "platform"},
    "clipboard": {"tables", "lexicon", "speller", "engine", "platform"},
    "ui": {"clipboard", "tables", "lexicon", "speller", "engine", "platform", "resources"},
    "cli": {"tables", "lexicon", "speller", "engine", "platform"},
    "standin": set(),
    "resources": set(),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def product_files(root):
    """Every product source, as a path from ROOT with "/" between its parts."""
    found = []
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        top = relative.split(os.sep)[0]
        if top in NOT_PRODUCT:
            subfolders[:] = []
            continue
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCES):
                found.append(os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/"))
    return found


def includes_of(root, path):
    """The product files that `path` includes, with the line of each include."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            for candidate in (name, os.path.join(os.path.dirname(path), name)):
                candidate = os.path.normpath(candidate).replace(os.sep, "/")
                if os.path.isfile(os.path.join(root, candidate)):
                    found.append((number, candidate))
                    break
    return found


def node_of(path):
    """A source and the header of its name are one node."""
    return os.path.splitext(path)[0]


def folder_of(path):
    return path.split("/")[0] if "/" in path else ""


def loops(graph):
    """The strongly connected parts of more than one node (Tarjan's walk, without recursion), each sorted."""
    index, low, on_stack, stack, parts = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))
    return sorted(parts)


def cycle_through(graph, part):
    """One loop through the part's first node, as the list of nodes it passes."""
    members = set(part)
    start = part[0]
    came_from = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for successor in sorted(graph[node]):
            if successor == start:
                path = [node]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if successor in members and successor not in came_from:
                came_from[successor] = node
                queue.append(successor)
    return part


def check(root):
    """The faults found, one sentence each."""
    faults = []
    graph = {}
    for path in product_files(root):
        node = node_of(path)
        graph.setdefault(node, set())
        folder = folder_of(path)
        if folder not in MAY_INCLUDE:
            faults.append(f"{path}: the folder {folder or '(top)'} has no place in the layers")
            continue
        for line, included in includes_of(root, path):
            graph.setdefault(node_of(included), set())
            if node_of(included) != node:
                graph[node].add(node_of(included))
            target = folder_of(included)
            if target != folder and target not in MAY_INCLUDE[folder]:
                faults.append(f"{path}:{line}: includes {included}: {folder}/ may not include {target}/")
    for part in loops(graph):
        faults.append(f"include loop among {len(part)} files ({', '.join(part)}), for one: "
                      + " -> ".join(cycle_through(graph, part)))
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    if not product_files(root):
        sys.exit(f"no product sources under {root}: nothing to check")
    faults = check(root)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"{len(product_files(root))} product files: no include loop, every include within the layers")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
