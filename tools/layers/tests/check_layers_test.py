#!/usr/bin/env python3
"""The layer check on a tree of three components made up here: a forbidden include and a
forbidden link are reported with file and line, allowed ones and headers outside the tree are
not, and a table it cannot read is refused with its line."""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent.parent / "check_layers.py"

TABLE = """\
component low   lib/low
component high  lib/high
component app   app
high -> low
app  -> high
"""


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def target(name, folder, source, links=()):
    graph = {"commands": ["target_link_libraries"], "files": [f"{folder}/CMakeLists.txt"],
             "nodes": [{"file": 0, "line": 7, "command": 0}]}
    return {"name": name, "type": "STATIC_LIBRARY", "id": name + "::@1",
            "paths": {"source": folder}, "sources": [{"path": source}],
            "dependencies": [{"id": used + "::@1", "backtrace": 0} for used in links],
            "backtraceGraph": graph}


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = Path(self.tmp.name)
        self.source, self.build = root / "src", root / "build"
        s = self.source
        write(s / "lib/low/low.h", "#pragma once\n#include <stdio.h>\n")
        # The low layer reaching up: the one forbidden include, on line 3.
        write(s / "lib/low/low.cpp", '#include "low.h"\n\n#include "high/high.h"\n')
        write(s / "lib/high/high.h", '#pragma once\n#include "low/low.h"\n')
        write(s / "lib/high/high.cpp", '#include "high.h"\n#include "missing.h"\n')
        # A test may use what its component may use.
        write(s / "app/tests/app_test.cpp", '#include "high/high.h"\n')
        write(s / "app/main.cpp", '#include "high/high.h"\n')
        units = ["lib/low/low.cpp", "lib/high/high.cpp", "app/main.cpp", "app/tests/app_test.cpp"]
        commands = [{"directory": str(self.build), "file": str(s / unit),
                     "command": f"c++ -I{s}/lib -isystem /usr/include -c {s / unit}"} for unit in units]
        write(self.build / "compile_commands.json", json.dumps(commands))
        targets = [target("low", "lib/low", "lib/low/low.cpp", links=["app"]),
                   target("high", "lib/high", "lib/high/high.cpp", links=["low"]),
                   target("app", "app", "app/main.cpp", links=["high", "low"])]
        reply = self.build / ".cmake/api/v1/reply"
        for t in targets:
            write(reply / f"target-{t['name']}.json", json.dumps(t))
        model = {"paths": {"source": str(s)}, "configurations": [{"targets": [
            {"id": t["id"], "jsonFile": f"target-{t['name']}.json"} for t in targets]}]}
        write(reply / "codemodel-v2.json", json.dumps(model))
        write(reply / "index-1.json", json.dumps({"reply": {"codemodel-v2": {
            "kind": "codemodel", "jsonFile": "codemodel-v2.json"}}}))
        self.table = root / "layers.txt"
        write(self.table, TABLE)

    def tearDown(self):
        self.tmp.cleanup()

    def run_check(self):
        return subprocess.run([sys.executable, str(CHECK), str(self.source), str(self.build),
                               str(self.table)], capture_output=True, text=True)

    def test_forbidden_edges_are_named_with_file_and_line(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[:-1], [
            "lib/low/low.cpp:3: includes lib/high/high.h (low may not use high)",
            "app/CMakeLists.txt:7: target app links low (app may not use low)",
            "lib/low/CMakeLists.txt:7: target low links app (low may not use app)",
        ])

    def test_a_tree_within_its_layers_passes(self):
        write(self.source / "lib/low/low.cpp", '#include "low.h"\n')
        write(self.table, TABLE + "low -> app\napp -> low\n")
        result = self.run_check()
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)

    def test_a_link_edge_allows_the_link_and_not_the_include(self):
        write(self.source / "lib/low/low.cpp", '#include "low.h"\n')
        write(self.source / "app/main.cpp", '#include "high/high.h"\n#include "low/low.h"\n')
        write(self.table, TABLE + "low -> app\napp links low\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout.splitlines()[:-1],
                         ["app/main.cpp:2: includes lib/low/low.h (app may not use low)"])

    def test_an_unreadable_table_is_refused_with_its_line(self):
        for text, message in [
            (TABLE + "app => low\n", "layers.txt:6: cannot read 'app => low'"),
            (TABLE + "app -> nowhere\n", "layers.txt:6: edge to undeclared component 'nowhere'"),
            (TABLE + "component low lib/other\n", "layers.txt:6: component 'low' is declared twice"),
        ]:
            with self.subTest(text=text.splitlines()[-1]):
                write(self.table, text)
                result = self.run_check()
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)

    def test_a_build_without_the_code_model_is_refused(self):
        for index in (self.build / ".cmake/api/v1/reply").glob("index-*.json"):
            index.unlink()
        result = self.run_check()
        self.assertEqual(result.returncode, 2)
        self.assertIn("no reply of CMake's file API", result.stderr)


if __name__ == "__main__":
    unittest.main()
