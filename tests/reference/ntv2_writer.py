"""Writes small NTv2 grid files for the test fixtures, and runs PROJ's cct through them.

The grids are written here, by the scripts of tests/reference, not by the program under test.
"""
import struct
import subprocess


def record(key, value):
    """One 16-byte NTv2 header record: an 8-byte key and a text, a 4-byte integer or a double."""
    k = key.ljust(8).encode("ascii")
    if isinstance(value, str):
        return k + value.ljust(8).encode("ascii")
    if isinstance(value, int):
        return k + struct.pack("<i4x", value)
    return k + struct.pack("<d", value)


def write_grid(path, ellipsoids, subgrids):
    """Writes an NTv2 file of arc-second sub-grids, each without a parent.

    ellipsoids: (MAJOR_F, MINOR_F, MAJOR_T, MINOR_T) in metres.
    subgrids: (name, south, north, east, west, spacing, shifts) with NTv2's west-positive
    longitudes, all in arc-seconds; shifts(row, col) gives a node's latitude shift and
    west-positive longitude shift (arc-seconds), col 0 being the eastern edge as NTv2 orders a row.
    """
    major_f, minor_f, major_t, minor_t = ellipsoids
    out = bytearray()
    for key, value in [("NUM_OREC", 11), ("NUM_SREC", 11), ("NUM_FILE", len(subgrids)), ("GS_TYPE", "SECONDS"),
                       ("VERSION", "NTv2.0"), ("SYSTEM_F", "FROM"), ("SYSTEM_T", "TO"), ("MAJOR_F", major_f),
                       ("MINOR_F", minor_f), ("MAJOR_T", major_t), ("MINOR_T", minor_t)]:
        out += record(key, value)
    for name, south, north, east, west, inc, shifts in subgrids:
        rows = int(round((north - south) / inc)) + 1
        cols = int(round((west - east) / inc)) + 1
        for key, value in [("SUB_NAME", name), ("PARENT", "NONE"), ("CREATED", "20240101"),
                           ("UPDATED", "20240101"), ("S_LAT", south), ("N_LAT", north), ("E_LONG", east),
                           ("W_LONG", west), ("LAT_INC", inc), ("LONG_INC", inc), ("GS_COUNT", rows * cols)]:
            out += record(key, value)
        for row in range(rows):
            for col in range(cols):
                lat_s, lon_s = shifts(row, col)
                out += struct.pack("<4f", lat_s, lon_s, 0.01, 0.01)
    out += b"END     " + bytes(8)
    with open(path, "wb") as f:
        f.write(out)


def cct_output(grid, points, inverse):
    """cct -d 12 [-I] +proj=hgridshift through the grid on (latitude, longitude positive east)
    points; cct's output text."""
    text = "".join("%.9f %.9f 0 0\n" % (lon, lat) for lat, lon in points)
    args = ["cct", "-d", "12"] + (["-I"] if inverse else []) + ["+proj=hgridshift", "+grids=" + grid]
    return subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout


def cct_version():
    return subprocess.run(["cct", "--version"], capture_output=True, text=True).stdout.strip()
