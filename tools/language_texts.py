#!/usr/bin/env python3
"""Lists the multi-language texts of the sources ("English~Russian~Spanish~Ukrainian" literals) and
checks the Ukrainian language file against them.

  tools/language_texts.py check data/pelorin.lng     exit 1 and list the English keys it lacks
  tools/language_texts.py draft data/pelorin.lng     print the lacking entries, Ukrainian variant
                                                      filled in where the source carries one
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FOLDERS = ["support", "units", "geodesy", "grids", "plane", "translation", "registry", "services", "gis", "net", "ui", "app"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*~(?:[^"\\\n]|\\.)*)"')


def unescape(text):
    return text.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def source_texts():
    texts = {}
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            source = path.read_text(encoding="utf-8")
            # Comments quote texts as examples.
            source = re.sub(r"^\s*//.*$", "", source, flags=re.M)
            # Adjacent literals form one text.
            source = re.sub(r'"\s*\n\s*"', "", source)
            for match in LITERAL.finditer(source):
                text = unescape(match.group(1))
                segments = text.split("~")
                key = segments[0].replace("&", "")[:255]
                # A key with a tab cannot stand in the tab-separated file; such texts carry their own
                # Ukrainian variant.
                if not key.strip() or len(segments) < 2 or "\t" in key:
                    continue
                texts.setdefault(key, segments)
    return texts


def dictionary(path):
    keys = set()
    lines = Path(path).read_text(encoding="utf-8-sig").splitlines()
    for line in lines[1:]:
        fields = line.split("\t")
        if len(fields) >= 2 and fields[1]:
            keys.add(fields[0].lower())
    return keys


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("check", "draft"):
        print(__doc__)
        return 2
    have = dictionary(sys.argv[2])
    missing = {k: v for k, v in source_texts().items() if k.lower() not in have}
    for key, segments in sorted(missing.items()):
        ukrainian = segments[3] if len(segments) >= 4 else ""
        print(f"{key}\t{ukrainian}" if sys.argv[1] == "draft" else key)
    return 1 if missing and sys.argv[1] == "check" else 0


if __name__ == "__main__":
    sys.exit(main())
