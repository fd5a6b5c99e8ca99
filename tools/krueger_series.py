#!/usr/bin/env python3
"""Derives the series of the transverse Mercator in the third flattening n = (a - b) / (a + b), in
exact rational arithmetic, and prints them as the C++ header geodesy/krueger_series.h.

  tools/krueger_series.py check > geodesy/krueger_series.h   the program's table (order 8), after
                                                             comparing the terms to n^6 with the
                                                             published ones (exit 1 if they differ)
  tools/krueger_series.py ORDER                              the table to another order
  tools/krueger_series.py check --compare geodesy/krueger_series.h
                                                             exit 1 unless the file is what it prints

Four relations between latitudes, each a sine series phi' = phi + sum_j k_j(n) sin(2 j phi):
  geodetic -> conformal       (chi from phi)
  conformal -> geodetic       (phi from chi)
  conformal -> rectifying     (Krueger's alpha: zeta = zeta' + sum alpha_j sin(2 j zeta'))
  rectifying -> conformal     (Krueger's beta:  zeta' = zeta - sum beta_j sin(2 j zeta))
and the rectifying radius A = a / (1 + n) * (1 + n^2/4 + n^4/64 + ...). The last two hold for a
complex argument too (the mapping is conformal), which is what makes Krueger's series the
transverse Mercator.

How each is found: a function of a latitude is a Laurent polynomial in w = exp(2 i phi) whose
coefficients are polynomials in n cut after n^ORDER; a sine series composed with another is expanded
in Taylor series of the inner correction (which is O(n)); a series is reversed by iterating
phi = chi - k(phi) ORDER times. The conformal latitude comes from chi = gd(psi0 - eps), psi0 the
isometric latitude of the sphere and eps = e atanh(e sin phi), with gd's derivatives written in
sin phi and cos phi; the rectifying latitude from the meridian's radius of curvature,
a (1 - n)^2 (1 + n) / ((1 + n w) (1 + n / w))^(3/2), integrated term by term.
"""
import sys
from fractions import Fraction as F

ORDER = 8


# --- Laurent polynomials in w with complex rational coefficients, cut after n^ORDER ----------------
# A value: dict (power of w, power of n) -> (real, imaginary) pair of Fractions.
def add(a, b, scale=(F(1), F(0))):
    r = dict(a)
    for key, (br, bi) in b.items():
        sr, si = scale
        vr, vi = br * sr - bi * si, br * si + bi * sr
        ar, ai = r.get(key, (F(0), F(0)))
        r[key] = (ar + vr, ai + vi)
    return {k: v for k, v in r.items() if v != (0, 0)}


def mul(a, b):
    r = {}
    for (wa, na), (ar, ai) in a.items():
        for (wb, nb), (br, bi) in b.items():
            if na + nb > ORDER:
                continue
            key = (wa + wb, na + nb)
            cr, ci = r.get(key, (F(0), F(0)))
            r[key] = (cr + ar * br - ai * bi, ci + ar * bi + ai * br)
    return {k: v for k, v in r.items() if v != (0, 0)}


def const(value, npow=0, wpow=0):
    return {(wpow, npow): (F(value), F(0))}


ONE = const(1)


def power(a, k):
    r = ONE
    for _ in range(k):
        r = mul(r, a)
    return r


def scale_by(a, re, im=F(0)):
    return add({}, a, (F(re), F(im)))


def poly_n(coefficients):  # sum c_k n^k as a value
    return {(0, k): (F(c), F(0)) for k, c in enumerate(coefficients) if c != 0 and k <= ORDER}


# A sine series sum_j k_j sin(2 j x), k_j a list of n-polynomial coefficient lists, as a value:
# sin(2 j x) = (w^j - w^-j) / (2 i).
def from_sines(k):
    r = {}
    for j, coeffs in k.items():
        for p, c in enumerate(coeffs):
            if c == 0 or p > ORDER:
                continue
            r = add(r, {(j, p): (F(0), -F(c) / 2), (-j, p): (F(0), F(c) / 2)})
    return r


