#!/usr/bin/env python3
"""Writes the tie-point catalogue fixture and its expected fit values.

The expected affine parameters and residuals come from an exact rational least-squares solution
(Python's fractions module) of the points that the catalogue's normalising step keeps: values
rounded to millimetres, sorted by their fields, a point dropped when it lies within 0.1 m of a
point kept before it.

Run: python3 tests/reference/make_tie_points.py   (from the repository root)
Writes tests/data/tie_points/Datums.ini and tests/data/tie_points/expected.csv.
"""
from decimal import Decimal, getcontext
from fractions import Fraction as F
import os

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "tie_points")


def shifted(points, dn, de, dh=0.0):
    return [(n, e, h, n + dn, e + de, h + dh) for (n, e, h) in points]


BASE = [(5500000.0, 300000.0, 100.0), (5501000.0, 300000.0, 110.0), (5500000.0, 301000.0, 120.0),
        (5501000.0, 301000.0, 130.0), (5500500.0, 300500.0, 140.0)]

# Block form, 4 columns: a pure shift (+10 N, -20 E) with the middle point 3 m off in the north, and a
# near-duplicate of the first point (8 cm further east: within 0.1 m of it).
BLOCK4 = shifted(BASE, 10.0, -20.0)
BLOCK4[4] = (BLOCK4[4][0], BLOCK4[4][1], 0, BLOCK4[4][3] + 3.0, BLOCK4[4][4], 0)
BLOCK4_ROWS = BLOCK4[:1] + [(5500000.0, 300000.08, 0, 5500010.0, 299980.08, 0)] + BLOCK4[1:]

# Line form, 6 columns: a shift with a small rotation, heights 2.5 m apart throughout.
def rotated(points, angle_ppm, dn, de, dh):
    out = []
    for (n, e, h) in points:
        dn_ = n - 5500000.0
        de_ = e - 300000.0
        k = angle_ppm * 1e-6
        out.append((n, e, h, round(5500000.0 + dn_ - k * de_ + dn, 3), round(300000.0 + de_ + k * dn_ + de, 3), h + dh))
    return out

LINE6 = rotated(BASE, 20.0, 5.0, 7.0, 2.5)

# Block form, 6 columns, then a key line after the block.
MIXED = shifted(BASE[:4], 1.0, 2.0, -1.0)

# Block form, 4 columns: the second point lies 1 km from the first at the same distance from the
# origin (within a millimetre), so a rule that compared distances from the origin would drop it.
# The shift is not exact (the second point 0.5 m off in the north), so every kept point counts.
def same_radius_points():
    r2 = F(5500000) ** 2 + F(300000) ** 2
    n = Decimal(int(r2 - F(301000) ** 2)).sqrt()
    second = (float(round(n, 3)), 301000.0, 0.0)
    pts = [(5500000.0, 300000.0, 0.0), second, (5501000.0, 300000.0, 0.0), (5501000.0, 301000.0, 0.0)]
    rows = shifted(pts, 4.0, -6.0)
    rows[1] = (rows[1][0], rows[1][1], 0, rows[1][3] + 0.5, rows[1][4], 0)
    return rows

SAME_RADIUS = same_radius_points()


def fmt(v):
    return ("%.3f" % v).rstrip("0").rstrip(".") if v != int(v) else "%d" % v


def row_text(r, columns):
    vals = r if columns == 6 else (r[0], r[1], r[3], r[4])
    return " ".join(fmt(v) for v in vals)


def normalise(rows):
    rows = [tuple(F(round(v, 3)).limit_denominator(1000) for v in r) for r in rows]
    rows.sort()
    kept = []
    for r in rows:
        if any(dist(r, k) < Decimal("0.1") for k in kept):
            continue
        kept.append(r)
    return kept


def dist(r, k):
    v = (r[0] - k[0]) ** 2 + (r[1] - k[1]) ** 2
    return Decimal(v.numerator).sqrt() / Decimal(v.denominator).sqrt()


