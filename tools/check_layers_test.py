#!/usr/bin/env python3
"""Plants one include fault at a time in a small source tree and checks that check_layers.py names
it, and that the tree without a plant passes.

    check_layers_test.py
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# A tree that keeps every rule: each folder includes its own and lower layers, tests/ anything.
CLEAN = {
    "support/strings.h": '#pragma once\n#include <string>\n',
    "units/records.h": '#pragma once\n#include "support/strings.h"\n',
    "plane/matrix.h": '#pragma once\n#include "units/records.h"\n',
    "grids/geoid.h": '#pragma once\n#include "units/records.h"\n',
    "geodesy/datum.h": '#pragma once\n#include "grids/geoid.h"\n#include "plane/matrix.h"\n',
    "geodesy/datum.cpp": '#include "geodesy/datum.h"\n#include "datum.h"\n',
    "translation/chain.h": '#pragma once\n',
    "translation/chain.cpp": '#include "geodesy/datum.h"\n',
    "registry/registry.h": '#pragma once\n',
    "registry/registry.cpp": '#include <proj.h>\n#include "geodesy/datum.h"\n',
    "gis/gis.cpp": '#include <gdal_priv.h>\n#include <ogrsf_frmts.h>\n#include "translation/chain.h"\n',
    "net/http.h": '#pragma once\n',
    "net/http.cpp": '#include <QTcpSocket>\n#include "support/strings.h"\n',
    "ui/window.h": '#pragma once\n#include <QWidget>\n#include "translation/chain.h"\n',
    "app/desktop/main.cpp": '#include "ui/window.h"\n',
    "app/cli/main.cpp": '#include "app/cli/cli.h"\n#include "net/http.h"\n',
    "app/cli/cli.h": '#pragma once\n',
    "tests/ui/window_test.cpp": '#include "ui/window.h"\n#include "window_test.moc"\n',
    "tests/grids/support.h": '#pragma once\n',
    "tests/support/zip_test.cpp": '#include "../grids/support.h"\n',
    # An include inside a block comment is no include.
    "translation/notes.h": '#pragma once\n/* once:\n#include "ui/window.h"\n*/\n',
}

# (what is planted: {path: text appended}, a piece of the fault message expected)
PLANTS = [
    ({"geodesy/datum.h": '#include "translation/chain.h"\n'}, "geodesy/ includes translation/, a higher layer"),
    ({"units/records.h": '#include "support/../translation/chain.h"\n'}, "units/ includes translation/, a higher layer"),
    ({"plane/matrix.h": '#include "grids/geoid.h"\n'}, "plane/ includes grids/, which sits beside it"),
    ({"grids/geoid.h": '#include "plane/matrix.h"\n'}, "grids/ includes plane/, which sits beside it"),
    ({"translation/chain.cpp": '#include "registry/registry.h"\n'}, "translation/ includes registry/"),
    ({"net/http.cpp": '#include "ui/window.h"\n'}, "net/ includes ui/, a higher layer"),
    ({"support/strings.h": '#include "tests/grids/support.h"\n'}, "support/ includes tests/"),
    ({"app/cli/main.cpp": '#include "ui/window.h"\n'}, "the command line opens no window"),
    ({"app/desktop/main.cpp": '#include "app/cli/cli.h"\n'}, "app/desktop/ includes app/cli/, another program"),
    ({"registry/registry.cpp": '#include <QString>\n'}, "the engine (registry/) builds without Qt"),
    ({"support/strings.h": '#include <QtCore/QString>\n'}, "the engine (support/) builds without Qt"),
    ({"geodesy/datum.cpp": '#include <proj.h>\n'}, "only registry/ reads PROJ"),
    ({"translation/chain.cpp": '#include <ogr_spatialref.h>\n'}, "only gis/ reads GDAL"),
    ({"gis/gis.cpp": '#include "registry/registry.h"\n'}, "gis/ includes registry/, which sits beside it"),
    ({"gis/gis.cpp": '#include <QString>\n'}, "the engine (gis/) builds without Qt"),
    ({"support/strings.h": '#include "support/strings.h"\n'}, "include circle: support/strings.h -> support/strings.h"),
    ({"units/records.h": '#include "units/other.h"\n', "units/other.h": '#pragma once\n#include "records.h"\n'},
     "include circle: units/other.h -> units/records.h -> units/other.h"),
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, CLEAN)
        faults = check_layers.check(root)[0]
        if faults:
            failures.append("the clean tree has faults: " + "; ".join(faults))
    for plant, expected in PLANTS:
        with tempfile.TemporaryDirectory() as root:
            files = dict(CLEAN)
            for path, text in plant.items():
                files[path] = files.get(path, "") + text
            make_tree(root, files)
            faults = check_layers.check(root)[0]
            if not any(expected in fault for fault in faults):
                failures.append(f"planted {sorted(plant)}: expected '{expected}', got {faults}")
            elif len(faults) != 1:
                failures.append(f"planted {sorted(plant)}: one fault expected, got {faults}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        return 1
    print(f"check_layers_test: the clean tree passes, {len(PLANTS)} planted faults are found")
    return 0


if __name__ == "__main__":
    sys.exit(main())
