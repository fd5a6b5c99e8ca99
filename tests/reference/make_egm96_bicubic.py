#!/usr/bin/python3
"""GeographicLib's cubic and bilinear geoid heights on the shipped EGM96 centimetre grid.

    /usr/bin/python3 tests/reference/make_egm96_bicubic.py BUILD/bin/WW15MGH.DAC   (numpy, geographiclib-tools)

WW15MGH.DAC (721 x 1440 big-endian 16-bit centimetres from 90 N and 0 E) is written as a GeographicLib
geoid data set holding exactly the same nodes (PGM, raw = cm + 10800, # Offset -108, # Scale 0.01),
and GeoidEval answers on it: its default cubic interpolation (the 12-point least-squares cubic,
constrained at the poles) and, with -l, bilinear:
    GeoidEval -n egm96dac -d DIR        and        GeoidEval -l -n egm96dac -d DIR
Points: 300 pseudo-random ones over the globe, 60 within a degree of each pole, 40 within a quarter
degree of 0 and 180 degrees, the poles themselves and a few nodes.
Writes tests/data/grids/egm96_bicubic_reference.csv: lat,lon,n_cubic,n_bilinear (metres, 4 decimals
as GeoidEval prints them).
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "grids", "egm96_bicubic_reference.csv")


def main():
    dac = sys.argv[1]
    cm = np.fromfile(dac, dtype=">i2").reshape(721, 1440).astype(np.int32)
    rng = np.random.default_rng(1996)
    points = list(zip(rng.uniform(-90, 90, 300), rng.uniform(-180, 360, 300)))
    points += list(zip(rng.uniform(89, 90, 30), rng.uniform(0, 360, 30)))
    points += list(zip(rng.uniform(-90, -89, 30), rng.uniform(-180, 180, 30)))
    points += list(zip(rng.uniform(-80, 80, 40), np.concatenate([rng.uniform(-0.25, 0.25, 20), rng.uniform(179.75, 180.25, 20)])))
    points += [(90, 0), (90, 123.4), (-90, 0), (-90, -77.7), (45.5, 30.25), (0, 0), (-12.25, 359.75)]
    with tempfile.TemporaryDirectory() as tmp:
        header = b"P5\n# Offset -108\n# Scale 0.01\n# Origin 90N 0E\n# AREA_OR_POINT Point\n1440 721\n65535\n"
        with open(os.path.join(tmp, "egm96dac.pgm"), "wb") as f:
            f.write(header + (cm + 10800).astype(">u2").tobytes())
        text = "".join("%.9f %.9f\n" % p for p in points)
        run = lambda *opts: subprocess.run(["GeoidEval", *opts, "-n", "egm96dac", "-d", tmp], input=text,
                                           capture_output=True, text=True, check=True).stdout.split()
        cubic, bilinear = run(), run("-l")
    version = subprocess.run(["GeoidEval", "--version"], capture_output=True, text=True).stdout.strip()
    with open(OUT, "w") as f:
        f.write("# %s on WW15MGH.DAC as a GeographicLib data set (tests/reference/make_egm96_bicubic.py):\n" % version)
        f.write("# GeoidEval -n egm96dac -d DIR (cubic) and GeoidEval -l -n egm96dac -d DIR (bilinear)\n")
        f.write("lat,lon,n_cubic,n_bilinear\n")
        for (lat, lon), c, b in zip(points, cubic, bilinear):
            f.write("%.9f,%.9f,%s,%s\n" % (lat, lon, c, b))


if __name__ == "__main__":
    main()
