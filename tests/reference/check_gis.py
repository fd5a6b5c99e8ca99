#!/usr/bin/env python3
"""Round trips of point layers through every writable GIS format: each input is made here with GDAL
(the cases below say its system, geometry and attributes), converted by pelorin-cli convert into a
file of the same format at one and at two threads, and read back with GDAL as ogrinfo -al reads it:
the same features in the same order, the same attribute names, types and values (text in several
scripts; a Shapefile with its .cpg), the coordinates as PROJ's cct gives them on the same
transformation within 1 mm, and the reference system written reads back (an EPSG code, or the PROJ
string of a row whose EPSG code is another zone's).
Usage: check_gis.py PELORIN_CLI SOURCE_DIR. Without GDAL's Python bindings (Debian python3-gdal)
the check is skipped (exit 77), unless CI is set: then it fails."""
import os
import subprocess
import sys
import tempfile

try:
    from osgeo import gdal, ogr, osr
except ImportError:
    if os.environ.get("CI"):
        print("GDAL's Python bindings are missing (apt-get install python3-gdal)", file=sys.stderr)
        sys.exit(1)
    print("skipped: GDAL's Python bindings are missing (python3-gdal)")
    sys.exit(77)
gdal.UseExceptions()

cli, source_dir = sys.argv[1], sys.argv[2]
catalogue = os.path.join(source_dir, "data", "Datums.ini")

# The catalogue's rows as PROJ pipelines to WGS 84 (longitude, latitude in radians): SK-42
# Gauss-Kruger zone 5 (row 1, EPSG:28405, Helmert set in the coordinate-frame convention) and zone 4,
# UTM zone 35 (row 2, EPSG:32635), geographic WGS 84 in degrees (row 7, EPSG:4326).
SK42_HELMERT = ("+step +proj=cart +ellps=krass +step +proj=helmert +x=25 +y=-141 +z=-78.5 +rx=0 +ry=-0.35 "
                "+rz=-0.736 +s=0 +convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84")
TO_WGS84 = {
    "sk42z5": "+step +inv +proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=5500000 +y_0=0 +ellps=krass " + SK42_HELMERT,
    "sk42z4": "+step +inv +proj=tmerc +lat_0=0 +lon_0=21 +k=1 +x_0=4500000 +y_0=0 +ellps=krass " + SK42_HELMERT,
    "utm35": "+step +inv +proj=utm +zone=35 +ellps=WGS84",
    "geo": "+step +proj=unitconvert +xy_in=deg +xy_out=rad",
}


def inverse(steps):
    """The pipeline steps the other way round."""
    parts = [s.strip() for s in steps.split("+step") if s.strip()]
    out = []
    for part in reversed(parts):
        out.append(part[len("+inv "):] if part.startswith("+inv ") else "+inv " + part)
    return " ".join("+step " + p for p in out)


def pipeline(src, dst):
    return "+proj=pipeline " + TO_WGS84[src] + " " + inverse(TO_WGS84[dst])


GRID_SK42 = [(5310000.0 + 9000 * k, 5560000.0 + 7000 * k, 120.0 + k) for k in range(5)]  # east, north, height
GEO = [(24.3 + 0.1 * k, 50.1 + 0.08 * k, 150.0 + 2 * k) for k in range(5)]  # longitude, latitude, height
GRID_UTM = [(310000.0 + 8000 * k, 5555000.0 + 6000 * k, 90.0 + k) for k in range(5)]

# Attributes written into every input; each format keeps what it can, and the round trip must keep
# what the input holds.
TEXTS = ["Київ, вул. Хрещатик", "Ωmega ü", "測量点", "plain", "d'Artagnan \"q\""]
FIELDS = [("name", ogr.OFTString, None), ("code", ogr.OFTInteger, None), ("big", ogr.OFTInteger64, None),
          ("ratio", ogr.OFTReal, None), ("day", ogr.OFTDate, None), ("stamp", ogr.OFTDateTime, None),
          ("flag", ogr.OFTInteger, ogr.OFSTBoolean)]


def field_values(k):
    return {"name": TEXTS[k], "code": -k * 7, "big": 2 ** 40 + k, "ratio": 0.125 * k - 1, "day": "2024/03/%02d" % (k + 1),
            "stamp": "2024/03/%02d 10:%02d:30" % (k + 1, k), "flag": k % 2}


