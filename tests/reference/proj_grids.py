"""Grid files in PROJ's formats for the tests, written with GDAL's Python bindings (Debian
python3-gdal) and numpy, and PROJ's own answers on them (cct).

GeoTIFF grids are written as PROJ documents its "Geodetic TIFF grids": TYPE in GDAL_METADATA
(VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL or HORIZONTAL_OFFSET), band DESCRIPTION and UNITTYPE items
(geoid_undulation in metre; latitude_offset and longitude_offset in arc-second, positive_value on
the longitude band), SCALE and OFFSET items for integer samples, GDAL_NODATA, GTRasterTypeGeoKey
PixelIsPoint (the tie point is the north-west node) or PixelIsArea (its cell's corner), sub-grids
as further images (APPEND_SUBDATASET) with grid_name and parent_grid_name.

Used by make_proj_grid_fixtures.py (the small grids of tests/data/grids) and check_proj_grids.py
(the whole proj-data grids, at test time).
"""
import os
import struct
import subprocess

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()

PROJ_DATA = "/usr/share/proj"


class Grid:
    """A regular grid, north-west first: north and west are the first node's latitude and
    longitude (degrees), bands[k] a rows x cols array (float64)."""

    def __init__(self, north, west, dlat, dlon, bands, name="", parent=""):
        self.north, self.west, self.dlat, self.dlon = north, west, dlat, dlon
        self.bands = [np.asarray(b, dtype=np.float64) for b in bands]
        self.name, self.parent = name, parent

    @property
    def rows(self):
        return self.bands[0].shape[0]

    @property
    def cols(self):
        return self.bands[0].shape[1]

    @property
    def south(self):
        return self.north - (self.rows - 1) * self.dlat

    @property
    def east(self):
        return self.west + (self.cols - 1) * self.dlon

    def crop(self, row0, col0, rows, cols, name=None):
        # The grids cut here have their nodes on whole micro-arc-seconds: keep the corner off float noise.
        on = lambda degrees: round(degrees * 3600, 6) / 3600
        return Grid(on(self.north - row0 * self.dlat), on(self.west + col0 * self.dlon), self.dlat, self.dlon,
                    [b[row0:row0 + rows, col0:col0 + cols] for b in self.bands], name or self.name, self.parent)


# ---- reading the grids of proj-data ---------------------------------------------------------------

def read_gtx(path):
    """A GTX file as a Grid of one band (metres)."""
    data = open(path, "rb").read()
    south, west, dlat, dlon, rows, cols = struct.unpack(">4d2i", data[:40])
    values = np.frombuffer(data, dtype=">f4", count=rows * cols, offset=40).reshape(rows, cols)[::-1]
    if west >= 180:
        west -= 360
    return Grid(south + (rows - 1) * dlat, west, dlat, dlon, [values.astype(np.float64)])


def read_gsb(path):
    """The sub-grids of a little-endian NTv2 file: bands latitude shift, longitude shift (arc-seconds,
    positive east), latitude and longitude accuracy."""
    b = open(path, "rb").read()
    count = struct.unpack_from("<i", b, 40)[0]
    pos, grids = 176, []
    for _ in range(count):
        rec = {b[pos + 16 * i:pos + 16 * i + 8].decode().strip(): b[pos + 16 * i + 8:pos + 16 * i + 16] for i in range(11)}
        pos += 176
        real = lambda key: struct.unpack("<d", rec[key])[0]
        s, n, e, w, dlat, dlon = (real(k) for k in ("S_LAT", "N_LAT", "E_LONG", "W_LONG", "LAT_INC", "LONG_INC"))
        nodes = struct.unpack("<i", rec["GS_COUNT"][:4])[0]
        rows, cols = int(round((n - s) / dlat)) + 1, int(round((w - e) / dlon)) + 1
        v = np.frombuffer(b, dtype="<f4", count=4 * nodes, offset=pos).reshape(rows, cols, 4).astype(np.float64)
        pos += 16 * nodes
        v = v[::-1, ::-1, :]  # NTv2 rows run from the south, columns from the east
        bands = [v[:, :, 0], -v[:, :, 1], v[:, :, 2], v[:, :, 3]]  # longitude shifts: positive east
        grids.append(Grid(n / 3600, -w / 3600, dlat / 3600, dlon / 3600, bands,
                          rec["SUB_NAME"].decode().strip(), rec["PARENT"].decode().strip()))
    return grids


