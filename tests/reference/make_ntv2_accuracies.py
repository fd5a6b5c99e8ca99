#!/usr/bin/python3
"""The accuracy fields of proj-data's NTv2 grids at points, read independently of Pelorin: GDAL's
NTv2 driver gives a .gsb grid's latitude and longitude accuracies as bands 3 and 4 (arc-seconds,
north-up, the nodes at the pixel centres, columns from west to east); the four nodes of a point's
cell are interpolated bilinearly here, in double precision. The node values agree with
`gdallocationinfo -wgs84 FILE LON LAT` at each node (checked below).

A point's horizontal accuracy in metres is the two accuracies as lengths on the ellipsoid the grid
names for its source system (MAJOR_F, MINOR_F): the latitude's along the meridian (radius M), the
longitude's along the parallel (N cos phi), and the root sum of their squares.

    /usr/bin/python3 tests/reference/make_ntv2_accuracies.py

prints the table of tests/grids/ntv2_accuracy_test.cpp and of the conversion tests
(tests/translation/point_accuracy_cli_test.cpp): file, latitude, longitude (degrees), latitude
and longitude accuracy (arc-seconds), horizontal accuracy (metres).
"""
import math
import subprocess

from osgeo import gdal

gdal.UseExceptions()

PROJ_DATA = "/usr/share/proj"
POINTS = {
    "ntf_r93.gsb": [(48.85, 2.35), (43.123456, 5.987654), (46.5, 2.25), (50.9999, 9.0001), (42.0, -1.37)],
    "nzgd2kgrid0005.gsb": [(-41.29, 174.78), (-36.848461, 174.763336), (-45.87, 170.5), (-40.0, 176.0)],
}


def node_value(path, band, lat, lon):
    out = subprocess.run(["gdallocationinfo", "-valonly", "-b", str(band), "-wgs84", path, repr(lon), repr(lat)],
                         check=True, capture_output=True, text=True).stdout
    return float(out.split()[0])


def accuracies(name, lat, lon):
    path = f"{PROJ_DATA}/{name}"
    ds = gdal.Open(path)
    x0, dx, _, y0, _, dy = ds.GetGeoTransform()
    west, north = x0 + dx / 2, y0 + dy / 2  # the north-west node
    bands = [ds.GetRasterBand(b).ReadAsArray().astype("float64") for b in (3, 4)]
    col = (lon - west) / dx
    row = (north - lat) / -dy
    c0, r0 = int(math.floor(col)), int(math.floor(row))
    c0 = min(max(c0, 0), ds.RasterXSize - 2)
    r0 = min(max(r0, 0), ds.RasterYSize - 2)
    fx, fy = col - c0, row - r0
    values = []
    for b, band in enumerate(bands):
        corners = [band[r0, c0], band[r0, c0 + 1], band[r0 + 1, c0], band[r0 + 1, c0 + 1]]
        for (r, c), v in zip([(r0, c0), (r0, c0 + 1), (r0 + 1, c0), (r0 + 1, c0 + 1)], corners):
            assert abs(node_value(path, b + 3, north + r * dy, west + c * dx) - v) < 1e-9, (name, r, c)
        top = corners[0] * (1 - fx) + corners[1] * fx
        bottom = corners[2] * (1 - fx) + corners[3] * fx
        values.append(top * (1 - fy) + bottom * fy)
    md = ds.GetMetadata()
    a, b = float(md["MAJOR_F"]), float(md["MINOR_F"])
    e2 = 1 - (b / a) ** 2
    phi = math.radians(lat)
    w = math.sqrt(1 - e2 * math.sin(phi) ** 2)
    m_radius = a * (1 - e2) / w ** 3
    n_radius = a / w
    second = math.pi / (180 * 3600)
    metres = math.hypot(m_radius * values[0] * second, n_radius * math.cos(phi) * values[1] * second)
    return values[0], values[1], metres


for name, points in POINTS.items():
    for lat, lon in points:
        dlat, dlon, metres = accuracies(name, lat, lon)
        print(f'    {{"{name}", {lat!r}, {lon!r}, {dlat:.12f}, {dlon:.12f}, {metres:.9f}}},')