# format, ending, driver, the source's system (EPSG code, None: no system), its points, 2-D or 3-D,
# multipoint, options, pipeline from and to, the result's system (EPSG code, a dict of projection
# parameters for a PROJ string, None for none), layer creation options.
CASES = [
    ("GeoPackage", "gpkg", "GPKG", 28405, GRID_SK42, True, False,
     ["--to", "2", "--to-type", "grid", "--to-zone", "35"], "sk42z5", "utm35", 32635, []),
    ("Shapefile", "shp", "ESRI Shapefile", 28405, GRID_SK42, False, False,
     ["--height-field", "H", "--to", "1", "--to-type", "grid", "--to-zone", "4"], "sk42z5", "sk42z4",
     {"central_meridian": 21, "false_easting": 4500000, "scale_factor": 1}, ["ENCODING=UTF-8"]),
    ("GeoJSON", "geojson", "GeoJSON", 4326, GEO, True, True,
     ["--to", "2", "--to-type", "grid", "--to-zone", "35"], "geo", "utm35", 32635, []),
    ("FlatGeobuf", "fgb", "FlatGeobuf", 32635, GRID_UTM, True, False, ["--to", "7"], "utm35", "geo", 4326,
     ["SPATIAL_INDEX=NO"]),
    ("KML", "kml", "KML", 4326, GEO, True, False, ["--to", "7"], "geo", "geo", 4326, []),
    ("GPX", "gpx", "GPX", 4326, GEO, False, False, ["--to", "7"], "geo", "geo", 4326, []),
    ("DXF", "dxf", "DXF", None, GRID_SK42, True, False,
     ["--from", "1", "--from-type", "grid", "--to", "2", "--to-type", "grid", "--to-zone", "35"], "sk42z5", "utm35",
     None, []),
    ("GML", "gml", "GML", 32635, GRID_UTM, True, False, ["--to", "1", "--to-type", "grid", "--to-zone", "5"], "utm35",
     "sk42z5", 28405, []),
]


def make_input(path, driver, epsg, points, three_d, multipoint, layer_options):
    srs = None
    if epsg:
        srs = osr.SpatialReference()
        srs.ImportFromEPSG(epsg)
        srs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    dataset_options = ["GPX_USE_EXTENSIONS=YES"] if driver == "GPX" else []
    ds = ogr.GetDriverByName(driver).CreateDataSource(path, options=dataset_options)
    if multipoint:
        kind = ogr.wkbUnknown
    else:
        kind = ogr.wkbPoint25D if three_d else ogr.wkbPoint
    layer = ds.CreateLayer("waypoints" if driver == "GPX" else "survey", srs, kind, options=layer_options)
    if driver == "GPX":
        fields = []
    elif driver == "Shapefile" or driver == "ESRI Shapefile":
        fields = FIELDS + [("H", ogr.OFTReal, None)]
    else:
        fields = FIELDS
    for name, kind_, subtype in fields:
        d = ogr.FieldDefn(name, kind_)
        if subtype is not None:
            d.SetSubType(subtype)
        layer.CreateField(d)
    defn = layer.GetLayerDefn()
    for k, (x, y, h) in enumerate(points):
        f = ogr.Feature(defn)
        values = field_values(k)
        if driver == "GPX":
            f["name"] = TEXTS[k]
            f["desc"] = "mark %d" % k
            if k != 2:
                f["ele"] = h  # one waypoint without a height
        elif driver == "DXF":
            f["Layer"] = "SURVEY"
        else:
            for name, _, _ in FIELDS:
                if defn.GetFieldIndex(name) >= 0:
                    f[name] = values[name]
            if defn.GetFieldIndex("H") >= 0:
                f["H"] = h
        if multipoint and k == 4:
            g = ogr.Geometry(ogr.wkbMultiPoint25D)
            for dx in (0.0, 0.01):
                p = ogr.Geometry(ogr.wkbPoint25D)
                p.AddPoint(x + dx, y, h)
                g.AddGeometry(p)
        elif three_d:
            g = ogr.Geometry(ogr.wkbPoint25D)
            g.AddPoint(x, y, h)
        else:
            g = ogr.Geometry(ogr.wkbPoint)
            g.AddPoint_2D(x, y)
        f.SetGeometry(g)
        layer.CreateFeature(f)
    ds = None


def read_layer(path):
    """(SRS, field definitions, features: (FID, values, [points]))."""
    ds = ogr.Open(path)
    layer = ds.GetLayer(0)
    defn = layer.GetLayerDefn()
    fields = [(defn.GetFieldDefn(i).GetName(), defn.GetFieldDefn(i).GetType(), defn.GetFieldDefn(i).GetSubType())
              for i in range(defn.GetFieldCount())]
    features = []
    for f in layer:
        g = f.GetGeometryRef()
        pts = []
        if g is not None:
            parts = [g] if g.GetGeometryCount() == 0 else [g.GetGeometryRef(i) for i in range(g.GetGeometryCount())]
            for p in parts:
                pts.append((p.GetX(), p.GetY(), p.GetZ() if p.GetCoordinateDimension() == 3 else None))
        features.append((f.GetFID(), [f.GetField(i) for i in range(len(fields))],
                         g.GetGeometryName() if g is not None else None, pts))
    srs = layer.GetSpatialRef()
    return (srs.Clone() if srs else None), fields, features


