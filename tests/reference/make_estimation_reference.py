#!/usr/bin/env python3
"""Writes the estimation fixture: common-point sets and their least-squares solutions.

Each set is a list of common-point pairs (as `estimate --pairs` reads them) with the model to fit,
the points switched off, and what an independent least-squares solution gives: the parameters with
their standard deviations, sigma0, the degrees of freedom, the largest correlation, and for every
point its residuals, redundancy numbers, w values and flag, and the probable blunder.

The solution here is independent of the program's: it fits the parameters the reports print (the
shifts at the grid's or the earth's origin, not about the centroid), by numpy's QR factorisation of
the column-scaled Jacobian of the observations (Gauss-Newton for the 7-parameter Helmert and the fixed-scale
similarity, until the step no longer changes the parameters), and it takes the redundancy numbers
from the orthonormal factor (r = 1 - |row of Q|^2) instead of the inverse normal matrix. Where double
precision cannot resolve the parameters (shifts at an origin millions of metres from the points),
the normal equations are solved in exact rational arithmetic on the numbers as written.

Definitions (the program's, see translation/estimation_fit.h): every coordinate of a used point is
an observation of unit weight; sigma0^2 = v'v / dof; Cov = sigma0^2 (A'A)^-1; w of a used point's
coordinate = v / (s sqrt(r)) with s^2 = (v'v - v_p' Qvv_p^-1 v_p) / (dof - k) (sigma0 without the
point); w of a point switched off = v / (sigma0 sqrt(1 + a (A'A)^-1 a')); a point's figure is its
largest |w|, flagged above 3.29; the probable blunder is the used flagged point with the largest.

Every set of ten points or more is written twice more: with a blunder planted in one point (each of
its coordinates moved by 5 sigma of the set's noise, signs at random), and with that point switched
off. A set's pairs are rounded to 0.1 mm as they are written, and the solution is that of the
rounded numbers.

Run: /usr/bin/python3 tests/reference/make_estimation_reference.py   (from the repository root;
needs Debian's python3-numpy). Writes tests/data/estimation/reference_fits.txt.
"""
import math
import os
from fractions import Fraction as F

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "estimation", "reference_fits.txt")
ARCSEC = 180.0 * 3600.0 / math.pi
CRITICAL = 3.29


def reduced(e):
    return e - math.trunc(e / 1e6) * 1e6


# --- Models: residual function and Jacobian in the reported parameters ---------------------------

def helmert_image(p, x):
    dx, dy, dz, rx, ry, rz, s = p
    m = 1 + s
    X, Y, Z = x
    return np.array([m * (X + rz * Y - ry * Z) + dx, m * (-rz * X + Y + rx * Z) + dy, m * (ry * X - rx * Y + Z) + dz])


def helmert_jacobian(p, x):
    _, _, _, rx, ry, rz, s = p
    m = 1 + s
    X, Y, Z = x
    return np.array([[1, 0, 0, 0, -m * Z, m * Y, X + rz * Y - ry * Z],
                     [0, 1, 0, m * Z, 0, -m * X, -rz * X + Y + rx * Z],
                     [0, 0, 1, -m * Y, m * X, 0, ry * X - rx * Y + Z]])


