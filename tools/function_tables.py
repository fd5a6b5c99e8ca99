#!/usr/bin/env python3
"""Prints geodesy/function_tables.h: the table values of the extended-precision arctangent,
inverse hyperbolic tangent and exponential of geodesy/trig.h, each rounded to the nearest 64-bit
mantissa from 200-bit values (mpmath: Debian python3-mpmath).

  tools/function_tables.py > geodesy/function_tables.h
"""
import mpmath

mpmath.mp.prec = 200


def literal(x):
    """x as a C++ hexadecimal long double literal, rounded to a 64-bit mantissa."""
    if x == 0:
        return "0.0L"
    m, e = mpmath.frexp(x)  # x = m 2^e, 0.5 <= |m| < 1
    mantissa = int(mpmath.nint(m * 2 ** 64))
    if abs(mantissa) == 2 ** 64:
        mantissa //= 2
        e += 1
    sign = "-" if mantissa < 0 else ""
    return f"{sign}0x{abs(mantissa):x}p{e - 64}L"


def table(name, comment, values):
    lines = [f"// {comment}", f"inline constexpr long double {name}[{len(values)}] = {{"]
    lines += [f"    {literal(v)}," for v in values]
    lines.append("};")
    return lines


out = [
    "// Table values of the arctangent, inverse hyperbolic tangent and exponential of geodesy/trig.h,",
    "// each the nearest long double to the exact value; printed by tools/function_tables.py (do not",
    "// edit by hand: run it again).",
    "#pragma once",
    "",
    "namespace pelorin::trig_detail {",
    "",
    "// clang-format off",
]
out += table("kAtanOfEighths", "atan(k / 8), k = 0..8", [mpmath.atan(mpmath.mpf(k) / 8) for k in range(9)])
out += table("kAtanhOfSixteenths", "atanh(k / 16), k = 0..12",
             [mpmath.atanh(mpmath.mpf(k) / 16) for k in range(13)])
out += table("kExpOfEighths", "exp(k / 8), k = -16..16 (index k + 16)",
             [mpmath.exp(mpmath.mpf(k) / 8) for k in range(-16, 17)])
out += ["// clang-format on", "", "}  // namespace pelorin::trig_detail"]
print("\n".join(out))