def det3(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


def solve3(m, r):
    d = det3(m)
    out = []
    for k in range(3):
        mk = [list(row) for row in m]
        for i in range(3):
            mk[i][k] = r[i]
        out.append(det3(mk) / d)
    return out


def affine(rows):
    n = len(rows)
    sx = sum(r[0] for r in rows); sy = sum(r[1] for r in rows)
    sxx = sum(r[0] * r[0] for r in rows); sxy = sum(r[0] * r[1] for r in rows); syy = sum(r[1] * r[1] for r in rows)
    m = [[F(n), sx, sy], [sx, sxx, sxy], [sy, sxy, syy]]
    cx = solve3(m, [sum(r[3] for r in rows), sum(r[0] * r[3] for r in rows), sum(r[1] * r[3] for r in rows)])
    cy = solve3(m, [sum(r[4] for r in rows), sum(r[0] * r[4] for r in rows), sum(r[1] * r[4] for r in rows)])
    return cx[0], cy[0], cx[1], cx[2], cy[1], cy[2]


def fit(name, rows):
    kept = normalise(rows)
    x0, y0, a11, a12, a21, a22 = affine(kept)
    best, index = Decimal(0), 0
    for i, r in enumerate(kept, 1):
        rx = r[3] - (x0 + a11 * r[0] + a12 * r[1])
        ry = r[4] - (y0 + a21 * r[0] + a22 * r[1])
        v = rx * rx + ry * ry
        length = Decimal(v.numerator).sqrt() / Decimal(v.denominator).sqrt()
        if length > best:
            best, index = length, i
    shiftz = sum(r[5] - r[2] for r in kept) / len(kept)
    return [name, len(kept)] + ["%.12f" % float(v) for v in (x0, y0)] + ["%.18f" % float(v) for v in (a11, a12, a21, a22)] + \
        [index, "%.9f" % best, "%.6f" % float(shiftz)]


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["; Tie-point fixture written by tests/reference/make_tie_points.py",
             "[Plain GK]", "a=6378245", "f=298.3", "",
             "[Block4]", "a=6378245", "f=298.3", "ZoneSize=3", "TiePoints",
             "; source N, E; destination N, E"]
    for k, r in enumerate(BLOCK4_ROWS):
        sep = "\t" if k % 2 else "  "
        lines.append(sep.join(row_text(r, 4).split(" ")))
    lines += ["GridReverse=1", "",
              "[Line6]", "a=6378245", "f=298.3"]
    for k, r in enumerate(LINE6, 1):
        lines.append("TiePoint%d=%s" % (k, row_text(r, 6)))
        if k == 2:
            lines.append("; a comment between the tie-point lines")
    lines += ["",
              "[Mixed]", "a=6378245", "f=298.3", "TIEPOINTS"]
    lines += [row_text(r, 6) for r in MIXED]
    lines += ["KeepZ=1", "",
              "[Same radius]", "a=6378245", "f=298.3", "TiePoints"]
    lines += [row_text(r, 4) for r in SAME_RADIUS]
    lines += ["",
              "[Not loaded]", "a=6378245", "f=298.3", "TiePoints", "Scale=0.9996", "",
              "[Affine keys]", "a=6378245", "f=298.3", "AffRotation=0.001", "AffScale=1.00001",
              "AffTransN=12.5", "AffTransE=-3.25", "AffTransH=1.5", ""]
    with open(os.path.join(OUT, "Datums.ini"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    rows = [fit("Block4", BLOCK4_ROWS), fit("Line6", LINE6), fit("Mixed", MIXED), fit("Same radius", SAME_RADIUS)]
    with open(os.path.join(OUT, "expected.csv"), "w") as f:
        f.write("# exact rational least squares: python3 tests/reference/make_tie_points.py\n")
        f.write("name,kept,X0,Y0,A11,A12,A21,A22,ResInd,MaxRes,ShiftZ\n")
        for r in rows:
            f.write(",".join(str(v) for v in r) + "\n")


if __name__ == "__main__":
    main()
