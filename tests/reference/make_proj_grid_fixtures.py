#!/usr/bin/python3
"""The small GeoTIFF and GTX grids of tests/data/grids/proj/ and PROJ's answers on them.

    /usr/bin/python3 tests/reference/make_proj_grid_fixtures.py     (python3-gdal, numpy, proj-bin, proj-data)

Grids, cut from Debian proj-data's egm96_15.gtx, BETA2007.gsb and ntf_r93.gsb (see proj_grids.py
for the format):
  egm96_crop.tif         EGM96 44..56 N, 20..34 E (49 x 57 nodes): Float32, deflate, 16 x 16 tiles,
                         PixelIsPoint
  egm96_crop_int16.tif   the same nodes as Int16 millimetres (SCALE 0.001), LZW, strips of 5 rows,
                         PixelIsArea, GDAL_NODATA -32768 on the 2 x 2 nodes at 50..50.25 N, 27..27.25 E
  egm96_crop.gtx         the same nodes and missing nodes as GTX (-88.8888)
  egm96_nested.tif       egm96_crop.tif (grid_name EGM96 CROP) and a finer sub-grid INNER (0.125 degree,
                         48..50 N, 24..27 E) holding the crop's bilinear values plus 0.25 m
  beta2007_crop.tif      BETA2007 nodes 50.3..52.6 N, 8.83..12 E (24 x 20), Float32, LZW with the
                         floating-point predictor, strips of 8 rows, contiguous samples, positive_value
                         west, the two accuracy bands
  ntf_r93_crop.tif       ntf_r93 nodes 45..47.3 N, 0.5..2.8 E (24 x 24), Float32, deflate, 16 x 16
                         tiles, separate planes, PixelIsArea
  shift_nested.tif       beta2007_crop (grid_name DHDN90) and a finer sub-grid INNER (half the steps,
                         51..52 N, 9.5..11 E) holding the crop's bilinear shifts plus 0.1" and -0.2"
Points: 100 pseudo-random points per grid (seeded), inside its nodes, none in a cell next to a
missing node. Answers: cct -d 12 +proj=vgridshift +multiplier=1 +grids=FILE (N in metres) and
cct -d 12 +proj=hgridshift +grids=FILE, forward and inverse (-I), on the very files written.
Writes proj_grid_reference.csv: file,lat,lon,n_or_lat,lon_shifted,inverse_lat,inverse_lon ("-" for geoids).
"""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import proj_grids as pg  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "grids", "proj")


def bilinear(g, band, lat, lon):
    y = (g.north - lat) / g.dlat
    x = (lon - g.west) / g.dlon
    i, j = int(np.floor(y)), int(np.floor(x))
    i, j = min(i, g.rows - 2), min(j, g.cols - 2)
    fy, fx = y - i, x - j
    b = g.bands[band]
    return ((1 - fy) * (1 - fx) * b[i, j] + (1 - fy) * fx * b[i, j + 1] + fy * (1 - fx) * b[i + 1, j] +
            fy * fx * b[i + 1, j + 1])


def finer(parent, north, west, rows, cols, add, name):
    dlat, dlon = parent.dlat / 2, parent.dlon / 2
    bands = []
    for k, extra in enumerate(add):
        v = np.empty((rows, cols))
        for r in range(rows):
            for c in range(cols):
                v[r, c] = bilinear(parent, k, north - r * dlat, west + c * dlon) + extra
        bands.append(v)
    return pg.Grid(north, west, dlat, dlon, bands, name, parent.name)


