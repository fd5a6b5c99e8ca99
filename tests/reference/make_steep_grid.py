#!/usr/bin/env python3
"""A small NTv2 grid whose shifts change fast, and PROJ's backward shifts in it.

Writes tests/data/grids/steep.gsb with two sub-grids (NTv2 longitudes positive west):
  STEEP  50 to 50.25 deg N, 10 to 10.25 deg E, 30" spacing. The node shifts (about 1") jump by up
         to 2.4" from node to node, a twelfth of the spacing: one correction step of the backward
         shift leaves up to 9 cm, the iteration to 1e-12 radian needs five or six.
  SWING  50 to 51 deg N, 20 to 21 deg E, 0.1 deg spacing. The latitude shift is the node's distance
         north of 50.5 deg N, so it changes exactly as fast as the position: the backward iteration
         swings between two points for ever and never converges (PROJ reports an error).
The file is written here, by this script, not by the program under test.

Then writes tests/data/grids/steep_inverse_shifts.csv with the inverse shifts PROJ computes,
    cct -d 12 -I +proj=hgridshift +grids=tests/data/grids/steep.gsb
and the forward shifts of the same points,
    cct -d 12 +proj=hgridshift +grids=tests/data/grids/steep.gsb
(longitudes positive east; "none" where cct refuses the point: its inverse did not converge).
"""
import os
import random

from ntv2_writer import cct_output, cct_version, write_grid as write_grid_file

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "grids")
GRID = os.path.join(DATA, "steep.gsb")
TABLE = os.path.join(DATA, "steep_inverse_shifts.csv")


def steep_shifts(row, col):
    """Latitude shift and west-positive longitude shift (arc-seconds) of a node of STEEP; col 0 is
    the eastern edge, as NTv2 orders a row."""
    lat_s = 1.2 * (((row * 3 + col * 5) % 4) - 1.5) / 1.5
    lon_s = 0.9 * (((row * 5 + col * 2) % 3) - 1)
    return lat_s, lon_s


def swing_shifts(row, col):
    return (row - 5) * 360.0, 0.0


# name, south, north, east (west-positive), west (west-positive), spacing, node shifts: arc-seconds
SUBGRIDS = [
    ("STEEP", 50 * 3600.0, 50.25 * 3600.0, -10.25 * 3600.0, -10 * 3600.0, 30.0, steep_shifts),
    ("SWING", 50 * 3600.0, 51 * 3600.0, -21 * 3600.0, -20 * 3600.0, 360.0, swing_shifts),
]


def write_grid():
    write_grid_file(GRID, (6378137.0, 6356752.314, 6378137.0, 6356752.314), SUBGRIDS)


def points():
    """(latitude, longitude positive east): inside STEEP, clear of its edges by more than the
    shifts, and three points of SWING off its middle parallel."""
    rng = random.Random(43)
    pts = [(round(rng.uniform(50.01, 50.24), 9), round(rng.uniform(10.01, 10.24), 9)) for _ in range(14)]
    return pts + [(50.7, 20.3), (50.31, 20.77), (50.92, 20.5)]


def cct(pts, inverse):
    """cct's (latitude, longitude) texts of each point; ("none", "none") for a point cct refuses
    (it prints "# Record N TRANSFORMATION ERROR: ..." and a line with the reason instead)."""
    out = cct_output(GRID, pts, inverse)
    rows = []
    for line in out.splitlines():
        if line.startswith("# Record"):
            rows.append(("none", "none"))
        elif line.strip() and not line.startswith(" ("):
            f = line.split()
            rows.append((f[1], f[0]))
    assert len(rows) == len(pts), out
    return rows


def main():
    write_grid()
    version = cct_version()
    pts = points()
    inverse = cct(pts, True)
    forward = cct(pts, False)
    with open(TABLE, "w") as f:
        f.write("# %s: cct -d 12 [-I] +proj=hgridshift +grids=steep.gsb "
                "(tests/reference/make_steep_grid.py)\n" % version)
        f.write("lat,lon,lat_source,lon_source,lat_forward,lon_forward\n")
        for (lat, lon), (il, io), (fl, fo) in zip(pts, inverse, forward):
            f.write("%.9f,%.9f,%s,%s,%s,%s\n" % (lat, lon, il, io, fl, fo))
    print("wrote", GRID, "and", TABLE)


if __name__ == "__main__":
    main()