class Model:
    """A model: observation rows per point, predicted values and their Jacobian."""

    def __init__(self, name, vertical="shift"):
        self.name = name
        self.vertical = vertical
        self.plane = name in ("affine", "similarity", "similarity-fixed-scale")

    def coordinates(self):
        if not self.plane:
            return 3
        return 2 if self.vertical == "none" else 3

    def plane_unknowns(self):
        return {"affine": 6, "similarity": 4, "similarity-fixed-scale": 3, "helmert": 7, "translation": 3}[self.name]

    def unknowns(self):
        u = self.plane_unknowns()
        if self.plane:
            u += {"none": 0, "shift": 1, "plane": 3}[self.vertical]
        return u

    # Plane models: p = plane parameters then height parameters; point = (N, E, H) reduced.
    def predict(self, p, src, centroid):
        if self.name == "helmert":
            return helmert_image(p, src), helmert_jacobian(p, src)
        if self.name == "translation":
            return np.array(src) + p[:3], np.eye(3)
        n, e, h = src
        k = self.coordinates()
        f = np.zeros(k)
        J = np.zeros((k, self.unknowns()))
        if self.name == "affine":
            x0, y0, a11, a12, a21, a22 = p[:6]
            f[0] = x0 + a11 * n + a12 * e
            f[1] = y0 + a21 * n + a22 * e
            J[0, [0, 2, 3]] = [1, n, e]
            J[1, [1, 4, 5]] = [1, n, e]
        elif self.name == "similarity":
            x0, y0, a, b = p[:4]
            f[0] = x0 + a * n + b * e
            f[1] = y0 - b * n + a * e
            J[0, :4] = [1, 0, n, e]
            J[1, :4] = [0, 1, e, -n]
        else:
            x0, y0, r = p[:3]
            f[0] = x0 + math.cos(r) * n + math.sin(r) * e
            f[1] = y0 - math.sin(r) * n + math.cos(r) * e
            J[0, :3] = [1, 0, -math.sin(r) * n + math.cos(r) * e]
            J[1, :3] = [0, 1, -math.cos(r) * n - math.sin(r) * e]
        if k == 3:
            u = self.plane_unknowns()
            dn, de = n - centroid[0], e - centroid[1]
            if self.vertical == "shift":
                f[2] = h + p[u]
                J[2, u] = 1
            else:
                f[2] = h + p[u] + p[u + 1] * dn + p[u + 2] * de
                J[2, u:u + 3] = [1, dn, de]
        return f, J

    # Reported parameters (name, unit, value) and their gradient in p.
    def reported(self, p):
        out = []
        u = self.plane_unknowns()
        if self.name == "helmert":
            for k, name in enumerate(["DX", "DY", "DZ"]):
                out.append((name, "m", p[k], np.eye(7)[k]))
            for k, name in enumerate(["RX", "RY", "RZ"]):
                out.append((name, "arcsec", p[3 + k] * ARCSEC, np.eye(7)[3 + k] * ARCSEC))
            out.append(("Scale", "ppm", p[6] * 1e6, np.eye(7)[6] * 1e6))
            return out
        if self.name == "translation":
            return [(name, "m", p[k], np.eye(3)[k]) for k, name in enumerate(["DX", "DY", "DZ"])]
        nu = self.unknowns()
        g = lambda *pairs: sum((np.eye(nu)[i] * v for i, v in pairs), np.zeros(nu))
        out.append(("DN", "m", p[0], g((0, 1))))
        out.append(("DE", "m", p[1], g((1, 1))))
        if self.name == "similarity":
            a, b = p[2], p[3]
            m2 = a * a + b * b
            out.append(("Rotation", "arcsec", math.atan2(b, a) * ARCSEC, g((2, -b / m2 * ARCSEC), (3, a / m2 * ARCSEC))))
            m = math.sqrt(m2)
            out.append(("Scale", "ppm", (m - 1) * 1e6, g((2, a / m * 1e6), (3, b / m * 1e6))))
        elif self.name == "similarity-fixed-scale":
            out.append(("Rotation", "arcsec", p[2] * ARCSEC, g((2, ARCSEC))))
        else:
            a11, a12, a21, a22 = p[2:6]
            sx2, sy2 = a11 * a11 + a21 * a21, a12 * a12 + a22 * a22
            out.append(("RotationX", "arcsec", math.atan2(-a21, a11) * ARCSEC,
                        g((2, a21 / sx2 * ARCSEC), (4, -a11 / sx2 * ARCSEC))))
            out.append(("RotationY", "arcsec", math.atan2(a12, a22) * ARCSEC,
                        g((3, a22 / sy2 * ARCSEC), (5, -a12 / sy2 * ARCSEC))))
            sx, sy = math.sqrt(sx2), math.sqrt(sy2)
            out.append(("ScaleX", "ppm", (sx - 1) * 1e6, g((2, a11 / sx * 1e6), (4, a21 / sx * 1e6))))
            out.append(("ScaleY", "ppm", (sy - 1) * 1e6, g((3, a12 / sy * 1e6), (5, a22 / sy * 1e6))))
        if self.vertical != "none":
            out.append(("DH", "m", p[u], g((u, 1))))
            if self.vertical == "plane":
                out.append(("SlopeN", "ppm", p[u + 1] * 1e6, g((u + 1, 1e6))))
                out.append(("SlopeE", "ppm", p[u + 2] * 1e6, g((u + 2, 1e6))))
        return out