def main():
    os.makedirs(OUT, exist_ok=True)
    egm = pg.read_gtx(os.path.join(pg.PROJ_DATA, "egm96_15.gtx"))
    crop = egm.crop(int(round((90 - 56) / 0.25)), int(round((20 + 180) / 0.25)), 49, 57, "EGM96 CROP")
    with_holes = pg.Grid(crop.north, crop.west, crop.dlat, crop.dlon, [crop.bands[0].copy()])
    hole_r, hole_c = int(round((56 - 50.25) / 0.25)), int(round((27 - 20) / 0.25))
    with_holes.bands[0][hole_r:hole_r + 2, hole_c:hole_c + 2] = np.nan
    pg.write_geoid_tif(os.path.join(OUT, "egm96_crop.tif"), [crop],
                       options=pg.creation_options("DEFLATE", tiled=16))
    pg.write_geoid_tif(os.path.join(OUT, "egm96_crop_int16.tif"), [with_holes], sample="Int16", scale=[0.001],
                       offset=[0.0], nodata=-32768, pixel="Area", options=pg.creation_options("LZW", strip_rows=5))
    pg.write_gtx(os.path.join(OUT, "egm96_crop.gtx"), with_holes)
    inner = finer(crop, 50.0, 24.0, 17, 25, [0.25], "INNER")
    pg.write_geoid_tif(os.path.join(OUT, "egm96_nested.tif"), [crop, inner],
                       options=pg.creation_options("DEFLATE", tiled=16))

    beta = pg.read_gsb(os.path.join(pg.PROJ_DATA, "BETA2007.gsb"))[0]
    beta_crop = beta.crop(int(round((55.3 - 52.6) / 0.1)), int(round((8.833333333333 - 5.5) * 6)), 24, 20)
    pg.write_shift_tif(os.path.join(OUT, "beta2007_crop.tif"), [beta_crop], positive="west", epsg=4314,
                       options=pg.creation_options("LZW", strip_rows=8, interleave="PIXEL", predictor=3))
    ntf = pg.read_gsb(os.path.join(pg.PROJ_DATA, "ntf_r93.gsb"))[0]
    ntf_crop = ntf.crop(int(round((52 - 47.3) / 0.1)), int(round((0.5 + 5.5) / 0.1)), 24, 24)
    ntf_crop.bands = ntf_crop.bands[:2]
    pg.write_shift_tif(os.path.join(OUT, "ntf_r93_crop.tif"), [ntf_crop], pixel="Area", epsg=4275,
                       options=pg.creation_options("DEFLATE", tiled=16))
    shift_parent = pg.Grid(beta_crop.north, beta_crop.west, beta_crop.dlat, beta_crop.dlon, beta_crop.bands[:2],
                           "DHDN90")
    shift_inner = finer(shift_parent, 52.0, 9.5, 21, 19, [0.1, -0.2], "INNER")
    pg.write_shift_tif(os.path.join(OUT, "shift_nested.tif"), [shift_parent, shift_inner], epsg=4314,
                       options=pg.creation_options("DEFLATE", tiled=16))

    version = subprocess.run(["cct", "--version"], capture_output=True, text=True).stdout.strip() or "cct"
    lines = ["# %s on the files of tests/data/grids/proj (tests/reference/make_proj_grid_fixtures.py):" % version,
             "# geoids: cct -d 12 +proj=vgridshift +multiplier=1 +grids=FILE (N, metres);",
             "# shift grids: cct -d 12 +proj=hgridshift +grids=FILE, forward and with -I",
             "file,lat,lon,n_or_lat,lon_shifted,inverse_lat,inverse_lon"]
    hole_south, hole_north = 50.0 - 0.25, 50.25 + 0.25  # cells touching a missing node
    hole_west, hole_east = 27.0 - 0.25, 27.25 + 0.25
    for name, grid, seed in (("egm96_crop.tif", crop, 1), ("egm96_crop_int16.tif", crop, 2),
                             ("egm96_crop.gtx", crop, 3), ("egm96_nested.tif", crop, 4)):
        points = [p for p in pg.random_points(grid, 400, seed)
                  if not (hole_south <= p[0] <= hole_north and hole_west <= p[1] <= hole_east)][:100]
        if name == "egm96_nested.tif":
            points = pg.random_points(pg.Grid(50.0, 24.0, 2.0 / 16, 3.0 / 24, [np.zeros((17, 25))]), 50, 5) + points[:50]
        n = pg.geoid_heights(os.path.join(OUT, name), points)
        lines += ["%s,%.9f,%.9f,%.6f,-,-,-" % (name, lat, lon, v) for (lat, lon), v in zip(points, n)]
    for name, grid, seed in (("beta2007_crop.tif", beta_crop, 6), ("ntf_r93_crop.tif", ntf_crop, 7),
                             ("shift_nested.tif", shift_parent, 8)):
        points = pg.random_points(grid, 100, seed, inset=grid.dlat)
        path = os.path.join(OUT, name)
        forward, backward = pg.shifted(path, points), pg.shifted(path, points, inverse=True)
        lines += ["%s,%.9f,%.9f,%.12f,%.12f,%.12f,%.12f" % (name, lat, lon, f[0], f[1], b[0], b[1])
                  for (lat, lon), f, b in zip(points, forward, backward)]
    with open(os.path.join(OUT, "proj_grid_reference.csv"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