def to_sines(v):
    """The sine coefficients k_j(n) of an odd real value (its w^j coefficient is k_j / (2 i))."""
    k = {}
    for (wp, npow), (re, im) in v.items():
        if wp <= 0:
            continue
        k.setdefault(wp, [F(0)] * (ORDER + 1))
        k[wp][npow] += -2 * im  # k / (2 i) = -i k / 2
    return k


def exp_i(v, factor):
    """exp(i * factor * v) for a value v of order n, as a Taylor series."""
    arg = scale_by(v, 0, factor)
    r, term = ONE, ONE
    for m in range(1, ORDER + 1):
        term = scale_by(mul(term, arg), F(1, m))
        r = add(r, term)
    return r


def substitute(outer, inner):
    """outer(y + inner(y)) as sines."""
    q = from_sines(inner)
    r = {}
    for j, coeffs in outer.items():
        p = poly_n(coeffs)
        plus = mul(const(1, 0, j), exp_i(q, 2 * j))     # w^j exp(2 i j Q)
        minus = mul(const(1, 0, -j), exp_i(q, -2 * j))  # w^-j exp(-2 i j Q)
        s = scale_by(add(plus, minus, (F(-1), F(0))), 0, F(-1, 2))  # (plus - minus) / (2 i)
        r = add(r, mul(p, s))
    return to_sines(r)


def compose(outer, inner):
    """The correction of (id + outer) o (id + inner): inner(y) + outer(y + inner(y))."""
    r = substitute(outer, inner)
    for j, coeffs in inner.items():
        r.setdefault(j, [F(0)] * (ORDER + 1))
        r[j] = [a + b for a, b in zip(r[j], coeffs)]
    return r


def reverse(k):
    """The correction of the inverse of id + k: x = y + k(x) solved for x - y."""
    neg = {j: [-c for c in coeffs] for j, coeffs in k.items()}
    g = {}
    for _ in range(ORDER + 1):
        g = substitute(neg, g)  # x = y - k(x), x = y + g(y)
    return g


