#!/usr/bin/env python3
"""Checks the project's layering: every #include between files of the tree and every link between
targets of the build must be an edge that layers.txt allows.

Usage: check_layers.py SOURCE_DIR BUILD_DIR [TABLE]

The include graph is read from the sources: each #include line is resolved as the compiler would,
against the including file's folder and then the include folders the build gives that folder's
translation units (compile_commands.json); includes that resolve outside the tree (the C library,
SDL, FreeType) are not edges. The link graph is read from CMake's file API (the codemodel reply
the build asks for when it is configured). Every forbidden edge is reported with its file and
line; the exit status is 1 if there is any, 2 if the table or the build's data cannot be read.
"""
import json
import os
import re
import shlex
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".c", ".cpp", ".h", ".hpp", ".S", ".rc", ".rc2"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SKIPPED_DIRS = {".git", "__pycache__"}


class TableError(Exception):
    pass


class Table:
    """The components (name -> folders) and the allowed edges (name -> names it may use)."""

    def __init__(self, path):
        self.path = path
        self.folders = []        # (folder, component), longest first
        self.allowed = {}        # component -> set of components
        self.linked = {}         # component -> components it may link but not include
        self.ignored = []        # folders that belong to no component
        names = set()
        for number, raw in enumerate(path.read_text().splitlines(), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            where = f"{path}:{number}"
            if words[0] == "component":
                if len(words) < 3:
                    raise TableError(f"{where}: 'component' needs a name and at least one folder")
                if words[1] in names:
                    raise TableError(f"{where}: component '{words[1]}' is declared twice")
                names.update((words[1], words[1] + ".tests"))
                self.allowed.setdefault(words[1], set())
                self.allowed.setdefault(words[1] + ".tests", set())
                for folder in words[2:]:
                    self.folders.append((folder.rstrip("/"), words[1]))
            elif words[0] == "ignore":
                self.ignored.extend(w.rstrip("/") for w in words[1:])
            elif len(words) >= 2 and words[1] in ("->", "links"):
                if words[0] not in names:
                    raise TableError(f"{where}: edge from undeclared component '{words[0]}'")
                edges = self.allowed if words[1] == "->" else self.linked
                for target in words[2:]:
                    if target not in names:
                        raise TableError(f"{where}: edge to undeclared component '{target}'")
                    edges.setdefault(words[0], set()).add(target)
            else:
                raise TableError(f"{where}: cannot read '{raw.strip()}' "
                                 "(expected 'component NAME FOLDER...', 'ignore FOLDER...', 'NAME -> NAME...' "
                                 "or 'NAME links NAME...')")
        self.folders.sort(key=lambda entry: -len(entry[0]))

    def component(self, relative):
        """The component of a file or folder given relative to the source root, or None."""
        text = relative.as_posix()
        for folder in self.ignored:
            if text == folder or text.startswith(folder + "/"):
                return None
        for folder, name in self.folders:
            if text == folder or text.startswith(folder + "/"):
                inner = text[len(folder):].split("/")
                return name + ".tests" if "tests" in inner else name
        return None

    def allows(self, user, used, link=False):
        """A component's tests may use the component and whatever it may use, besides their own
        edges; a link edge allows linking only."""
        edges = [self.allowed] + ([self.linked] if link else [])
        users = [user]
        if user.endswith(".tests"):
            users.append(user[:-len(".tests")])
            if used == users[1]:
                return True
        return user == used or any(used in e.get(u, ()) for e in edges for u in users)


def include_dirs_by_folder(build, source):
    """For each source folder, the include folders its translation units are compiled with."""
    commands = build / "compile_commands.json"
    try:
        entries = json.loads(commands.read_text())
    except (OSError, ValueError) as error:
        raise TableError(f"{commands}: cannot read the compile commands ({error})")
    by_folder = {}
    for entry in entries:
        words = entry.get("arguments") or shlex.split(entry["command"])
        directory = Path(entry.get("directory", build))
        dirs = []
        for index, word in enumerate(words):
            value = None
            if word in ("-I", "-isystem", "-iquote") and index + 1 < len(words):
                value = words[index + 1]
            elif word.startswith("-I") and len(word) > 2:
                value = word[2:]
            elif word.startswith("-isystem") and len(word) > 8:
                value = word[8:]
            if value is not None:
                path = Path(value) if os.path.isabs(value) else directory / value
                dirs.append(Path(os.path.normpath(path)))
        folder = Path(os.path.normpath(directory / entry["file"])).parent
        known = by_folder.setdefault(folder, [])
        for d in dirs:
            if d not in known:
                known.append(d)
    return by_folder


def search_dirs(folder, by_folder, source):
    """Where an include of a file in FOLDER is looked for: the folder's translation units' include
    folders, else those of the nearest folder above it that has translation units (a header-only
    folder such as tests/ helpers)."""
    probe = folder
    while True:
        if probe in by_folder:
            return by_folder[probe]
        if probe == source or probe.parent == probe:
            return []
        probe = probe.parent


def tree_files(source, table):
    for root, dirs, files in os.walk(source):
        relative_root = Path(root).relative_to(source)
        dirs[:] = [d for d in sorted(dirs) if d not in SKIPPED_DIRS and not d.startswith("build")
                   and (relative_root / d).as_posix() not in table.ignored]
        for name in sorted(files):
            if Path(name).suffix in SOURCE_SUFFIXES:
                yield Path(root) / name


def include_violations(source, build, table):
    by_folder = include_dirs_by_folder(build, source)
    problems = []
    for path in tree_files(source, table):
        relative = path.relative_to(source)
        user = table.component(relative)
        if user is None:
            continue
        try:
            lines = path.read_text(errors="replace").splitlines()
        except OSError as error:
            problems.append(f"{relative}: cannot be read ({error})")
            continue
        dirs = search_dirs(path.parent, by_folder, source)
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            candidates = ([path.parent] if kind == '"' else []) + dirs
            target = None
            for d in candidates:
                probe = Path(os.path.normpath(d / name))
                if probe.is_file():
                    target = probe
                    break
            if target is None:
                continue
            try:
                target_relative = target.relative_to(source)
            except ValueError:
                continue            # outside the tree: a system or generated header
            used = table.component(target_relative)
            if used is None or table.allows(user, used):
                continue
            problems.append(f"{relative}:{number}: includes {target_relative} "
                            f"({user} may not use {used})")
    return problems


def codemodel(build):
    reply = build / ".cmake" / "api" / "v1" / "reply"
    indexes = sorted(reply.glob("index-*.json"))
    if not indexes:
        raise TableError(f"{reply}: no reply of CMake's file API (configure the build again)")
    index = json.loads(indexes[-1].read_text())
    model = None
    for response in index.get("reply", {}).values():
        for item in response.values() if isinstance(response, dict) and "kind" not in response else [response]:
            if isinstance(item, dict) and item.get("kind") == "codemodel":
                model = item
    if model is None:
        raise TableError(f"{indexes[-1]}: the reply holds no code model")
    return reply, json.loads((reply / model["jsonFile"]).read_text())


def backtrace(graph, index):
    """The frames (command, file, line) of a backtrace, innermost first."""
    frames = []
    while index is not None and graph:
        node = graph["nodes"][index]
        command = graph["commands"][node["command"]] if "command" in node else None
        frames.append((command, graph["files"][node["file"]], node.get("line", 0)))
        index = node.get("parent")
    return frames


def link_violations(source, build, table):
    reply, model = codemodel(build)
    configuration = model["configurations"][0]
    targets = {}
    for entry in configuration["targets"]:
        targets[entry["id"]] = json.loads((reply / entry["jsonFile"]).read_text())
    source_root = Path(model["paths"]["source"])

    def component_of(target):
        # A target is of the component of its first source of the tree (a test defined in a
        # component's CMakeLists.txt but built from its tests/ is a test), else of its folder.
        for entry in target.get("sources", []):
            path = Path(entry["path"])
            if not path.is_absolute() and not entry.get("isGenerated"):
                return table.component(path)
        folder = Path(target["paths"]["source"])
        if folder.is_absolute():
            try:
                folder = folder.relative_to(source_root)
            except ValueError:
                return None
        return table.component(folder)

    problems = []
    for target in sorted(targets.values(), key=lambda t: t["name"]):
        if target["type"] == "UTILITY":
            continue
        user = component_of(target)
        if user is None:
            continue
        graph = target.get("backtraceGraph", {})
        for dependency in target.get("dependencies", []):
            used_target = targets.get(dependency["id"])
            if used_target is None or used_target["type"] == "UTILITY":
                continue
            frames = backtrace(graph, dependency.get("backtrace"))
            if not frames or frames[0][0] != "target_link_libraries":
                continue            # built first (a tool, an ordering), not linked
            # The frame to name is the CMakeLists.txt that asked, not the helper function.
            where = next((f"{file}:{line}" for _, file, line in frames
                          if file.endswith("CMakeLists.txt")), f"{frames[0][1]}:{frames[0][2]}")
            used = component_of(used_target)
            if used is None or table.allows(user, used, link=True):
                continue
            problems.append(f"{where}: target {target['name']} links {used_target['name']} "
                            f"({user} may not use {used})")
    return problems


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source = Path(os.path.abspath(argv[1]))
    build = Path(os.path.abspath(argv[2]))
    table_path = Path(argv[3]) if len(argv) == 4 else Path(__file__).with_name("layers.txt")
    try:
        table = Table(table_path)
        problems = include_violations(source, build, table) + link_violations(source, build, table)
    except (TableError, OSError, ValueError, KeyError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} forbidden edge(s); the allowed ones are in {table_path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