def cct(src, dst, points):
    text = "".join("%.12f %.12f %.6f\n" % p for p in points)
    out = subprocess.run(["cct", "-d", "10"] + pipeline(src, dst).split(), input=text, capture_output=True, text=True,
                         check=True).stdout
    return [tuple(float(v) for v in line.split()[:3]) for line in out.splitlines() if line.strip()]


failures = []
with tempfile.TemporaryDirectory() as work:
    for (title, ending, driver, epsg, points, three_d, multipoint, options, src, dst, system, lco) in CASES:
        source = os.path.join(work, "in_%s.%s" % (title, ending))
        make_input(source, driver, epsg, points, three_d, multipoint, lco)
        _, in_fields, in_features = read_layer(source)
        for threads in ("1", "2"):
            out_dir = os.path.join(work, "t" + threads)
            os.makedirs(out_dir, exist_ok=True)
            out = os.path.join(out_dir, "out_%s.%s" % (title, ending))
            run = subprocess.run([cli, "--catalogue", catalogue, "convert", source, out, "--threads", threads] + options,
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append("%s: exit %d: %s" % (title, run.returncode, run.stderr))
                continue
            srs, out_fields, out_features = read_layer(out)
            if out_fields != in_fields:
                failures.append("%s: attributes %s became %s" % (title, in_fields, out_fields))
            if len(out_features) != len(in_features):
                failures.append("%s: %d features in, %d out" % (title, len(in_features), len(out_features)))
                continue
            height_field = "H" if "--height-field" in options else ("ele" if driver == "GPX" else None)
            names = [f[0] for f in in_fields]
            sources, results = [], []
            for (fid_a, va, ga, pa), (fid_b, vb, gb, pb) in zip(in_features, out_features):
                if driver == "GPKG" and fid_a != fid_b:
                    failures.append("%s: FID %d became %d" % (title, fid_a, fid_b))
                if ga != gb or len(pa) != len(pb):
                    failures.append("%s: geometry %s became %s" % (title, ga, gb))
                    continue
                for name, a, b in zip(names, va, vb):
                    if name == height_field or name == "EntityHandle":
                        continue
                    if a != b:
                        failures.append("%s feature %d: %s %r became %r" % (title, fid_a, name, a, b))
                height = va[names.index(height_field)] if height_field else None
                for p, q in zip(pa, pb):
                    h = p[2] if p[2] is not None else (height if height is not None else 0.0)
                    sources.append((p[0], p[1], h))
                    results.append((q[0], q[1], q[2] if q[2] is not None else
                                    (vb[names.index(height_field)] if height is not None else None)))
            expected = cct(src, dst, sources)
            geographic = dst == "geo"
            tolerance = 1e-8 if geographic else 0.001  # degrees (1.1 mm) or metres
            for got, want in zip(results, expected):
                if abs(got[0] - want[0]) > tolerance or abs(got[1] - want[1]) > tolerance or (
                        got[2] is not None and abs(got[2] - want[2]) > 0.001):
                    failures.append("%s: %s differs from PROJ %s" % (title, got, want))
            if isinstance(system, int):
                code = srs.GetAuthorityCode(None) if srs else None
                if code != str(system):
                    failures.append("%s: the result's system is %s, not EPSG:%d" % (title, code, system))
                info = subprocess.run(["ogrinfo", "-al", "-so", out], capture_output=True, text=True).stdout
                if 'ID["EPSG",%d]]' % system not in info:
                    failures.append("%s: ogrinfo does not read back EPSG:%d" % (title, system))
            elif isinstance(system, dict):
                if not srs or not srs.IsProjected():
                    failures.append("%s: the result has no projected system" % title)
                else:
                    for key, value in system.items():
                        if abs(srs.GetProjParm(key) - value) > 1e-9:
                            failures.append("%s: the result's %s is %s, not %s" % (title, key, srs.GetProjParm(key),
                                                                                   value))
                    if abs(srs.GetSemiMajor() - 6378245) > 1e-6:
                        failures.append("%s: the result's ellipsoid is not Krassowsky's" % title)
            if driver == "ESRI Shapefile":
                with open(out[:-4] + ".cpg") as f:
                    if f.read().strip().upper() not in ("UTF-8", "UTF8"):
                        failures.append("%s: the .cpg does not say UTF-8" % title)
        print("%-12s %d features, %d points, agree with PROJ" % (title, len(in_features), len(sources)))

for f in failures:
    print("FAIL", f, file=sys.stderr)
sys.exit(1 if failures else 0)
