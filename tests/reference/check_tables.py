#!/usr/bin/env python3
"""Every table of tests/data/tables through pelorin-cli convert --columns, at one and two threads
(the same bytes), each input and its result read with GDAL's CSV driver: no cell that is not a
coordinate differs, the coordinate cells agree with PROJ (cct) on the same operation, and the rows
that cannot be converted are copied as they are (their count is the run's).
Usage: check_tables.py PELORIN_CLI SOURCE_DIR. Without GDAL's Python bindings (Debian python3-gdal)
the check is skipped (exit 77), unless CI is set: then it fails."""
import os
import re
import subprocess
import sys
import tempfile

try:
    from osgeo import gdal, ogr
except ImportError:
    if os.environ.get("CI"):
        print("GDAL's Python bindings are missing (apt-get install python3-gdal)", file=sys.stderr)
        sys.exit(1)
    print("skipped: GDAL's Python bindings are missing (python3-gdal)")
    sys.exit(77)
gdal.UseExceptions()

cli, source_dir = sys.argv[1], sys.argv[2]
data = os.path.join(source_dir, "tests", "data", "tables")
catalogue = os.path.join(source_dir, "data", "Datums.ini")

# PROJ pipelines for cct (cs2cs on +towgs84 strings leaves a height unchanged; the Helmert shift
# moves it): SK-42 Gauss-Kruger zone 5 through the catalogue's Helmert set (coordinate frame), UTM
# zone 35 and geographic WGS 84 (degrees), geocentric WGS 84.
SK42_TO_WGS84 = ("+step +inv +proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=5500000 +y_0=0 +ellps=krass "
                 "+step +proj=cart +ellps=krass +step +proj=helmert +x=25 +y=-141 +z=-78.5 +rx=0 +ry=-0.35 "
                 "+rz=-0.736 +s=0 +convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84")
SK42, GEO, GEOCENT, UTM35 = "sk42", "geo", "geocent", "utm35"
PIPELINES = {
    (SK42, UTM35): SK42_TO_WGS84 + " +step +proj=utm +zone=35 +ellps=WGS84",
    (SK42, GEO): SK42_TO_WGS84 + " +step +proj=unitconvert +xy_in=rad +xy_out=deg",
    (GEO, UTM35): "+step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=utm +zone=35 +ellps=WGS84",
    (GEOCENT, GEO): "+step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad +xy_out=deg",
}
GRID_TO_UTM = ["--from", "1", "--from-type", "grid", "--to", "2", "--to-type", "grid", "--to-zone", "35"]
GRID_TO_GEO = ["--from", "1", "--from-type", "grid", "--to", "2", "--to-type", "geo", "--to-angle", "deg"]

# file, options, GDAL separator, header, cs2cs from/to, source cells (north, east, height), their
# reading (grid / dms / geocentric), the result's reading, rows copied unconverted
CASES = [
    ("pnezd_utf8.csv", ["--columns", "PNEZD"] + GRID_TO_UTM, "COMMA", False, SK42, UTM35, (1, 2, 3), "grid", "grid", 0),
    ("pnezd_cp1251.csv", ["--columns", "PNEZD"] + GRID_TO_UTM, "COMMA", False, SK42, UTM35, (1, 2, 3), "grid", "grid", 0),
    ("penzd_blank.txt", ["--columns", "PENZD", "--delimiter", "blank"] + GRID_TO_UTM, "SPACE", False, SK42, UTM35,
     (2, 1, 3), "grid", "grid", 0),
    ("header_quoted.csv", ["--columns", "PNEZD", "--header"] + GRID_TO_GEO, "COMMA", True, SK42, GEO, (1, 2, 3), "grid",
     "geo", 0),
    ("semicolon_decimal_comma.csv", ["--columns", "PNEZD", "--delimiter", ";"] + GRID_TO_UTM, "SEMICOLON", True, SK42,
     UTM35, (1, 2, 3), "grid", "grid", 0),
    ("tab.txt", ["--columns", "PNEZ", "--delimiter", "tab"] + GRID_TO_GEO, "TAB", False, SK42, GEO, (1, 2, 3), "grid",
     "geo", 0),
    ("crlf_bom.csv", ["--columns", "PNEZD"] + GRID_TO_UTM, "COMMA", False, SK42, UTM35, (1, 2, 3), "grid", "grid", 0),
    ("empty_cells.csv", ["--columns", "PNEZD"] + GRID_TO_UTM, "COMMA", False, SK42, UTM35, (1, 2, 3), "grid", "grid", 1),
    ("short_row.csv", ["--columns", "PNEZD"] + GRID_TO_UTM, "COMMA", False, SK42, UTM35, (1, 2, 3), "grid", "grid", 2),
    ("dms_geographic.csv", ["--columns", "PNEZD", "--header", "--from", "2", "--from-type", "geo", "--from-angle", "dms",
                            "--to", "2", "--to-type", "grid", "--to-zone", "35"], "COMMA", True, GEO, UTM35, (1, 2, 3),
     "dms", "grid", 0),
    ("geocentric.csv", ["--columns", "name,x,y,z", "--header", "--from", "2", "--from-type", "ecef", "--to", "2",
                        "--to-type", "geo", "--to-angle", "dms"], "COMMA", True, GEOCENT, GEO, (1, 2, 3), "geocentric",
     "dms", 0),
    ("enz.csv", ["--columns", "ENZ"] + GRID_TO_UTM, "COMMA", False, SK42, UTM35, (1, 0, 2), "grid", "grid", 0),
    ("custom_columns.csv", ["--columns", "-,name,e,-,n,z"] + GRID_TO_UTM, "COMMA", False, SK42, UTM35, (4, 2, 5),
     "grid", "grid", 0),
]

