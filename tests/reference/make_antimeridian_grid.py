#!/usr/bin/env python3
"""A small NTv2 grid across the antimeridian and PROJ's shifts in it.

Writes tests/data/grids/antimeridian.gsb: one sub-grid from 50 to 54 deg N and, in NTv2's
west-positive longitudes, from 176 deg W (E_LONG 633600") to 184 deg W (W_LONG 662400", i.e.
176 deg E), 0.5 deg spacing; its limits run past 180 deg W the way NADCON's Alaska grid converted
to NTv2 does (128 deg W to 194 deg W). The nodes' shifts vary across the grid so that interpolation
shows; the file is written here, by this script, not by the program under test.

Then writes tests/data/grids/antimeridian_shifts.csv with the forward shifts PROJ computes:
    cct -d 12 +proj=hgridshift +grids=tests/data/grids/antimeridian.gsb
and the inverse shifts:
    cct -d 12 -I +proj=hgridshift +grids=tests/data/grids/antimeridian.gsb
at points on both sides of 180 deg (longitudes positive east).
"""
import os

from ntv2_writer import cct_output, cct_version, write_grid as write_grid_file

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "grids")
GRID = os.path.join(DATA, "antimeridian.gsb")
TABLE = os.path.join(DATA, "antimeridian_shifts.csv")

S_LAT, N_LAT = 50 * 3600.0, 54 * 3600.0
E_LONG, W_LONG = 176 * 3600.0, 184 * 3600.0  # west-positive arc-seconds
INC = 0.5 * 3600.0


def node_shifts(row, col):
    """Latitude shift and west-positive longitude shift (arc-seconds) of a node; col 0 is the
    eastern edge, as NTv2 orders a row."""
    lat_s = 0.75 + 0.04 * row - 0.03 * col + 0.002 * row * col + 0.01 * ((row * 7 + col * 3) % 5)
    lon_s = -2.5 + 0.06 * col + 0.02 * row - 0.015 * ((row + 2 * col) % 3)
    return lat_s, lon_s


def write_grid():
    write_grid_file(GRID, (6378206.4, 6356583.8, 6378137.0, 6356752.314),
                    [("ANTIMER", S_LAT, N_LAT, E_LONG, W_LONG, INC, node_shifts)])


# Points (latitude, longitude positive east): both sides of 180 deg, on it, nodes, the limits.
POINTS = [
    (52.2, 179.0), (52.2, 180.0), (52.2, -180.0), (52.2, -179.0), (51.37, 179.73), (51.37, -179.73),
    (53.91, 176.2), (50.05, -176.1), (52.0, 177.5), (52.0, -177.5), (51.0, 176.001), (54.0, -176.0),
    (50.5, 179.999999), (53.5, -179.999999), (52.75, 178.25), (50.9, -178.8),
]


def cct(points, inverse):
    out = cct_output(GRID, points, inverse)
    rows = []
    for line in out.splitlines():
        f = line.split()
        rows.append((float(f[1]), float(f[0])))
    return rows


def main():
    write_grid()
    version = cct_version()
    forward = cct(POINTS, False)
    inverse = cct(POINTS, True)
    with open(TABLE, "w") as f:
        f.write("# %s: cct -d 12 [-I] +proj=hgridshift +grids=antimeridian.gsb "
                "(tests/reference/make_antimeridian_grid.py)\n" % version)
        f.write("lat,lon,lat_forward,lon_forward,lat_inverse,lon_inverse\n")
        for (lat, lon), (fl, fo), (il, io) in zip(POINTS, forward, inverse):
            f.write("%.9f,%.9f,%.12f,%.12f,%.12f,%.12f\n" % (lat, lon, fl, fo, il, io))
    print("wrote", GRID, "and", TABLE)


if __name__ == "__main__":
    main()
