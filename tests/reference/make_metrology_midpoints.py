#!/usr/bin/env python3
"""Reference values for the tie-point plane transformation between its pairs.

An independent implementation, in double precision, of the published model: a least-squares affine
fit of the reference points on the measured points, plus a radial-basis residual surface with the
plane distance as kernel whose nodes are the affine images of the measured points. The pairs are
those of DistortedGrid in tests/plane/metrology_test.cpp; the point asked for is the midpoint of the
first two measured points. Writes tests/data/reference/metrology_midpoints.csv.
"""
import math
import os


def distorted_grid(count, start_north=5500000.0, step=250.0):
    pairs = []
    for k in range(count):
        n = start_north + step * k + 37.0 * math.sin(k * 1.3)
        e = 300000 + 410.0 * math.cos(k * 0.7) + 13.0 * k
        dn = 12.0 + 2e-5 * (e - 300000) + 0.3 * math.sin(k * 0.9)
        de = -7.0 - 2e-5 * (n - 5500000) + 0.2 * math.cos(k * 1.7)
        pairs.append(((n, e), (n + dn, e + de)))
    return pairs


def solve(a, b):
    """Gauss elimination with partial pivoting on copies of a and b."""
    n = len(b)
    a = [row[:] for row in a]
    b = b[:]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        b[c], b[p] = b[p], b[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            for k in range(c, n):
                a[r][k] -= f * a[c][k]
            b[r] -= f * b[c]
    x = [0.0] * n
    for r in reversed(range(n)):
        x[r] = (b[r] - sum(a[r][k] * x[k] for k in range(r + 1, n))) / a[r][r]
    return x


def affine_fit(pairs):
    """Least squares: reference = t + M (measured - centre), solved on centred coordinates."""
    cn = sum(m[0] for m, _ in pairs) / len(pairs)
    ce = sum(m[1] for m, _ in pairs) / len(pairs)
    rows = [[1.0, m[0] - cn, m[1] - ce] for m, _ in pairs]
    normal = [[sum(r[i] * r[j] for r in rows) for j in range(3)] for i in range(3)]
    coeffs = []
    for axis in range(2):
        rhs = [sum(r[i] * ref[axis] for r, (_, ref) in zip(rows, pairs)) for i in range(3)]
        coeffs.append(solve(normal, rhs))
    return lambda p: tuple(c[0] + c[1] * (p[0] - cn) + c[2] * (p[1] - ce) for c in coeffs)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "reference", "metrology_midpoints.csv")
    lines = ["# Reference: tests/reference/make_metrology_midpoints.py (affine least squares + distance-kernel surface)",
             "# the midpoint of the first two measured points of DistortedGrid(count); after-side coordinates in metres",
             "count,affine_n,affine_e,surface_n,surface_e"]
    for count in (4, 20, 29):
        pairs = distorted_grid(count)
        affine = affine_fit(pairs)
        nodes = [affine(m) for m, _ in pairs]
        rho = [(ref[0] - a[0], ref[1] - a[1]) for (_, ref), a in zip(pairs, nodes)]
        d = [[math.dist(p, q) for q in nodes] for p in nodes]
        w = [solve(d, [r[axis] for r in rho]) for axis in range(2)]
        (m0, _), (m1, _) = pairs[0], pairs[1]
        mid = ((m0[0] + m1[0]) / 2, (m0[1] + m1[1]) / 2)
        a = affine(mid)
        s = tuple(a[axis] + sum(math.dist(a, p) * w[axis][i] for i, p in enumerate(nodes)) for axis in range(2))
        lines.append("%d,%.6f,%.6f,%.6f,%.6f" % (count, a[0], a[1], s[0], s[1]))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
