#!/usr/bin/env python3
"""Writes the small tables of tests/data/tables (the inputs of tests/reference/check_tables.py and of
the table tests): the bytes of each file are written here exactly (encodings, line ends, byte-order
mark), so the fixtures can be made again with  python3 tests/reference/make_table_fixtures.py."""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "tables")
CYR = "\u0434\u0443\u0431 \u00d830, \u0441\u0442\u0432\u043e\u043b 2,5\u043c"  # oak Ø30, trunk 2,5m
CYR1251 = "\u0434\u0443\u0431, \u0441\u0442\u0432\u043e\u043b 2,5\u043c"        # no Ø in Windows-1251

files = {
    # PNEZD, comma: descriptions with blanks, quoted commas, Cyrillic (UTF-8), LF
    "pnezd_utf8.csv": ("P1,5540944.468,5500000,100,FENCE post A\n"
                       "P2,5541944.468,5501000,110,\"fence, post  B\"\n"
                       f"P3,5542944.468,5502000,120,\"{CYR}\"\n"
                       "P4,5543944.468,5503000,130,B-7 2.5m\n").encode(),
    # The same kind of file written by an older system in Windows-1251, CR LF
    "pnezd_cp1251.csv": (f"\u0422\u043e\u0447\u043a\u04301,5540944.468,5500000,100,\"{CYR1251}\"\r\n"
                         "P2,5541944.468,5501000,110,\u0437\u0430\u0431\u043e\u0440 \u0410\r\n").encode("cp1251"),
    # PENZD, runs of blanks: the description is every cell after the height
    "penzd_blank.txt": (b"P1  5500000   5540944.468  100  kerb stone B-7\n"
                        b"P2 5501000 5541944.468 110   gate\n"),
    # A header, a quoted comma, a doubled quote and a quoted line end; CR LF
    "header_quoted.csv": (b"Name,Northing,Easting,H,Description\r\n"
                          b"P1,5540944.468,5500000,100,\"fence, post A\"\r\n"
                          b"P2,5541944.468,5501000,110,\"the \"\"old\"\" well\"\r\n"
                          b"P3,\"5542944.468\",5502000,120,\"two\r\nlines\"\r\n"),
    # Semicolons and decimal commas (a spreadsheet under a comma locale), a header (taken as one
    # without --header: no number in its coordinate cells); a row starting with ;
    "semicolon_decimal_comma.csv": ("Punkt;X;Y;H;Opis\n"
                                    "P1;5540944,468;5500000,0;100,25;fence; post\n"
                                    ";5541944,468;5501000;110;no name\n"
                                    "P3;5542944,468;5502000,5;120;\u0437\u0430\u0431\u043e\u0440\n").encode(),
    # Tabs, no description
    "tab.txt": b"P1\t5540944.468\t5500000\t100\nP2\t5541944.468\t5501000\t110\n",
    # A UTF-8 byte-order mark and CR LF
    "crlf_bom.csv": ("\ufeffP1,5540944.468,5500000,100,\u0437\u0430\u0431\u043e\u0440\r\n"
                     "P2,5541944.468,5501000,110,gate\r\n").encode(),
    # Empty cells: no name, no description, an empty middle column; one row without a height cell
    "empty_cells.csv": (b",5540944.468,5500000,100,,x\n"
                        b"P2,5541944.468,5501000,110,,\n"
                        b"P3,5542944.468,5502000,,,empty height\n"),
    # A short row and an unreadable coordinate: copied as they are, counted
    "short_row.csv": (b"P1,5540944.468,5500000,100,ok\n"
                      b"P2,5541944.468\n"
                      b"P3,5542944.468,55O2000,120,letter O\n"
                      b"P4,5543944.468,5503000,130,ok\n"),
    # Geographic degrees-minutes-seconds cells (WGS 84), one DMS cell per angle
    "dms_geographic.csv": ("Name,Lat,Lon,H,Note\n"
                           "G1,\"50\u00b027'01.5\"\"\",\"30\u00b031'12.25\"\"\",150,\"plain, marks\"\n"
                           "G2,\"49\u00b059'59.176420\"\"N\",\"26\u00b059'53.669922\"\"E\",122.591,letters\n"
                           "G3,\"-0\u00b030'00\"\"\",\"27\u00b030'\",10,south of the equator\n").encode(),
    # Geocentric X, Y, Z (WGS 84)
    "geocentric.csv": (b"Name,X,Y,Z\n"
                       b"C1,3514565.123,1896471.456,4890932.789\n"
                       b"C2,3614565.123,1796471.456,4840932.789\n"),
    # ENZ without names, and a layout of its own with kept columns
    "enz.csv": b"5500000,5540944.468,100\n5501000,5541944.468,110\n",
    "custom_columns.csv": (b"id-1,P1,5500000,keep me,5540944.468,100,tail\n"
                           b"id-2,P2,5501000,\"kept, quoted\",5541944.468,110,tail 2\n"),
}

for name, data in files.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