# --- The least-squares solution -------------------------------------------------------------------

def observed(model, point):
    """Source and observed destination values of a pair as the model takes them."""
    s, d = point
    if model.plane:
        return (s[0], reduced(s[1]), s[2]), np.array([d[0], reduced(d[1]), d[2]][:model.coordinates()])
    return tuple(s), np.array(d)


def exact_reduced(e):
    return e - (e.numerator // e.denominator // 1000000) * 1000000 if e >= 0 else e


def exact_observed(model, point):
    """A pair's numbers exactly as the fixture writes them (0.1 mm), the eastings of the plane models
    without their zone millions."""
    s, d = [[F(f"{x:.4f}") for x in xs] for xs in point]
    if model.plane:
        s[1], d[1] = exact_reduced(s[1]), exact_reduced(d[1])
        d = d[:model.coordinates()]
    return s, d


def exact_least_squares(rows, obs):
    """The least-squares solution of rows x = obs in exact rational arithmetic (normal equations)."""
    u = len(rows[0])
    n = [[sum(r[i] * r[j] for r in rows) for j in range(u)] for i in range(u)]
    b = [sum(r[i] * l for r, l in zip(rows, obs)) for i in range(u)]
    for c in range(u):
        pivot = next(k for k in range(c, u) if n[k][c] != 0)
        n[c], n[pivot], b[c], b[pivot] = n[pivot], n[c], b[pivot], b[c]
        for k in range(u):
            if k != c and n[k][c] != 0:
                f = n[k][c] / n[c][c]
                n[k] = [x - f * y for x, y in zip(n[k], n[c])]
                b[k] -= f * b[c]
    return [b[c] / n[c][c] for c in range(u)]


def solve(model, pairs, used):
    srcs = [observed(model, p)[0] for p in pairs]
    obs = [observed(model, p)[1] for p in pairs]
    idx = [i for i in range(len(pairs)) if used[i]]
    centroid = (np.mean([srcs[i][0] for i in idx]), np.mean([srcs[i][1] for i in idx])) if model.plane else None
    k, u = model.coordinates(), model.unknowns()
    p = np.zeros(u)
    if model.name == "helmert":
        # Gauss-Newton from zero until a step no longer changes the parameters.
        for _ in range(50):
            rows, res = [], []
            for i in idx:
                f, J = model.predict(p, srcs[i], centroid)
                rows.append(J)
                res.append(obs[i] - f)
            A = np.vstack(rows)
            l = np.concatenate(res)
            scale = np.linalg.norm(A, axis=0)
            step = np.linalg.lstsq(A / scale, l, rcond=None)[0] / scale
            p = p + step
            if np.all(np.abs(step) <= 1e-14 * np.abs(p)):
                break
        # Double precision leaves the shifts, 6,000 km from the points, a few tenths of a micrometre
        # off the minimum: three more steps on exact normal equations at the numbers as written
        # (the parameters rounded to double precision between steps).
        fsrc = [exact_observed(model, pairs[i])[0] for i in idx]
        fobs = [exact_observed(model, pairs[i])[1] for i in idx]
        for _ in range(3):
            fp = [F(float(x)) for x in p]
            rows, ls = [], []
            for x, d in zip(fsrc, fobs):
                f = helmert_image(fp, x)
                J = helmert_jacobian(fp, x)
                for c in range(3):
                    rows.append(list(J[c]))
                    ls.append(d[c] - f[c])
            p = np.array([float(a + b) for a, b in zip(fp, exact_least_squares(rows, ls))])
        fp = [F(float(x)) for x in p]
        exact = [list(helmert_image(fp, exact_observed(model, pairs[i])[0]) - exact_observed(model, pairs[i])[1])
                 for i in range(len(pairs))]
    else:
        # The plane models and the translation in exact rational arithmetic on the numbers as
        # written: the shifts at the grid's origin lie millions of metres from the points, beyond
        # what double precision resolves to a nanometre. The fixed-scale similarity's rotation comes
        # from Gauss-Newton on the points about their centroid; its shifts, given the rotation, are
        # linear again.
        fsrc = [exact_observed(model, pt)[0] for pt in pairs]
        fobs = [exact_observed(model, pt)[1] for pt in pairs]
        fcentroid = None
        if model.plane:
            fcentroid = (sum(fsrc[i][0] for i in idx) / len(idx), sum(fsrc[i][1] for i in idx) / len(idx))
        rotation = None
        if model.name == "similarity-fixed-scale":
            # The points about their centroids, taken exactly, then in double precision.
            cn, ce = fcentroid
            dn = sum(fobs[i][0] for i in idx) / len(idx)
            de = sum(fobs[i][1] for i in idx) / len(idx)
            centred = [(float(fsrc[i][0] - cn), float(fsrc[i][1] - ce), float(fobs[i][0] - dn), float(fobs[i][1] - de))
                       for i in idx]
            r = 0.0
            for _ in range(50):
                J, res = [], []
                for (n, e, n1, e1) in centred:
                    fn, fe = math.cos(r) * n + math.sin(r) * e, -math.sin(r) * n + math.cos(r) * e
                    res += [n1 - fn, e1 - fe]
                    J += [-math.sin(r) * n + math.cos(r) * e, -math.cos(r) * n - math.sin(r) * e]
                step = float(np.dot(J, res) / np.dot(J, J))
                r += step
                if abs(step) <= 1e-17:
                    break
            rotation = (F(math.cos(r)), F(math.sin(r)), r)

        def linear_rows(i):
            """Jacobian rows and observations of point i in the model's linear parameters."""
            n, e, h = fsrc[i]
            rows, ls = [], []
            if model.name == "translation":
                for c in range(3):
                    rows.append([F(1) if j == c else F(0) for j in range(3)])
                    ls.append(fobs[i][c] - fsrc[i][c])
                return rows, ls
            if model.name == "affine":
                rows += [[F(1), F(0), n, e, F(0), F(0)], [F(0), F(1), F(0), F(0), n, e]]
                ls += [fobs[i][0], fobs[i][1]]
            elif model.name == "similarity":
                rows += [[F(1), F(0), n, e], [F(0), F(1), e, -n]]
                ls += [fobs[i][0], fobs[i][1]]
            else:
                c, s_, _ = rotation
                rows += [[F(1), F(0)], [F(0), F(1)]]
                ls += [fobs[i][0] - (c * n + s_ * e), fobs[i][1] - (-s_ * n + c * e)]
            plane_u = len(rows[0])
            if k == 3:
                width = {"shift": 1, "plane": 3}[model.vertical]
                for r in rows:
                    r += [F(0)] * width
                hrow = [F(0)] * plane_u + [F(1)]
                if model.vertical == "plane":
                    hrow += [n - fcentroid[0], e - fcentroid[1]]
                rows.append(hrow)
                ls.append(fobs[i][2] - h)
            return rows, ls

        rows, ls = [], []
        for i in idx:
            r_, l_ = linear_rows(i)
            rows += r_
            ls += l_
        x = exact_least_squares(rows, ls)
        if rotation is not None:
            x = x[:2] + [None] + x[2:]
        exact = []
        for i in range(len(pairs)):
            r_, l_ = linear_rows(i)
            xs = [v for v in x if v is not None]
            exact.append([sum(a * b for a, b in zip(row, xs)) - l for row, l in zip(r_, l_)])
        p = np.array([float(v) if v is not None else rotation[2] for v in x])
    # The observations' Jacobian at the solution, its QR factors, the residuals.
    rows, vs = [], []
    for i in range(len(pairs)):
        f, J = model.predict(p, srcs[i], centroid)
        rows.append(J)
        # As the reports print them: Helmert and translation estimated minus destination, plane
        # models destination minus estimated. The exact ones (estimated minus observed) where known.
        v = f - obs[i] if exact is None else np.array([float(x) for x in exact[i]])
        vs.append(-v if model.plane else v)
    A = np.vstack([rows[i] for i in idx])
    scale = np.linalg.norm(A, axis=0)
    Q, R = np.linalg.qr(A / scale)
    n_obs = A.shape[0]
    dof = n_obs - u
    omega = sum(float(vs[i] @ vs[i]) for i in idx)
    sigma0 = math.sqrt(omega / dof) if dof > 0 else float("nan")
    Rinv = np.linalg.inv(R)
    Qxx = (Rinv @ Rinv.T) / np.outer(scale, scale)

    reported = model.reported(p)
    G = np.array([g for (_, _, _, g) in reported])
    C = G @ Qxx @ G.T
    params = []
    for j, (name, unit, value, _) in enumerate(reported):
        sigma = sigma0 * math.sqrt(C[j, j]) if dof > 0 else float("nan")
        params.append((name, value, sigma, unit))
    corr = []
    for a in range(len(reported)):
        for b in range(a + 1, len(reported)):
            corr.append((C[a, b] / math.sqrt(C[a, a] * C[b, b]), reported[a][0], reported[b][0]))

    points = []
    row_of = {i: n for n, i in enumerate(idx)}
    for i in range(len(pairs)):
        v = vs[i]
        r = [float("nan")] * k
        w = [float("nan")] * k
        if used[i]:
            qrows = Q[k * row_of[i]:k * row_of[i] + k]
            Qvv = np.eye(k) - qrows @ qrows.T
            r = list(np.diag(Qvv))
            if dof - k > 0:
                without = omega - float(v @ np.linalg.solve(Qvv, v))
                s = math.sqrt(without / (dof - k))
                w = [v[c] / (s * math.sqrt(r[c])) for c in range(k)]
        elif dof > 0:
            a = rows[i] / scale
            z = np.linalg.solve(R.T, a.T)  # R^-T a', so a (A'A)^-1 a' = z' z
            h = np.diag(z.T @ z)
            w = [v[c] / (sigma0 * math.sqrt(1 + h[c])) for c in range(k)]
        figure = max(abs(x) for x in w) if not math.isnan(w[0]) else float("nan")
        points.append((used[i], list(v), r, w, figure, bool(figure > CRITICAL)))
    blunder, worst = None, 0
    for i, pt in enumerate(points):
        if pt[0] and pt[5] and pt[4] > worst:
            worst, blunder = pt[4], i
    return dict(sigma0=sigma0, dof=dof, params=params, corr=corr, points=points, blunder=blunder)


# --- The sets -------------------------------------------------------------------------------------

def geocentric(lat, lon, h, a=6378137.0, f=1 / 298.257223563):
    e2 = f * (2 - f)
    la, lo = math.radians(lat), math.radians(lon)
    n = a / math.sqrt(1 - e2 * math.sin(la) ** 2)
    return ((n + h) * math.cos(la) * math.cos(lo), (n + h) * math.cos(la) * math.sin(lo),
            (n * (1 - e2) + h) * math.sin(la))


def geocentric_set(rng, count, lat, lon, spread_deg, params, sigma, model):
    pairs = []
    for _ in range(count):
        s = geocentric(lat + rng.uniform(-spread_deg, spread_deg), lon + rng.uniform(-spread_deg, spread_deg),
                       rng.uniform(0, 400), 6378245.0, 1 / 298.3)
        d = helmert_image(params, s) if model == "helmert" else np.array(s) + params[:3]
        pairs.append((s, tuple(d + rng.normal(0, sigma, 3))))
    return pairs


def plane_set(rng, count, origin, spread, model, rotation_deg, scale, shift, vertical, slopes, sigma,
              affine=None):
    pairs = []
    pts = [(origin[0] + rng.uniform(0, spread), origin[1] + rng.uniform(0, spread), rng.uniform(100, 300))
           for _ in range(count)]
    cn = np.mean([p[0] for p in pts])
    ce = np.mean([reduced(p[1]) for p in pts])
    r = math.radians(rotation_deg)
    for (n, e, h) in pts:
        er = reduced(e)
        if affine:
            a11, a12, a21, a22 = affine
        else:
            a11, a12, a21, a22 = scale * math.cos(r), scale * math.sin(r), -scale * math.sin(r), scale * math.cos(r)
        dn = shift[0] + a11 * n + a12 * er
        de = shift[1] + a21 * n + a22 * er
        dh = h + shift[2] + slopes[0] * (n - cn) + slopes[1] * (er - ce)
        noise = rng.normal(0, sigma, 3)
        pairs.append(((n, e, h), (dn + noise[0], de - er + e + noise[1], dh + noise[2])))
    return pairs


def rounded(pairs):
    return [(tuple(round(float(x), 4) for x in s), tuple(round(float(x), 4) for x in d)) for (s, d) in pairs]


def sets():
    out = []
    rng = lambda seed: np.random.default_rng(seed)
    arc = 1 / ARCSEC
    # name, model, vertical, pairs, noise sigma, testable for blunders
    out.append(("helmert_regional_12", "helmert", "-", geocentric_set(
        rng(1), 12, 49.0, 31.0, 3.0, [24.5, -121.3, -75.9, 3.2 * arc, -1.7 * arc, 4.4 * arc, 2.5e-6], 0.02, "helmert"),
        0.02, True))
    out.append(("helmert_city_10", "helmert", "-", geocentric_set(
        rng(2), 10, 50.45, 30.52, 0.1, [-23.9, 141.7, 80.2, -0.4 * arc, 3.5 * arc, 5.0 * arc, -48e-6], 0.01, "helmert"),
        0.01, True))
    out.append(("helmert_country_30", "helmert", "-", geocentric_set(
        rng(3), 30, 48.5, 31.5, 7.0, [-3.1, 140.2, 78.9, 0.5 * arc, -0.9 * arc, -1.3 * arc, 50e-6], 0.03, "helmert"),
        0.03, True))
    out.append(("helmert_four_points", "helmert", "-", geocentric_set(
        rng(4), 4, 46.5, 30.7, 1.0, [1.2, -2.5, 0.7, 0.1 * arc, 0.2 * arc, -0.3 * arc, -12e-6], 0.02, "helmert"),
        0.02, False))
    out.append(("translation_16", "translation", "-", geocentric_set(
        rng(5), 16, 51.5, 24.0, 0.5, [-25.0, 141.0, 78.5, 0, 0, 0, 0], 0.02, "translation"), 0.02, True))
    out.append(("translation_one_point", "translation", "-", geocentric_set(
        rng(6), 1, 51.5, 24.0, 0.5, [-25.0, 141.0, 78.5, 0, 0, 0, 0], 0.02, "translation"), 0.02, False))
    out.append(("similarity_plane_12", "similarity", "plane", plane_set(
        rng(7), 12, (5540000.0, 310000.0), 2000.0, "similarity", 5.0, 1 + 50e-6, (-480.0, 2100.0, 3.2), "plane",
        (25e-6, -40e-6), 0.005), 0.005, True))
    out.append(("similarity_shift_15", "similarity", "shift", plane_set(
        rng(8), 15, (5500000.0, 5290000.0), 5000.0, "similarity", -3.0, 1 - 50e-6, (15.3, -2.7, -1.25), "shift",
        (0, 0), 0.01), 0.01, True))
    out.append(("similarity_none_20", "similarity", "none", plane_set(
        rng(9), 20, (6210000.0, 420000.0), 800.0, "similarity", 1.2, 1 + 12e-6, (310.25, -77.5, 0), "shift", (0, 0),
        0.004), 0.004, True))
    out.append(("similarity_two_points", "similarity", "shift", plane_set(
        rng(10), 2, (5540000.0, 310000.0), 1500.0, "similarity", 2.0, 1 + 20e-6, (-12.0, 8.0, 0.5), "shift", (0, 0),
        0.005), 0.005, False))
    out.append(("similarity_three_points_plane", "similarity", "plane", plane_set(
        rng(11), 3, (5540000.0, 310000.0), 1500.0, "similarity", -4.0, 1 - 30e-6, (22.0, -18.0, 1.5), "plane",
        (10e-6, 30e-6), 0.005), 0.005, False))
    out.append(("fixed_scale_plane_10", "similarity-fixed-scale", "plane", plane_set(
        rng(12), 10, (5400000.0, 600000.0), 1200.0, "similarity-fixed-scale", 4.5, 1.0, (3.5, -1.25, 0.75), "plane",
        (-15e-6, 20e-6), 0.006), 0.006, True))
    out.append(("fixed_scale_shift_25", "similarity-fixed-scale", "shift", plane_set(
        rng(13), 25, (5600000.0, 250000.0), 3000.0, "similarity-fixed-scale", -0.5, 1.0, (1250.0, -630.0, -0.4),
        "shift", (0, 0), 0.008), 0.008, True))
    out.append(("affine_shift_11", "affine", "shift", plane_set(
        rng(14), 11, (5450000.0, 320000.0), 2500.0, "affine", 0, 1, (-55.5, 120.25, 2.0), "shift", (0, 0), 0.005,
        affine=(1.00002 * math.cos(0.002), 0.99997 * math.sin(0.0015), -1.00002 * math.sin(0.002),
                0.99997 * math.cos(0.0015))), 0.005, True))
    out.append(("affine_plane_30", "affine", "plane", plane_set(
        rng(15), 30, (5700000.0, 480000.0), 4000.0, "affine", 0, 1, (12.0, -8.0, 0.3), "plane", (30e-6, 12e-6),
        0.01, affine=(0.99996 * math.cos(0.01), 1.00003 * math.sin(0.012), -0.99996 * math.sin(0.01),
                      1.00003 * math.cos(0.012))), 0.01, True))
    return out


def fmt(x):
    if isinstance(x, float) and math.isnan(x):
        return "nan"
    return repr(float(x))


def write_set(lines, name, model, vertical, pairs, used, planted, result):
    lines.append(f"set {name}")
    lines.append(f"model {model}")
    lines.append(f"vertical {vertical}")
    names = [f"P{i + 1}" for i in range(len(pairs))]
    off = [names[i] for i in range(len(pairs)) if not used[i]]
    lines.append("off" + "".join(" " + n for n in off))
    lines.append(f"planted {names[planted] if planted is not None else '-'}")
    for nm, (s, d) in zip(names, pairs):
        lines.append("pair " + nm + " " + " ".join(f"{x:.4f}" for x in s + d))
    lines.append(f"sigma0 {fmt(result['sigma0'])}")
    lines.append(f"dof {result['dof']}")
    for (r, a, b) in result["corr"]:
        lines.append(f"correlation {a} {b} {fmt(r)}")
    for (pname, value, sigma, unit) in result["params"]:
        lines.append(f"param {pname} {fmt(value)} {fmt(sigma)} {unit}")
    for nm, (u, v, rr, w, figure, flagged) in zip(names, result["points"]):
        k = len(v)
        pad = lambda xs: list(xs) + [float("nan")] * (3 - k)
        lines.append("point " + nm + f" {int(u)} " + " ".join(fmt(x) for x in pad(v) + pad(rr) + pad(w)) +
                     f" {fmt(figure)} {int(flagged)}")
    blunder = result["blunder"]
    lines.append(f"blunder {names[blunder] if blunder is not None else '-'}")
    lines.append("end")
    lines.append("")


def main():
    lines = ["; Least-squares solutions of common-point sets for the estimation tests.",
             "; Made by: /usr/bin/python3 tests/reference/make_estimation_reference.py (from the repository root)",
             "; Each set: the model and its vertical part, the points switched off, the point a blunder was",
             "; planted in, the pairs (source then destination: X Y Z, or N E H), then the solution.",
             ""]
    for number, (name, model, vertical, raw, sigma, testable) in enumerate(sets(), start=1):
        pairs = rounded(raw)
        m = Model(model, vertical if vertical != "-" else "none")
        used = [True] * len(pairs)
        write_set(lines, name, model, vertical, pairs, used, None, solve(m, pairs, used))
        if not testable:
            continue
        rng = np.random.default_rng(1000 + number)
        planted = int(rng.integers(len(pairs)))
        k = m.coordinates()
        s, d = pairs[planted]
        d = list(d)
        for c in range(k):
            d[c] += 5 * sigma * (1 if rng.integers(2) else -1)
        blundered = list(pairs)
        blundered[planted] = (s, tuple(round(x, 4) for x in d))
        write_set(lines, name + "_blunder", model, vertical, blundered, used, planted, solve(m, blundered, used))
        off = list(used)
        off[planted] = False
        write_set(lines, name + "_blunder_off", model, vertical, blundered, off, planted, solve(m, blundered, off))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
