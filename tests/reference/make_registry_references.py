#!/usr/bin/env python3
"""Reference points for the catalogue sections made from the EPSG registry.

For each reference system of the list, pelorin-cli adds its section to a copy of the shipped
catalogue; the comment line of the section names the transformation to WGS 84 it took. PROJ's own
pipeline for the same reference system and the same transformation comes from
`projinfo -s EPSG:CODE -t EPSG:4326 --crs-extent-use none --spatial-test intersects` (the operation
whose name ends with that transformation's name); `cct` runs it on points inside the system's area of use (its bounding box at a quarter and
three quarters of each side, and its centre). The grid coordinates are the pipeline's inverse of
those points rounded to the millimetre (or the thousandth of a foot); the reference longitude and
latitude are the pipeline's forward of the rounded grid coordinates.

Writes tests/data/registry_references.csv; run from the repository root after building:
    tests/reference/make_registry_references.py [path/to/pelorin-cli]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Reference systems with points (tolerance in metres; the Gauss-Krüger series of the catalogue
# stay below a millimetre within the few degrees these points lie from the central meridian).
CODES = [
    # Pulkovo 1942 Gauss-Krüger, 6 and 3 degree zones
    28404, 28407, 28412, 2523,
    # UCS-2000 (Gauss-Krüger and TM zones)
    5562, 6384,
    # UTM north and south on several datums
    32633, 32735, 25832, 26917, 23031, 31983, 28355, 20135, 24047,
    # other transverse Mercator grids: British National Grid, SWEREF99 TM, Poland CS92, NZTM,
    # a US state plane in US feet (Florida East)
    27700, 3006, 2180, 2193, 2236,
    # Lambert conic conformal: LCC Europe, Lambert-93, state planes in US feet, one standard parallel
    3034, 2154, 2227, 2264, 3978, 26191, 2085,
    # polar stereographic: UPS (variant A) and the polar grids of variant B
    32661, 32761, 3995, 3031,
    # web Mercator
    3857,
    # geographic
    4284, 4230, 4277,
]


def run(args, stdin=None):
    return subprocess.run(args, input=stdin, capture_output=True, text=True, check=False)


def op_name_of_section(cli, catalogue, code):
    r = run([cli, "--catalogue", catalogue, "catalogue", "add", f"EPSG:{code}"])
    if r.returncode != 0:
        raise SystemExit(f"EPSG:{code}: pelorin-cli refused: {r.stderr.strip()}")
    for line in r.stdout.splitlines():
        if line.startswith("; datum WGS 84"):
            return None
        if line.startswith("; Helmert to WGS 84: EPSG:"):
            rest = line[len("; Helmert to WGS 84: EPSG:"):]
            rest = rest.split(" ", 1)[1]
            return rest.rsplit(", accuracy", 1)[0]
    raise SystemExit(f"EPSG:{code}: no Helmert comment in\n{r.stdout}")


def pipeline_for(code, op_name, geographic):
    # Every operation of the pair, wherever it is valid: the section's set is chosen on its datum's
    # area of use, which may lie outside the system's own (NAD27 / Cuba Norte takes NAD27's set).
    r = run(["projinfo", "-s", f"EPSG:{code}", "-t", "EPSG:4326", "--crs-extent-use", "none", "--spatial-test",
             "intersects", "--hide-ballpark", "--grid-check", "none", "-o", "PROJ", "--single-line"])
    blocks = r.stdout.split("Operation No. ")[1:]
    for block in blocks:
        lines = [l for l in block.splitlines() if l.strip()]
        header = lines[1]
        name = header.split(", ")[1] if ", " in header else header
        # "unknown id, NAME, accuracy, area": the name may itself hold commas; take what precedes
        # the accuracy column.
        parts = header.split(", ")
        for k in range(2, len(parts) + 1):
            candidate = ", ".join(parts[1:k])
            if op_name is None and (candidate.startswith("Inverse of ") and " + " not in candidate or geographic):
                name = candidate
                break
            if op_name is not None and (candidate == op_name or candidate.endswith("+ " + op_name) or
                                        candidate.endswith("+ Inverse of " + op_name)):
                name = candidate
                break
        else:
            continue
        proj = lines[lines.index("PROJ string:") + 1].strip()
        return name, proj
    raise SystemExit(f"EPSG:{code}: projinfo has no operation through {op_name!r}")


def strip_axis_swaps(pipeline):
    steps = pipeline.split(" +step ")
    head, steps = steps[0], steps[1:]
    if steps and steps[0].startswith("+proj=axisswap"):
        steps = steps[1:]
    if steps and steps[-1] == "+proj=axisswap +order=2,1":
        steps = steps[:-1]
    if any("axisswap" in s for s in steps):
        raise SystemExit(f"unexpected axis swap in {pipeline}")
    return " +step ".join([head] + steps)


def cct(pipeline, points, inverse=False, decimals=12):
    args = ["cct", "-d", str(decimals)] + (["-I"] if inverse else []) + pipeline.split()
    text = "".join(f"{x!r} {y!r} 0\n" for x, y in points)
    r = run(args, text)
    out = []
    for line in r.stdout.splitlines():
        v = line.split()
        out.append((float(v[0]), float(v[1])))
    return out


def bbox(code):
    r = run(["projinfo", f"EPSG:{code}", "-o", "PROJJSON", "-q"])
    b = json.loads(r.stdout)["bbox"]
    return b["west_longitude"], b["south_latitude"], b["east_longitude"], b["north_latitude"]


def main():
    root = os.getcwd()
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/dev/bin/pelorin-cli")
    out_path = os.path.join(root, "tests/data/registry_references.csv")
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for code in CODES:
            catalogue = os.path.join(tmp, f"Datums{code}.ini")
            shutil.copy(os.path.join(root, "data/Datums.ini"), catalogue)
            # The shipped catalogue holds a section named like the web Mercator's registry name.
            if code == 3857:
                r = run([cli, "--catalogue", catalogue, "catalogue", "add", "EPSG:3857", "--name", "Pseudo-Mercator"])
                op = None
            else:
                op = op_name_of_section(cli, catalogue, code)
            r = run(["projinfo", f"EPSG:{code}", "-o", "PROJJSON", "-q"])
            geographic = json.loads(r.stdout)["type"].startswith("Geographic")
            name, proj = pipeline_for(code, op, geographic)
            proj = strip_axis_swaps(proj)
            w, s, e, n = bbox(code)
            if e < w:
                e += 360
            lonlat = [((w + e) / 2, (s + n) / 2)]
            for fx, fy in ((0.25, 0.25), (0.75, 0.75), (0.25, 0.75), (0.75, 0.25)):
                lonlat.append((w + fx * (e - w), s + fy * (n - s)))
            lonlat = [((lon + 180) % 360 - 180, lat) for lon, lat in lonlat]
            if geographic:
                own = [(round(lon, 9), round(lat, 9)) for lon, lat in lonlat]
                ref = cct(proj, own)
                for (lon, lat), (rlon, rlat) in zip(own, ref):
                    rows.append((code, lon, lat, rlon, rlat, op or "none"))
                print(f"EPSG:{code}: {name}", file=sys.stderr)
                continue
            en = cct(proj, lonlat, inverse=True)
            en = [(round(x, 3), round(y, 3)) for x, y in en]
            ref = cct(proj, en)
            for (x, y), (lon, lat) in zip(en, ref):
                rows.append((code, x, y, lon, lat, op or "none"))
            print(f"EPSG:{code}: {name}", file=sys.stderr)
    with open(out_path, "w", newline="\n") as f:
        f.write("# Grid points of reference systems from the EPSG registry and their WGS 84 longitude and\n")
        f.write("# latitude by PROJ (cct on the pipeline projinfo gives for the transformation the section's\n")
        f.write("# comment names). Made by tests/reference/make_registry_references.py.\n")
        f.write("# For geographic systems x and y are the system's own longitude and latitude; the\n")
        f.write("# transformation is none for systems on WGS 84.\n")
        f.write("code,x,y,lon,lat,transformation\n")
        for code, x, y, lon, lat, op in rows:
            f.write(f"{code},{x:.3f},{y:.3f},{lon:.11f},{lat:.11f},{op}\n" if abs(x) > 400 else
                    f"{code},{x:.9f},{y:.9f},{lon:.11f},{lat:.11f},{op}\n")


if __name__ == "__main__":
    main()