# --- the conformal latitude ------------------------------------------------------------------------
def conformal_from_geodetic():
    # Polynomials in s = sin phi and c = cos phi: dict (ps, pc, pn) -> Fraction.
    def pmul(a, b):
        r = {}
        for (s1, c1, n1), v1 in a.items():
            for (s2, c2, n2), v2 in b.items():
                if n1 + n2 > ORDER:
                    continue
                key = (s1 + s2, c1 + c2, n1 + n2)
                r[key] = r.get(key, F(0)) + v1 * v2
        return {k: v for k, v in r.items() if v != 0}

    def padd(a, b, f=F(1)):
        r = dict(a)
        for k, v in b.items():
            r[k] = r.get(k, F(0)) + f * v
        return {k: v for k, v in r.items() if v != 0}

    def dphi(a):  # d/dphi: ds = c, dc = -s
        r = {}
        for (ps, pc, pn), v in a.items():
            if ps:
                r = padd(r, {(ps - 1, pc + 1, pn): v * ps})
            if pc:
                r = padd(r, {(ps + 1, pc - 1, pn): -v * pc})
        return r

    # e^2 = 4 n / (1 + n)^2 as a series in n.
    inv1n2 = {}
    for k in range(ORDER + 1):  # (1 + n)^-2 = sum (-1)^k (k + 1) n^k
        inv1n2 = padd(inv1n2, {(0, 0, k): F((-1) ** k * (k + 1))})
    e2 = pmul({(0, 0, 1): F(4)}, inv1n2)
    # eps = e atanh(e s) = sum_k e^(2k) s^(2k-1) / (2k - 1)
    eps, e2k = {}, {(0, 0, 0): F(1)}
    for k in range(1, ORDER + 1):
        e2k = pmul(e2k, e2)
        eps = padd(eps, pmul(e2k, {(2 * k - 1, 0, 0): F(1, 2 * k - 1)}))
    # chi - phi = sum_k (-eps)^k / k! D_k, D_1 = c, D_(k+1) = c d/dphi D_k.
    total, d, epsk, fact = {}, {(0, 1, 0): F(1)}, {(0, 0, 0): F(1)}, 1
    for k in range(1, ORDER + 1):
        epsk = pmul(epsk, padd({}, eps, F(-1)))
        fact *= k
        total = padd(total, pmul(epsk, d), F(1, fact))
        d = pmul({(0, 1, 0): F(1)}, dphi(d))
    # To Laurent form in z = exp(i phi): s = (z - 1/z) / (2 i), c = (z + 1/z) / 2; then w = z^2.
    sz = {(1, 0): (F(0), F(-1, 2)), (-1, 0): (F(0), F(1, 2))}
    cz = {(1, 0): (F(1, 2), F(0)), (-1, 0): (F(1, 2), F(0))}
    v = {}
    for (ps, pc, pn), coeff in total.items():
        term = mul(power(sz, ps), power(cz, pc))
        v = add(v, mul(term, const(coeff, pn)))
    half = {}
    for (zp, pn), val in v.items():
        assert zp % 2 == 0, "odd power of exp(i phi)"
        half[(zp // 2, pn)] = val
    return to_sines(half)


# --- the rectifying latitude -----------------------------------------------------------------------
def binomial_series(exponent, wpow):
    """(1 + n w^wpow)^exponent."""
    r, coeff = {}, F(1)
    for k in range(ORDER + 1):
        r = add(r, const(coeff, k, k * wpow))
        coeff = coeff * (exponent - k) / (k + 1)
    return r


def rectifying_from_geodetic():
    m = mul(binomial_series(F(-3, 2), 1), binomial_series(F(-3, 2), -1))  # dM/dphi / (a (1-n)^2 (1+n))
    b0 = [F(0)] * (ORDER + 1)
    for (wp, pn), (re, im) in m.items():
        if wp == 0:
            b0[pn] += re
    # mu = pi/2 M / M(pi/2) = (integral of m) / b0; the constant term integrates to b0 phi.
    integral = {}
    for (wp, pn), (re, im) in m.items():
        if wp != 0:  # w^j / (2 i j)
            integral = add(integral, {(wp, pn): (im / (2 * wp), -re / (2 * wp))})
    # Divide by b0 (a series starting at 1).
    inv = [F(0)] * (ORDER + 1)
    inv[0] = F(1)
    for k in range(1, ORDER + 1):
        inv[k] = -sum(b0[i] * inv[k - i] for i in range(1, k + 1))
    return to_sines(mul(integral, poly_n(inv))), b0


def rectifying_radius(b0):
    """A (1 + n) / a as a series in n: (1 - n)^2 (1 + n)^2 b0."""
    f = poly_n([1, 0, -2, 0, 1])  # (1 - n^2)^2
    r = mul(f, poly_n(b0))
    return [r.get((0, k), (F(0), F(0)))[0] for k in range(ORDER + 1)]


def series():
    chi = conformal_from_geodetic()
    phi = reverse(chi)
    mu, b0 = rectifying_from_geodetic()
    alpha = compose(mu, phi)          # mu(phi(chi)) - chi
    beta_neg = compose(chi, reverse(mu))  # chi(phi(mu)) - mu = -sum beta sin
    beta = {j: [-c for c in coeffs] for j, coeffs in beta_neg.items()}
    return {"A": rectifying_radius(b0), "chi": chi, "phi": phi, "alpha": alpha, "beta": beta}


# Published sixth-order terms (Karney 2011, eqs. 35-36; the conformal latitude as in PROJ's tmerc).
PUBLISHED = {
    "alpha": {1: [0, F(1, 2), F(-2, 3), F(5, 16), F(41, 180), F(-127, 288), F(7891, 37800)],
              6: [0, 0, 0, 0, 0, 0, F(212378941, 319334400)]},
    "beta": {1: [0, F(1, 2), F(-2, 3), F(37, 96), F(-1, 360), F(-81, 512), F(96199, 604800)],
             2: [0, 0, F(1, 48), F(1, 15), F(-437, 1440), F(46, 105), F(-1118711, 3870720)]},
    "chi": {1: [0, -2, F(2, 3), F(4, 3), F(-82, 45), F(32, 45), F(4642, 4725)]},
    "phi": {1: [0, 2, F(-2, 3), -2, F(116, 45), F(26, 45), F(-2854, 675)]},
}


def check(s):
    ok = True
    for name, rows in PUBLISHED.items():
        for j, want in rows.items():
            got = s[name][j][: len(want)]
            if [F(x) for x in got] != [F(x) for x in want]:
                print(f"{name}_{j}: derived {got}, published {want}", file=sys.stderr)
                ok = False
    want_a = [1, 0, F(1, 4), 0, F(1, 64), 0, F(1, 256), 0, F(25, 16384)]
    if s["A"][: len(want_a)] != want_a[: ORDER + 1]:
        print(f"A: derived {s['A']}", file=sys.stderr)
        ok = False
    return ok


def cpp_header(s):
    names = {"chi": ("kConformalFromGeodetic", "geodetic -> conformal latitude"),
             "phi": ("kGeodeticFromConformal", "conformal -> geodetic latitude"),
             "alpha": ("kKruegerAlpha", "conformal -> rectifying (the forward projection)"),
             "beta": ("kKruegerBeta", "rectifying -> conformal (the inverse; subtracted)")}
    out = [
        "// The coefficients of the transverse Mercator's series in the third flattening n, derived in exact",
        "// rational arithmetic by tools/krueger_series.py (its output, unedited: run it again to change them).",
        "// Row j - 1 of a table is the coefficient of sin(2 j x): n^j (c0 + c1 n + c2 n^2 + ...), each c a",
        "// fraction, terms up to n^kKruegerOrder. kRectifyingRadius: A (1 + n) / a as a series in n^2.",
        "#pragma once",
        "",
        "namespace pelorin {",
        "",
        f"inline constexpr int kKruegerOrder = {ORDER};",
        "",
        "struct TSeriesFraction {",
        "  long long numerator, denominator;",
        "};",
        "",
        "// clang-format off",
    ]
    for key in ["chi", "phi", "alpha", "beta"]:
        name, text = names[key]
        out.append(f"// {text}")
        out.append(f"inline constexpr TSeriesFraction {name}[kKruegerOrder][kKruegerOrder] = {{")
        for j in range(1, ORDER + 1):
            coeffs = s[key][j]
            terms = [f"{{{c.numerator}, {c.denominator}}}" for c in coeffs[j:ORDER + 1]]
            out.append(f"    {{{', '.join(terms)}}},")
        out.append("};")
    a = s["A"]
    out.append("inline constexpr TSeriesFraction kRectifyingRadius[kKruegerOrder / 2 + 1] = {" +
               ", ".join(f"{{{a[k].numerator}, {a[k].denominator}}}" for k in range(0, ORDER + 1, 2)) + "};")
    out += ["// clang-format on", "", "}  // namespace pelorin"]
    return "\n".join(out)


if __name__ == "__main__":
    args = sys.argv[1:]
    want_check = "check" in args
    compare = args[args.index("--compare") + 1] if "--compare" in args else None
    numbers = [a for a in args if a.isdigit()]
    if numbers:
        ORDER = int(numbers[0])
    s = series()
    if want_check and not check(s):
        sys.exit(1)
    text = cpp_header(s) + "\n"
    if compare:
        with open(compare, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{compare} is not what tools/krueger_series.py derives: run it again", file=sys.stderr)
                sys.exit(1)
    else:
        sys.stdout.write(text)
