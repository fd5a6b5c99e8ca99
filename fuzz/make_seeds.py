#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz harnesses into fuzz/corpus/<harness>/.

Grids come from proj-data's NTv2 files cut to a 3 x 3 corner of their first sub-grid; the text
variants of those grids are written by pelorin-cli (pass its path as the first argument). The
GeoTIFF and GTX seeds are small cuts of proj-data's grids written with GDAL's Python bindings
(python3-gdal; run with /usr/bin/python3 for them) in the layouts of tests/reference/proj_grids.py.
The other seeds come from the shipped data files, the test fixtures and small hand-made texts.
Each harness that reads option bytes before its text gets them as the seed's first bytes.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile
import io

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def put(harness, name, data):
    folder = os.path.join(CORPUS, harness)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def cut_ntv2(path, rows=3, cols=3):
    """The overview and the first sub-grid of an NTv2 file, cut to its south-east corner."""
    b = read(path)
    overview = bytearray(b[:176])
    struct.pack_into("<i", overview, 40, 1)  # NUM_FILE
    head = bytearray(b[176:352])
    fields = {}
    for k in range(11):
        key = bytes(head[16 * k:16 * k + 8]).decode("ascii").strip()
        fields[key] = 16 * k + 8
    s_lat = struct.unpack_from("<d", head, fields["S_LAT"])[0]
    e_long = struct.unpack_from("<d", head, fields["E_LONG"])[0]
    w_long = struct.unpack_from("<d", head, fields["W_LONG"])[0]
    lat_inc = struct.unpack_from("<d", head, fields["LAT_INC"])[0]
    long_inc = struct.unpack_from("<d", head, fields["LONG_INC"])[0]
    full_cols = int(round((w_long - e_long) / long_inc)) + 1
    struct.pack_into("<d", head, fields["N_LAT"], s_lat + (rows - 1) * lat_inc)
    struct.pack_into("<d", head, fields["W_LONG"], e_long + (cols - 1) * long_inc)
    struct.pack_into("<i", head, fields["GS_COUNT"], rows * cols)
    nodes = b"".join(b[352 + 16 * (r * full_cols + c):352 + 16 * (r * full_cols + c + 1)]
                     for r in range(rows) for c in range(cols))
    end = b"END     " + b"\0" * 8
    return bytes(overview) + bytes(head) + nodes + end


def grid_seeds(cli):
    with tempfile.TemporaryDirectory() as tmp:
        for source in ("BETA2007.gsb", "ntf_r93.gsb"):
            path = os.path.join("/usr/share/proj", source)
            if not os.path.exists(path):
                continue
            small = cut_ntv2(path)
            stem = source.split(".")[0].lower()
            put("ntv2", stem + "_gsb", b"\x00" + small)
            put("ntv2", stem + "_gzu_from_gsb", b"\x02" + small)
            gsb = os.path.join(tmp, stem + ".gsb")
            with open(gsb, "wb") as f:
                f.write(small)
            for ext, harness, prefix in ((".gsu", "ntv2", b"\x01"), (".gsa", "ntv2_ascii", b"\x00"),
                                         (".gst", "ntv2_ascii", b"\x01")):
                out = os.path.join(tmp, stem + ext)
                if cli and subprocess.run([cli, "grid", "convert", gsb, out], capture_output=True).returncode == 0:
                    put(harness, stem + "_" + ext[1:], prefix + read(out))
                    if ext == ".gsu":
                        import zlib
                        put("ntv2", stem + "_gzu_raw", b"\x03" + zlib.compress(read(out)))


