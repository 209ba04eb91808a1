#!/usr/bin/env python3
"""The chart floors check of scripts/layers over small trees: an arrow up fails, a listed one passes
while it exists and fails once it is gone, an arrow down passes."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAYERS = os.path.join(ROOT, "scripts", "layers")
FLOORS = ["core", "component", "objects", "axes", "channels", "parts", "view", "io", "editor"]


def tree(files, listed=()):
    """A tree with the repository's layer table, the listed arrows in place of its own, and files."""
    top = tempfile.mkdtemp()
    with open(os.path.join(ROOT, "docs", "CONVENTIONS.md"), encoding="utf-8") as f:
        lines = [l for l in f.read().splitlines() if not l.startswith("- `src/chart/")]
    at = lines.index(next(l for l in lines if l.startswith("Arrows still to turn"))) + 2
    lines[at:at] = [f"- `{path}` -> `{floor}` (why)" for path, floor in listed]
    os.makedirs(os.path.join(top, "docs"))
    with open(os.path.join(top, "docs", "CONVENTIONS.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    for floor in FLOORS:
        os.makedirs(os.path.join(top, "src", "chart", floor))
    for path, text in files.items():
        with open(os.path.join(top, path), "w", encoding="utf-8") as f:
            f.write(text)
    return top


def run(top):
    out = subprocess.run([sys.executable, LAYERS, top], capture_output=True, text=True)
    shutil.rmtree(top)
    return out.returncode, out.stdout


CASES = [
    # name, files, listed arrows, exit code, text the output holds
    ("down", {"src/chart/view/A.cpp": '#include "chart/axes/B.h"\n'}, [], 0, "every chart include runs down"),
    ("up", {"src/chart/axes/A.cpp": '#include "chart/parts/B.h"\n'}, [], 1, "axes is below parts"),
    ("listed", {"src/chart/axes/A.cpp": '#include "chart/parts/B.h"\n'}, [("src/chart/axes/A.cpp", "parts")], 0,
     "1 arrows still to turn"),
    ("listed but gone", {"src/chart/axes/A.cpp": '#include "chart/core/B.h"\n'},
     [("src/chart/axes/A.cpp", "parts")], 1, "strike it from the list"),
    ("another arrow of a listed file", {"src/chart/axes/A.cpp": '#include "chart/parts/B.h"\n#include "chart/view/C.h"\n'},
     [("src/chart/axes/A.cpp", "parts")], 1, "axes is below view"),
    ("no floor", {"src/chart/axes/A.cpp": '#include "chart/stray/B.h"\n'}, [], 1, "stray is no chart floor"),
]

failed = 0
for name, files, listed, code, text in CASES:
    got, out = run(tree(files, listed))
    if got != code or text not in out:
        print(f"{name}: exit {got} (wanted {code}), output:\n{out}")
        failed += 1
sys.exit(1 if failed else 0)