# ---- writing --------------------------------------------------------------------------------------

GDAL_TYPES = {"Float32": gdal.GDT_Float32, "Float64": gdal.GDT_Float64, "Int16": gdal.GDT_Int16,
              "UInt16": gdal.GDT_UInt16, "Int32": gdal.GDT_Int32, "UInt32": gdal.GDT_UInt32}
NUMPY_TYPES = {"Float32": np.float32, "Float64": np.float64, "Int16": np.int16, "UInt16": np.uint16,
               "Int32": np.int32, "UInt32": np.uint32}


def creation_options(compress="NONE", tiled=None, strip_rows=None, interleave="BAND", predictor=None,
                     endianness=None):
    options = ["COMPRESS=" + compress, "INTERLEAVE=" + interleave]
    if tiled:
        options += ["TILED=YES", "BLOCKXSIZE=%d" % tiled, "BLOCKYSIZE=%d" % tiled]
    elif strip_rows:
        options += ["BLOCKYSIZE=%d" % strip_rows]
    if predictor:
        options += ["PREDICTOR=%d" % predictor]
    if endianness:
        options += ["ENDIANNESS=" + endianness]
    return options


def write_geotiff(path, grids, kind, descriptions, units, sample="Float32", scale=None, offset=None, nodata=None,
                  pixel="Point", positive="east", epsg=4326, options=None, extra=None):
    """grids: the images in file order (the first the parent). kind: the TYPE. descriptions and
    units: one per band. scale, offset: one per band for integer samples (raw = (value - offset) /
    scale, rounded). nodata: the raw value that marks a NaN node. pixel: Point or Area. positive:
    the longitude offsets' sign (a Grid holds them positive east). extra: more TYPE-level items."""
    options = options or creation_options()
    for index, g in enumerate(grids):
        # With GTIFF_POINT_GEO_IGNORE the geotransform's origin is written as the tie point itself:
        # the node for PixelIsPoint, the corner of the first cell for PixelIsArea.
        gdal.SetConfigOption("GTIFF_POINT_GEO_IGNORE", "YES")
        half = 0.5 if pixel == "Area" else 0.0
        drv = gdal.GetDriverByName("GTiff")
        opts = list(options) + (["APPEND_SUBDATASET=YES"] if index else [])
        ds = drv.Create(path, g.cols, g.rows, len(g.bands), GDAL_TYPES[sample], opts)
        ds.SetGeoTransform((g.west - half * g.dlon, g.dlon, 0, g.north + half * g.dlat, 0, -g.dlat))
        srs = osr.SpatialReference()
        srs.ImportFromEPSG(epsg)
        ds.SetProjection(srs.ExportToWkt())
        ds.SetMetadataItem("AREA_OR_POINT", pixel)
        ds.SetMetadataItem("TYPE", kind)
        if g.name:
            ds.SetMetadataItem("grid_name", g.name)
        if g.parent:
            ds.SetMetadataItem("parent_grid_name", g.parent)
        for key, value in (extra or {}).items():
            ds.SetMetadataItem(key, value)
        for k, values in enumerate(g.bands):
            band = ds.GetRasterBand(k + 1)
            band.SetDescription(descriptions[k])
            band.SetUnitType(units[k])
            v = values.copy()
            if descriptions[k] == "longitude_offset":
                band.SetMetadataItem("positive_value", positive)
                if positive == "west":
                    v = -v
            s = scale[k] if scale else 1.0
            o = offset[k] if offset else 0.0
            if scale or offset:
                band.SetScale(s)
                band.SetOffset(o)
            missing = np.isnan(v)
            raw = (np.where(missing, 0, v) - o) / s
            if not sample.startswith("Float"):
                raw = np.rint(raw)
            raw = raw.astype(NUMPY_TYPES[sample])
            if nodata is not None:
                raw[missing] = nodata
                band.SetNoDataValue(nodata)
            band.WriteArray(raw)
        ds = None
    gdal.SetConfigOption("GTIFF_POINT_GEO_IGNORE", None)


