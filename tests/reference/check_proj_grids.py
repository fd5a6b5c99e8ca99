#!/usr/bin/python3
"""The whole grids of Debian's proj-data in PROJ's formats through pelorin-cli, against PROJ and
GeographicLib on the very same files (made here, in a temporary folder, with GDAL):

- egm96_15.gtx as it is, and as GeoTIFF: Float32 deflate in 256 x 256 tiles (PixelIsPoint), Float32
  LZW with the floating-point predictor in strips of 16 rows (PixelIsArea), Float32 uncompressed
  big-endian strips, Int16 with SCALE 0.004, and UInt16 with SCALE 0.003 and OFFSET -108 (tiled,
  deflate); and as the headerless 32-bit format of Geoids.ini (Format=SINGLE). 10 000 points over
  the globe: the orthometric height of a point at ellipsoidal height 0 (a conversion run, 8
  decimals) is -N of cct +proj=vgridshift +multiplier=1 on the same file within 0.1 mm; runs on
  one and two threads write the same bytes; the GTX, Float32 GeoTIFF and SINGLE files give the
  same bytes.
- The same UInt16 nodes as a GeographicLib data set (PGM): Interpolation=bicubic equals GeoidEval
  (its cubic) and bilinear equals GeoidEval -l, both within 0.15 mm (GeoidEval prints 4 decimals).
- BETA2007.gsb and ntf_r93.gsb as GeoTIFF: Float32 deflate tiles with separate planes, LZW strips
  with contiguous samples and the predictor, uncompressed strips with positive_value west,
  Float64 big-endian PixelIsArea. 10 000 points each: `grid shift` (forward and --inverse, 11
  decimals) equals cct +proj=hgridshift (and -I) on the same file within 1e-9 degree, and the
  .gsb gives the same values within the last printed decimal.

Usage: check_proj_grids.py PELORIN_CLI. Skipped (exit 77) without python3-gdal, numpy, cct,
GeoidEval or proj-data's grids, unless CI is set: then it fails.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def missing(what):
    if os.environ.get("CI"):
        print(what + " is missing", file=sys.stderr)
        sys.exit(1)
    print("skipped: " + what + " is missing")
    sys.exit(77)


try:
    import numpy as np
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import proj_grids as pg
except ImportError as e:
    missing("GDAL's Python bindings or numpy (python3-gdal, python3-numpy): %s" % e)
for tool in ("cct", "GeoidEval"):
    if not shutil.which(tool):
        missing(tool)
for grid in ("egm96_15.gtx", "BETA2007.gsb", "ntf_r93.gsb"):
    if not os.path.exists(os.path.join(pg.PROJ_DATA, grid)):
        missing(os.path.join(pg.PROJ_DATA, grid) + " (proj-data)")

CLI = sys.argv[1]
POINTS = 10000
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def run(args, text):
    r = subprocess.run([CLI] + args, input=text, capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit("pelorin-cli %s: exit %d\n%s" % (" ".join(args), r.returncode, r.stderr))
    return r


def worst(a, b):
    return float(np.max(np.abs(np.asarray(a, dtype=float) - np.asarray(b, dtype=float))))


def geoids(tmp):
    egm = pg.read_gtx(os.path.join(pg.PROJ_DATA, "egm96_15.gtx"))
    shutil.copy(os.path.join(pg.PROJ_DATA, "egm96_15.gtx"), os.path.join(tmp, "egm96_15.gtx"))
    u16, _ = pg.quantized(egm, 0.003, -108.0)
    variants = {
        "GTX": ("egm96_15.gtx", None),
        "TILED": ("tiled.tif", lambda p: pg.write_geoid_tif(p, [egm], options=pg.creation_options("DEFLATE", tiled=256))),
        "STRIPS": ("strips.tif", lambda p: pg.write_geoid_tif(p, [egm], pixel="Area", options=pg.creation_options(
            "LZW", strip_rows=16, predictor=3))),
        "BIG": ("big.tif", lambda p: pg.write_geoid_tif(p, [egm], options=pg.creation_options(
            strip_rows=1, endianness="BIG"))),
        "INT16": ("int16.tif", lambda p: pg.write_geoid_tif(p, [egm], sample="Int16", scale=[0.004], offset=[0.0],
                                                          options=pg.creation_options("DEFLATE", strip_rows=32))),
        "UINT16": ("uint16.tif", lambda p: pg.write_geoid_tif(p, [u16], sample="UInt16", scale=[0.003], offset=[-108.0],
                                                            options=pg.creation_options("DEFLATE", tiled=128))),
    }
    ini = []
    for model, (name, make) in variants.items():
        if make:
            make(os.path.join(tmp, name))
        ini.append("[%s]\nFileName=%s\n" % (model, name))
    ini.append("[UINT16CUBIC]\nFileName=uint16.tif\nInterpolation=bicubic\n")
    pg.write_single(os.path.join(tmp, "egm96.f32"), egm)
    ini.append("[SINGLE]\nFileName=egm96.f32\nFormat=SINGLE\nColCount=1440\nRowCount=721\nLatBeg=90\nLongBeg=-180\n"
               "LatStep=0.25\nLongStep=0.25\n")
    with open(os.path.join(tmp, "Geoids.ini"), "w") as f:
        f.write("".join(ini))
    models = list(variants) + ["UINT16CUBIC", "SINGLE"]
    with open(os.path.join(tmp, "Datums.ini"), "w") as f:
        f.write("[WGS 84]\na=6378137\nf=298.257223563\n")
        for m in models:
            f.write("[%s]\na=6378137\nf=298.257223563\nGeoid=%s\n" % (m, m))

    rng = np.random.default_rng(1996)
    points = list(zip(rng.uniform(-90, 90, POINTS - 200).tolist(), rng.uniform(-180, 180, POINTS - 200).tolist()))
    points += list(zip(rng.uniform(89, 90, 100).tolist(), rng.uniform(-180, 180, 100).tolist()))
    points += list(zip(rng.uniform(-80, 80, 100).tolist(), rng.uniform(179.75, 180, 100).tolist()))
    lines = "".join("P%d %.9f %.9f 0\n" % (k, lat, lon) for k, (lat, lon) in enumerate(points))
    outputs = {}
    for row, model in enumerate(models, start=2):
        runs = []
        for threads in ("1", "2"):
            r = run(["--data-dir", tmp, "--catalogue", os.path.join(tmp, "Datums.ini"), "convert", "--threads", threads,
                     "--from", "1", "--to", str(row), "--to-height", "orth", "--from-angle", "deg", "--to-angle", "deg"],
                    lines)
            check("%d points converted" % POINTS in r.stderr and "outside" not in r.stderr,
                  "%s: %s" % (model, r.stderr.strip()))
            runs.append(r.stdout)
        check(runs[0] == runs[1], "%s: one and two threads wrote different results" % model)
        outputs[model] = runs[0]
        n = [-float(line.split()[3]) for line in runs[0].splitlines()]
        if model == "UINT16CUBIC":
            # GeographicLib on the same UInt16 nodes: its cubic (the default) and, with -l, bilinear.
            text = "".join("%.9f %.9f\n" % p for p in points)
            pg.write_geographiclib_pgm(os.path.join(tmp, "egm96u16.pgm"), egm, 0.003, -108.0)
            for opts, label, ours in (([], "cubic", n),
                                      (["-l"], "bilinear", [-float(x.split()[3]) for x in outputs["UINT16"].splitlines()])):
                ref = subprocess.run(["GeoidEval", *opts, "-n", "egm96u16", "-d", tmp], input=text, capture_output=True,
                                     text=True, check=True).stdout.split()
                w = worst(ours, [float(v) for v in ref])
                print("UInt16 %-8s against GeoidEval %-2s: largest difference %.2e m" % (label, " ".join(opts), w))
                check(w <= 1.5e-4, "%s: %.2e m from GeoidEval" % (label, w))
            continue
        name = variants[model][0] if model in variants else None
        if name:
            proj = pg.geoid_heights(os.path.join(tmp, name), points)
            w = worst(n, proj)
            print("%-7s %-12s against cct: largest difference %.2e m" % (model, name, w))
            check(w <= 1e-4, "%s: %.2e m from cct" % (model, w))
    for model in ("TILED", "STRIPS", "BIG", "SINGLE"):
        check(outputs[model] == outputs["GTX"], "%s and GTX give different results" % model)


def shift_grids(tmp):
    for source in ("BETA2007.gsb", "ntf_r93.gsb"):
        gsb = os.path.join(pg.PROJ_DATA, source)
        subs = pg.read_gsb(gsb)
        two = [pg.Grid(s.north, s.west, s.dlat, s.dlon, s.bands[:2], s.name, s.parent) for s in subs]
        stem = source.split(".")[0]
        variants = {
            "tiles": lambda p: pg.write_shift_tif(p, subs, options=pg.creation_options("DEFLATE", tiled=16)),
            "strips": lambda p: pg.write_shift_tif(p, subs, options=pg.creation_options(
                "LZW", strip_rows=7, interleave="PIXEL", predictor=3)),
            "west": lambda p: pg.write_shift_tif(p, two, positive="west", options=pg.creation_options()),
            "float64": lambda p: pg.write_shift_tif(p, two, sample="Float64", pixel="Area", options=pg.creation_options(
                "DEFLATE", strip_rows=5, endianness="BIG")),
        }
        points = pg.random_points(subs[0], POINTS, 7, inset=subs[0].dlat)
        text = "".join("%.9f %.9f\n" % p for p in points)
        old = {inv: run(["grid", "shift", gsb] + (["--inverse"] if inv else []), text).stdout for inv in (False, True)}
        for variant, make in variants.items():
            path = os.path.join(tmp, "%s_%s.tif" % (stem, variant))
            make(path)
            for inverse in (False, True):
                out = run(["grid", "shift", path] + (["--inverse"] if inverse else []), text).stdout
                got = [tuple(map(float, line.split())) for line in out.splitlines()]
                proj = pg.shifted(path, points, inverse)
                w = max(worst([g[0] for g in got], [p[0] for p in proj]), worst([g[1] for g in got], [p[1] for p in proj]))
                label = "%s %s%s" % (stem, variant, " inverse" if inverse else "")
                print("%-24s against cct: largest difference %.2e degree" % (label, w))
                check(w <= 1e-9, "%s: %.2e degree from cct" % (label, w))
                before = [tuple(map(float, line.split())) for line in old[inverse].splitlines()]
                w = max(worst([g[0] for g in got], [b[0] for b in before]), worst([g[1] for g in got], [b[1] for b in before]))
                check(w <= 1.01e-11, "%s: %.2e degree from the .gsb" % (label, w))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        geoids(tmp)
        shift_grids(tmp)
    if failures:
        print("\n".join(failures), file=sys.stderr)
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
