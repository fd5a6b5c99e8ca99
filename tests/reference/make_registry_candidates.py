#!/usr/bin/env python3
"""Reference lists of the operations the EPSG registry offers between reference systems, and
reference points of rows added with a chosen one.

tests/data/registry_candidates.tsv: for each pair of PAIRS, every operation of
    projinfo -s EPSG:A -t EPSG:B --spatial-test intersects -o PROJJSON
in projinfo's order: the EPSG codes of its transformations (an operation's own id, or the ids of
the transformation steps of a concatenated one; "EPSG", "DERIVED_FROM(EPSG)" and "INVERSE(EPSG)"
ids alike), its name, its accuracy in metres as the summary line states it (empty for "unknown
accuracy"), the name of its area of use (empty for "unknown domain of validity") and that area's box (empty where PROJJSON gives none, as
for a conversion). B empty stands for WGS 84 (EPSG:4326), as catalogue candidates takes it.

tests/data/registry_via_references.csv: for each operation of VIA (a transformation to WGS 84 of
EPSG:28405 Pulkovo 1942 / Gauss-Kruger zone 5), grid points inside its area of use and their WGS 84
latitude and longitude by `cct` on the pipeline
    projinfo -s EPSG:28405 -t EPSG:4326 --spatial-test intersects -o PROJ
gives for that operation. The grid points are cct's inverse of the chosen latitudes and
longitudes rounded to the millimetre; the reference is cct's forward of the rounded points.

Run from the repository root (PROJ's database and cct are local; nothing is fetched):
    tests/reference/make_registry_candidates.py
"""
import json
import re
import subprocess

PAIRS = [
    ("28405", ""), ("4284", ""), ("28405", "32635"), ("31467", ""), ("4314", "4258"),
    ("4230", ""), ("23031", ""), ("4267", ""), ("26717", ""), ("4202", ""),
    ("4277", ""), ("27700", ""), ("5561", ""), ("5563", ""), ("2154", ""),
    ("4152", ""), ("2236", ""), ("4326", "28405"), ("4284", "4258"), ("3857", ""),
    ("4272", "4167"), ("2180", ""),
]

# Operation code -> latitude, longitude points inside the operation's area and zone 5 (24 to 30 E).
VIA = {
    "15865": [(50.0, 27.0), (47.5, 29.2), (55.2, 25.1)],   # Pulkovo 1942 to WGS 84 (16), 4.5 m
    "5044": [(57.8, 28.5), (56.1, 29.4), (59.3, 29.8)],    # (20), 3 m, Russian Federation
    "1290": [(56.5, 25.5), (57.5, 27.0), (56.9, 26.1)],    # (6), 4 m, Latvia
}

SEPARATOR = re.compile(r"-------------------------------------\nOperation No\. \d+:\n\n")


def run(args, text=None):
    return subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout


def projinfo(a, b, output):
    command = ["projinfo", "-s", "EPSG:" + a, "-t", "EPSG:" + (b or "4326"), "--spatial-test", "intersects",
               "-o", output]
    parts = SEPARATOR.split(run(command))[1:]
    return " ".join(command), parts


def parse(part):
    """The operation's PROJJSON: the first JSON object after the summary line."""
    return json.JSONDecoder().raw_decode(part[part.index("{"):])[0]


def code_of(obj):
    ident = obj.get("id")
    if ident and ident.get("authority") in ("EPSG", "DERIVED_FROM(EPSG)", "INVERSE(EPSG)"):
        return str(ident["code"])
    return None


def codes(op):
    """The operation's own code, else the codes of the transformations among its steps."""
    if code_of(op):
        return [code_of(op)]
    return [code_of(s) for s in op.get("steps", []) if s["type"] != "Conversion" and code_of(s)]


def candidates():
    lines = ["# The operations the EPSG registry offers between reference systems, in projinfo's order.",
             "# Made by tests/reference/make_registry_candidates.py with, for each pair:"]
    rows = []
    for a, b in PAIRS:
        command, parts = projinfo(a, b, "PROJJSON")
        lines.append("#   " + command)
        for index, part in enumerate(parts):
            op = parse(part)
            box = op.get("bbox", {})
            # The accuracy as projinfo states it on the summary line "ID, NAME, ACCURACY, AREA"
            # (a concatenated operation's is its steps' sum; PROJJSON gives it for one step only).
            summary = part.split("\n", 1)[0]
            rest = summary[summary.index(", " + op["name"] + ", ") + len(op["name"]) + 4:]
            accuracy, _, area = rest.partition(", ")
            accuracy = str(float(accuracy[:-2])) if accuracy.endswith(" m") else ""
            # A conversion's PROJJSON has no area; the summary names it.
            for suffix in (", has ballpark transformation", ", at least one grid missing"):
                area = area.replace(suffix, "")
            if area == "unknown domain of validity":
                area = ""
            rows.append("\t".join([a, b, str(index + 1), "+".join(codes(op)) or "-", op["name"], accuracy,
                                   op.get("area", area),
                                   *(str(box.get(k, "")) for k in
                                     ("west_longitude", "south_latitude", "east_longitude", "north_latitude"))]))
    lines.append("\t".join(["from", "to", "index", "codes", "name", "accuracy", "area", "west", "south", "east",
                            "north"]))
    with open("tests/data/registry_candidates.tsv", "w", encoding="utf-8") as out:
        out.write("\n".join(lines + rows) + "\n")


def pipelines():
    _, parts = projinfo("28405", "", "PROJ")
    _, json_parts = projinfo("28405", "", "PROJJSON")
    found = {}
    for text, json_text in zip(parts, json_parts):
        op = parse(json_text)
        pipeline = " ".join(text[text.index("+proj=pipeline"):].split())
        for code in codes(op):
            found[code] = pipeline
    return found


def via_references():
    found = pipelines()
    rows = ["# Grid points of EPSG:28405 (northing, easting, metres) and their WGS 84 latitude and longitude",
            "# by cct on the pipeline of the operation through the Helmert set `via` (see",
            "# tests/reference/make_registry_candidates.py):"]
    rows.append("via,northing,easting,latitude,longitude")
    for via, points in VIA.items():
        pipeline = found[via].split()
        rows.insert(3, "#   cct -d 12 " + " ".join(pipeline))
        grid = run(["cct", "-I", "-d", "4"] + pipeline, "".join(f"{lat} {lon} 0 0\n" for lat, lon in points))
        for line in grid.splitlines():
            north, east = (round(float(v), 3) for v in line.split()[:2])
            forward = run(["cct", "-d", "12"] + pipeline, f"{north:.3f} {east:.3f} 0 0\n").split()
            rows.append(f"{via},{north:.3f},{east:.3f},{forward[0]},{forward[1]}")
    with open("tests/data/registry_via_references.csv", "w", encoding="utf-8") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    candidates()
    via_references()