def write_geoid_tif(path, grids, **kw):
    write_geotiff(path, grids, "VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL", ["geoid_undulation"], ["metre"], **kw)


SHIFT_BANDS = ["latitude_offset", "longitude_offset", "latitude_offset_accuracy", "longitude_offset_accuracy"]


def write_shift_tif(path, grids, **kw):
    bands = len(grids[0].bands)
    write_geotiff(path, grids, "HORIZONTAL_OFFSET", SHIFT_BANDS[:bands], ["arc-second"] * bands, **kw)


def write_gtx(path, grid):
    with open(path, "wb") as f:
        f.write(struct.pack(">4d2i", grid.south, grid.west, grid.dlat, grid.dlon, grid.rows, grid.cols))
        v = np.where(np.isnan(grid.bands[0]), -88.8888, grid.bands[0])
        f.write(v[::-1].astype(">f4").tobytes())


def write_single(path, grid):
    """The headerless 32-bit format of Geoids.ini (Format=SINGLE): little-endian floats, north first."""
    grid.bands[0].astype("<f4").tofile(path)


def quantized(grid, scale, offset):
    """The grid as a 16-bit file with this scale and offset holds it."""
    raw = np.clip(np.rint((grid.bands[0] - offset) / scale), 0, 65534)
    return Grid(grid.north, grid.west, grid.dlat, grid.dlon, [offset + scale * raw]), raw.astype(np.uint16)


def write_geographiclib_pgm(path, grid, scale, offset):
    """A GeographicLib geoid data set (PGM, 16-bit big-endian, from 90N and 0E) of a global grid."""
    assert abs(grid.north - 90) < 1e-9 and abs(grid.cols * grid.dlon - 360) < 1e-9
    _, raw = quantized(grid, scale, offset)
    shift = int(round(-grid.west / grid.dlon)) % grid.cols  # column of 0 degrees east
    raw = np.roll(raw, -shift, axis=1)
    header = ("P5\n# Geoid file in PGM format for the GeographicLib::Geoid class\n# Offset %s\n# Scale %s\n"
              "# Origin 90N 0E\n# AREA_OR_POINT Point\n%d %d\n65535\n" % (repr(offset), repr(scale), grid.cols, grid.rows))
    with open(path, "wb") as f:
        f.write(header.encode("ascii"))
        f.write(raw.astype(">u2").tobytes())


# ---- PROJ's answers -------------------------------------------------------------------------------

def cct(pipeline, points, inverse=False, decimals=12):
    """cct on (lon, lat) points in degrees; returns the lines' first three numbers."""
    args = ["cct", "-d", str(decimals)] + (["-I"] if inverse else []) + pipeline.split()
    text = "".join("%.12f %.12f 0 0\n" % (lon, lat) for lat, lon in points)
    out = subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        f = line.split()
        rows.append(tuple(float(x) if x != "inf" else float("inf") for x in f[:3]))
    return rows


def geoid_heights(path, points):
    """PROJ's undulation N (metres) at (lat, lon) points: +proj=vgridshift +multiplier=1."""
    return [r[2] for r in cct("+proj=vgridshift +multiplier=1 +grids=" + path, points)]


def shifted(path, points, inverse=False):
    """PROJ's hgridshift of (lat, lon) points: (lat, lon) in degrees."""
    return [(r[1], r[0]) for r in cct("+proj=hgridshift +grids=" + path, points, inverse)]


def random_points(grid, count, seed, inset=0.0):
    """count (lat, lon) points inside the grid's nodes, `inset` degrees from its edges."""
    rng = np.random.default_rng(seed)
    lat = rng.uniform(grid.south + inset, grid.north - inset, count)
    lon = rng.uniform(grid.west + inset, grid.east - inset, count)
    return list(zip(lat.tolist(), lon.tolist()))
