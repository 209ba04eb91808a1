#!/usr/bin/env python3
"""The checks of scripts/layers over small trees: an arrow up fails, between floors (the chart's and the
app's) or between layers, whichever file and floor it comes from and in whichever include form; an arrow
down passes; an include that climbs with ../ fails, up or down, between floors or between layers."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAYERS = os.path.join(ROOT, "scripts", "layers")
FLOORS = {
    "chart": ["core", "component", "objects", "axes", "channels", "parts", "view", "io", "editor"],
    "app": ["kit", "pages", "dialogs", "main"],
}


def tree(files):
    """A tree with the repository's layer table and files."""
    top = tempfile.mkdtemp()
    os.makedirs(os.path.join(top, "docs"))
    shutil.copy(os.path.join(ROOT, "docs", "CONVENTIONS.md"), os.path.join(top, "docs", "CONVENTIONS.md"))
    for folder, floors in FLOORS.items():
        for floor in floors:
            os.makedirs(os.path.join(top, "src", folder, floor))
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
        with open(os.path.join(top, path), "w", encoding="utf-8") as f:
            f.write(text)
    return top


def run(top):
    out = subprocess.run([sys.executable, LAYERS, top], capture_output=True, text=True)
    shutil.rmtree(top)
    return out.returncode, out.stdout


CASES = [
    # name, files, exit code, text the output holds
    ("down", {"src/chart/view/A.cpp": '#include "chart/axes/B.h"\n'}, 0, "every chart include runs down"),
    ("same floor", {"src/chart/io/A.cpp": '#include "chart/io/B.h"\n'}, 0, "every chart include runs down"),
    ("up", {"src/chart/axes/A.cpp": '#include "chart/parts/B.h"\n'}, 1, "axes is below parts"),
    ("a header up to a service", {"src/chart/component/A.h": '#include "chart/io/B.h"\n'}, 1,
     "component is below io"),
    ("one arrow up among arrows down", {"src/chart/channels/A.h": '#include "chart/core/B.h"\n#include "chart/io/C.h"\n'},
     1, "channels is below io"),
    ("no floor", {"src/chart/axes/A.cpp": '#include "chart/stray/B.h"\n'}, 1, "stray is no chart floor"),
    ("a page on the kit", {"src/app/pages/A.cpp": '#include "app/kit/B.h"\n'}, 0, "every app include runs down"),
    ("a dialog on pages and the kit", {"src/app/dialogs/A.cpp": '#include "app/pages/B.h"\n#include "app/kit/C.h"\n'},
     0, "every app include runs down"),
    ("the window on every floor", {"src/app/main/A.h": '#include "app/dialogs/B.h"\n#include "app/kit/C.h"\n'}, 0,
     "every app include runs down"),
    ("the entry point above the floors", {"src/app/A.cpp": '#include "app/main/B.h"\n'}, 0,
     "every app include runs down"),
    ("a page up to the window", {"src/app/pages/A.cpp": '#include "app/main/B.h"\n'}, 1, "pages is below main"),
    ("a dialog up to the window", {"src/app/dialogs/A.h": '#include "app/main/B.h"\n'}, 1, "dialogs is below main"),
    ("the kit up to a dialog", {"src/app/kit/A.h": '#include "app/dialogs/B.h"\n'}, 1, "kit is below dialogs"),
    ("a page up to a dialog", {"src/app/pages/A.cpp": '#include "app/kit/B.h"\n#include "app/dialogs/C.h"\n'}, 1,
     "pages is below dialogs"),
    ("no app floor", {"src/app/pages/A.cpp": '#include "app/stray/B.h"\n'}, 1, "stray is no app floor"),
    ("a page climbing to the window", {"src/app/pages/A.cpp": '#include "../main/TfmMain.h"\n'}, 1,
     "climbs with ../"),
    ("the window climbing down to a page", {"src/app/main/A.cpp": '#include "../pages/B.h"\n'}, 1,
     "climbs with ../"),
    ("the kit climbing out of the app", {"src/app/kit/A.h": '#include "../../model/B.h"\n'}, 1, "climbs with ../"),
    ("a chart floor climbing into the app", {"src/chart/core/A.cpp": '#include "../../app/main/B.h"\n'}, 1,
     "climbs with ../"),
    ("climbing in angle brackets", {"src/app/dialogs/A.cpp": '#include <../main/B.h>\n'}, 1, "climbs with ../"),
    ("climbing after a spaced hash", {"src/app/pages/A.cpp": '  #  include "app/kit/../../app/main/B.h"\n'}, 1,
     "climbs with ../"),
    ("climbing from the entry point", {"src/app/A.cpp": '#include "../app/main/B.h"\n'}, 1, "climbs with ../"),
    ("a page up to the window in angle brackets", {"src/app/pages/A.cpp": "#include <app/main/TfmMain.h>\n"}, 1,
     "pages is below main"),
    ("a page up to the window after a spaced hash", {"src/app/pages/A.cpp": '# include "app/main/TfmMain.h"\n'}, 1,
     "pages is below main"),
    ("a chart floor up, spaced and angled", {"src/chart/axes/A.cpp": "  #  include<chart/io/B.h>\n"}, 1,
     "axes is below io"),
    ("the rules up to the window in angle brackets", {"src/rules/A.cpp": "#include <app/main/TfmMain.h>\n"}, 1,
     "rules may not use app"),
    ("the rules up to the window after a spaced hash", {"src/rules/A.cpp": '# include "app/main/TfmMain.h"\n'}, 1,
     "rules may not use app"),
    ("the rules on the base in angle brackets", {"src/rules/A.cpp": "#include <base/B.h>\n"}, 0,
     "every include is one the table allows"),
    ("a system header in angle brackets", {"src/rules/A.cpp": "#include <sys/socket.h>\n"}, 0,
     "every include is one the table allows"),
    ("dots inside a name", {"src/app/pages/A.cpp": '#include "app/kit/B..h"\n#include "app/kit/..C.h"\n'}, 0,
     "every app include runs down"),
]

failed = 0
for name, files, code, text in CASES:
    got, out = run(tree(files))
    if got != code or text not in out:
        print(f"{name}: exit {got} (wanted {code}), output:\n{out}")
        failed += 1
sys.exit(1 if failed else 0)