def zipped(name, text, method=zipfile.ZIP_DEFLATED, extra=()):
    """A ZIP archive of the members (fixed dates, so that the seeds do not change when rebuilt)."""
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for member, content in ((name, text),) + tuple(extra):
            info = zipfile.ZipInfo(member, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            z.writestr(info, content)
    return buf.getvalue()


def geoid_seeds():
    # shape: rows 3, cols 3 (2 + 8*2 = 18), no title line; + 64 one, + 128 two
    # origin: latitude 50 (13*10-80), longitude 20 (9*20-160) -> 13 + 16*9 = 157
    # steps: 0.25 degrees both ways (0); 0x80 metres; 0x40 zipped
    point_list = "".join(f"{50 - 0.25 * r:.2f} {20 + 0.25 * c:.2f} {30 + r + c / 10:.3f}\n"
                         for r in range(3) for c in range(3))
    header = "20 20.5 50 49.5 0.25 0.25\n" + "".join(
        " ".join(f"{30 + r + c / 10:.3f}" for c in range(3)) + "\n" for r in range(3))
    south_west = "20 20.5 50 50.5 0.25 0.25\n" + "".join(
        " ".join(f"{30 + r + c / 10:.3f}" for c in range(3)) + "\n" for r in range(3))
    put("geoid_text", "point_list", bytes([18, 157, 0x80]) + point_list.encode())
    put("geoid_text", "point_list_zip", bytes([18, 157, 0xC0]) + point_list.encode())
    # The header line is the first of the TitleSize lines that precede the values.
    put("geoid_text", "header_grid", bytes([18 + 64, 157, 0]) + header.encode())
    put("geoid_text", "header_grid_title", bytes([18 + 128, 157, 0]) + header.replace("\n", "\ntitle\n", 1).encode())
    put("geoid_text", "header_grid_south_west_zip", bytes([18 + 64, 157, 0x40]) + south_west.encode())


def geotiff_seeds():
    try:
        sys.path.insert(0, os.path.join(ROOT, "tests", "reference"))
        import proj_grids as pg
    except ImportError:
        print("no GeoTIFF seeds: GDAL's Python bindings are missing (python3-gdal)", file=sys.stderr)
        return
    egm = pg.read_gtx(os.path.join(pg.PROJ_DATA, "egm96_15.gtx")).crop(136, 800, 4, 5, "EGM")
    holes = pg.Grid(egm.north, egm.west, egm.dlat, egm.dlon, [egm.bands[0].copy()])
    holes.bands[0][1, 2] = float("nan")
    inner = pg.Grid(egm.north - 0.25, egm.west + 0.25, 0.125, 0.125, [egm.bands[0][:3, :3] + 0.25], "INNER", "EGM")
    beta = pg.read_gsb(os.path.join(pg.PROJ_DATA, "BETA2007.gsb"))[0].crop(30, 20, 3, 4, "DHDN90")
    two = pg.Grid(beta.north, beta.west, beta.dlat, beta.dlon, beta.bands[:2], "DHDN90")
    beta_inner = pg.Grid(beta.north - beta.dlat, beta.west + beta.dlon, beta.dlat / 2, beta.dlon / 2,
                         [b[:2, :2] for b in beta.bands[:2]], "INNER", "DHDN90")
    with tempfile.TemporaryDirectory() as tmp:
        def made(name, write):
            path = os.path.join(tmp, name)
            write(path)
            return read(path)
        seeds = [
            ("geoid_tiled_deflate", 0, lambda p: pg.write_geoid_tif(p, [egm], options=pg.creation_options("DEFLATE", tiled=16))),
            ("geoid_int16_lzw_area_nodata", 0, lambda p: pg.write_geoid_tif(
                p, [holes], sample="Int16", scale=[0.001], offset=[0.0], nodata=-32768, pixel="Area",
                options=pg.creation_options("LZW", strip_rows=2))),
            ("geoid_nested", 0, lambda p: pg.write_geoid_tif(p, [egm, inner])),
            ("gtx", 1, lambda p: pg.write_gtx(p, holes)),
            ("shift_tiled_deflate", 2, lambda p: pg.write_shift_tif(p, [beta], options=pg.creation_options("DEFLATE", tiled=16))),
            ("shift_lzw_contiguous_west", 2, lambda p: pg.write_shift_tif(p, [two], positive="west", options=pg.creation_options(
                "LZW", strip_rows=2, interleave="PIXEL", predictor=3))),
            ("shift_nested_float64_big", 2, lambda p: pg.write_shift_tif(p, [two, beta_inner], sample="Float64", options=pg.creation_options(
                endianness="BIG"))),
            ("probe", 3, lambda p: pg.write_geoid_tif(p, [egm])),
        ]
        for name, variant, write in seeds:
            put("geotiff", name, bytes([variant]) + made(name + (".gtx" if variant == 1 else ".tif"), write))


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else None
    datums = read(os.path.join(ROOT, "data", "Datums.ini"))
    coded = read(os.path.join(ROOT, "tests", "data", "coding", "Datums.ini"))
    ties = read(os.path.join(ROOT, "tests", "data", "tie_points", "Datums.ini"))
    put("catalogue", "shipped", datums)
    put("catalogue", "coded", coded)
    put("catalogue", "tie_points", ties)
    put("catalogue", "cp1251", "[\xd1\xca-42]\r\na=6378245\r\nf=298.3\r\n".encode("latin-1"))

    # mode, source (type/angle/order, units/heights), destination, then the line
    lines = [
        (0, 1, 0, 0, 0, "P1 5600000.123 4500000.456 100.5"),  # grid -> geographic DMS
        (0, 0, 0, 1, 0, "P2 50 27 36.123456 30 31 12.5 120"),  # geographic DMS -> grid
        (0, 3, 0, 4, 0, "P3 50.456 30.525 150"),  # degrees
        (0, 6, 0, 7, 0, "P4 0.88 0.53 10"),  # radians
        (0, 9, 0, 10, 0, "P5 56.0666 33.9 10"),  # gon
        (0, 2, 0, 0, 0, "P6 3164000.1 2115000.2 5083000.3"),  # geocentric
        (1, 1, 3, 1, 0, "P7\t5600000,5\t4500000,5"),  # decimal commas, feet
        (0, 13, 0, 0, 0, "P8 4500000 5600000 0"),  # east-north order
        (4, 1, 0, 1, 0, "A 5600000 4500000 100 5600010 4500020 101"),  # pair line
        (4, 0, 0, 0, 0, "B 50 27 36 30 31 12 100 50 27 37 30 31 13 101"),
    ]
    for k, (mode, s1, s2, d1, d2, text) in enumerate(lines):
        put("point_text", f"line{k}", bytes([mode, s1, s2, d1, d2]) + text.encode())

    put("ini", "geoids", read(os.path.join(ROOT, "data", "Geoids.ini")))
    put("ini", "catalogue_rules", read(os.path.join(ROOT, "tests", "data", "catalogue_rules.ini")))
    put("ini", "utf16", "\ufeff[Section]\r\nKey=Значение\r\nHex=0x1F\r\nReal=1.5e3\r\n".encode("utf-16-le"))

    put("language", "dictionary",
        "Language\tMode\t1\nError~Ошибка~Error~Помилка\tПомилка\nOK\tГаразд\n\tempty key\nno translation\t\n")

    put("delimited_table", "catalogue_by_equals", b"\x05= \x00\x00" + datums)
    put("delimited_table", "quoted", b"\x07,;\"\t" + b'a,"b;c",,d\n\te\tf\n;;;\n')

    side = "DatumNumber={}\nZone={}\nCoordinateType={}\nCoordinateOrder=1\nHeightType={}\nAngleFormat={}\nXYUnits=1\nZUnits=1\n"
    put("settings", "sides",
        "[Source parameters]\n" + side.format(1, 7, 20, 1, 1) + "[Destination parameters]\n" + side.format(2, 35, 10, 2, 2)
        + "[Helmert source parameters]\n" + side.format(1, 5, 20, 1, 1)
        + "[Helmert destination parameters]\n" + side.format(2, 35, 20, 1, 1) + "[MSK parameters]\nMSKItemIndex=3\n")
    put("settings", "out_of_range",
        "[Source parameters]\n" + side.format(99, -4, 77, 9, 0) + "[Destination parameters]\n" + side.format(-1, 999999, 30, 1, 255))

    put("zip_stream", "text_member", zipped("a.txt", "line one\r\nline two\n"))
    put("zip_stream", "two_members", zipped("dir/b.txt", "x" * 200, extra=(("c.txt", "third\r\n"),)))
    put("zip_stream", "stored", zipped("stored.txt", "stored bytes", zipfile.ZIP_STORED, (("Second.TXT", "second"),)))

    put("http_response", "content_length",
        b"\x10\x00HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: Wed, 21 Oct 2015 07:28:00 GMT\r\n\r\nhello")
    put("http_response", "chunked",
        b"\x03\x00HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\n abc\r\n0\r\nT: v\r\n\r\n")
    put("http_response", "to_close", b"\xff\x01HTTP/1.0 200 OK\r\nServer: x\r\n\r\nbody runs to the close")
    put("http_response", "not_found", b"\x07\x01HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")

    # head and tail sizes (1 + 4 x byte), then the file
    put("text_file_lines", "catalogue_lf", b"\x10\x10" + datums)
    put("text_file_lines", "points_crlf", b"\x02\x03" + b"".join(b"P%d 5591643.825 324153.019 %d\r\n" % (i, i) for i in range(40)))
    put("text_file_lines", "cp1251_and_utf8", b"\x01\x01; \xca\xe8\xbf\xe2\r\n; \xc2\xa0nbsp\n[S]\ra=1")
    put("text_file_lines", "utf16le_mark", b"\x00\x02" + "\ufeffP1 1 2 3\r\nКиїв 4 5 6\r\n".encode("utf-16-le") + b"x")
    put("text_file_lines", "utf16be_no_mark", b"\x03\x00" + "P1 1 2 3\nP2 4 5 6\n".encode("utf-16-be"))
    put("text_file_lines", "utf8_mark_long_line", b"\x00\x00\xef\xbb\xbf" + "Ж".encode() * 300 + b"\n")

    geoid_seeds()
    grid_seeds(cli)
    geotiff_seeds()


if __name__ == "__main__":
    main()