DMS = re.compile(r"^\s*([-+]?)(\d+)\u00b0(?:(\d+)')?(?:([\d.]+)\")?([NSEW]?)\s*$")


def angle(text):
    m = DMS.match(text)
    if not m:
        raise ValueError("no DMS cell: %r" % text)
    v = int(m.group(2)) + int(m.group(3) or 0) / 60 + float(m.group(4) or 0) / 3600
    return -v if m.group(1) == "-" or m.group(5) in ("S", "W") else v


def number(text, reading):
    text = text.replace(",", ".")
    return angle(text) if reading == "dms" else float(text)


def rows(path, separator, header):
    """The cells of every row as GDAL's CSV driver reads them (a Windows-1251 file recoded first)."""
    with open(path, "rb") as f:
        raw = f.read()
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError:
        recoded = path + ".utf8.csv"
        with open(recoded, "wb") as f:
            f.write(raw.decode("cp1251").encode("utf-8"))
        path = recoded
    link = path + ".csv" if not path.endswith(".csv") else path
    if link != path:
        with open(link, "wb") as f, open(path, "rb") as src:
            f.write(src.read())
    # GDAL 3.6 takes the separator from the first line (the first , ; or tab outside quotes, else
    # blanks); `separator` says what it must find.
    options = ["HEADERS=" + ("YES" if header else "NO"), "AUTODETECT_TYPE=NO",
               "KEEP_SOURCE_COLUMNS=NO"]
    if separator == "SPACE":
        options.append("MERGE_SEPARATOR=YES")
    ds = gdal.OpenEx(link, gdal.OF_VECTOR, allowed_drivers=["CSV"], open_options=options)
    layer = ds.GetLayer(0)
    defn = layer.GetLayerDefn()
    names = [defn.GetFieldDefn(i).GetName() for i in range(defn.GetFieldCount())]
    cells = []
    for feature in layer:
        cells.append([feature.GetFieldAsString(i) if feature.IsFieldSet(i) else None for i in range(len(names))])
    return names, cells


def reference(src, dst, points):
    """The points through PROJ's cct: grid points east first, geographic ones longitude first."""
    text = "".join("%.12f %.12f %.6f\n" % (p if src == GEOCENT else (p[1], p[0], p[2])) for p in points)
    out = subprocess.run(["cct", "-d", "10", "+proj=pipeline"] + PIPELINES[(src, dst)].split(), input=text,
                         capture_output=True, text=True, check=True).stdout
    return [tuple(float(v) for v in line.split()[:3]) for line in out.splitlines() if line.strip()]


failures = []
with tempfile.TemporaryDirectory() as work:
    for (name, options, separator, header, src, dst, columns, reading, result_reading, copied) in CASES:
        source = os.path.join(work, name)
        with open(os.path.join(data, name), "rb") as f, open(source, "wb") as g:
            g.write(f.read())
        outputs = []
        for threads in ("1", "2"):
            out = os.path.join(work, "out%s_%s" % (threads, name))
            run = subprocess.run([cli, "--catalogue", catalogue, "convert", source, out, "--threads", threads] + options,
                                 capture_output=True)
            if run.returncode != (1 if copied else 0):
                failures.append("%s: exit %d: %s" % (name, run.returncode, run.stderr.decode(errors="replace")))
            with open(out, "rb") as f:
                outputs.append(f.read())
        if outputs[0] != outputs[1]:
            failures.append("%s: two threads write other bytes than one" % name)
        in_names, in_rows = rows(source, separator, header)
        out_names, out_rows = rows(os.path.join(work, "out1_" + name), separator, header)
        if len(in_rows) != len(out_rows):
            failures.append("%s: %d rows in, %d out" % (name, len(in_rows), len(out_rows)))
            continue
        coordinate = set(columns)
        for k, (a, b) in enumerate(zip(in_names, out_names)):
            if k not in coordinate and a != b:
                failures.append("%s: header cell %d %r became %r" % (name, k, a, b))
        converted, points, unchanged = [], [], 0
        for i, (a, b) in enumerate(zip(in_rows, out_rows)):
            for k in range(max(len(a), len(b))):
                ca = a[k] if k < len(a) else None
                cb = b[k] if k < len(b) else None
                if k not in coordinate and ca != cb:
                    failures.append("%s row %d: cell %d %r became %r" % (name, i + 1, k, ca, cb))
            if all(a[c] == b[c] for c in columns):
                unchanged += 1
                continue
            p = [number(a[c] or "0", reading if c != columns[2] else "grid") for c in columns]
            points.append(tuple(p))
            converted.append(b)
        if unchanged != copied:
            failures.append("%s: %d rows copied unconverted, %d expected" % (name, unchanged, copied))
        if not points:
            continue
        expected = reference(src, dst, points)
        for b, e in zip(converted, expected):
            got = [number(b[c], result_reading if c != columns[2] else "grid") for c in columns]
            if dst == GEO:
                want, tolerance = (e[1], e[0], e[2]), (3e-8, 3e-8, 0.002)
            elif dst == GEOCENT:
                want, tolerance = e, (0.002,) * 3
            else:
                want, tolerance = (e[1], e[0], e[2]), (0.002, 0.002, 0.002)
            for g, w, t in zip(got, want, tolerance):
                if abs(g - w) > t:
                    failures.append("%s: %s differs from PROJ %s" % (name, got, want))
                    break
        print("%-30s %d rows, %d converted, agree with PROJ" % (name, len(in_rows), len(points)))

for f in failures:
    print("FAIL", f, file=sys.stderr)
sys.exit(1 if failures else 0)
