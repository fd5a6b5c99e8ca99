#!/usr/bin/env bash
# Hostile input sizes through pelorin-cli, each timed with /usr/bin/time -v: a point file of one
# 100 MB line, a catalogue of 100 000 sections, a tie-point block of 10 000 rows, a common-point
# file of 100 000 pairs. Prints wall time, peak memory and the exit status of each run.
#   bench/hostile_sizes.sh [path/to/pelorin-cli]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/dev/bin/pelorin-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shipped="$root/data/Datums.ini"

python3 - "$work" <<'PY'
import sys, random
w = sys.argv[1]
with open(f"{w}/long_line.txt", "w") as f:
    f.write("P1 5540944.467603 5500000 100 " + "7" * (100 * 1024 * 1024) + "\n")
with open(f"{w}/sections.ini", "w") as f:
    for i in range(100000):
        f.write(f"[Datum {i}]\na=6378245\nf=298.3\nScale=1\nFalseEast=500000\nZoneSize=6\nAddZone=1\n"
                f"Helmert=25 -141 -78.5 0 -0.35 -0.736 0\n\n")
random.seed(1)
with open(f"{w}/tie_points.ini", "w") as f:
    f.write("[Local]\na=6378245\nf=298.3\nScale=1\nFalseEast=500000\nZoneSize=6\nAddZone=1\nTIEPOINTS\n")
    for i in range(10000):
        x, y = 5500000 + random.uniform(0, 20000), 7300000 + random.uniform(0, 20000)
        f.write(f"{x:.3f} {y:.3f} {x + 12.5:.3f} {y - 7.25:.3f}\n")
with open(f"{w}/pairs.txt", "w") as f:
    for i in range(100000):
        x, y = 5500000 + (i % 317) * 61.0, 7300000 + (i % 211) * 47.0
        f.write(f"P{i} {x:.3f} {y:.3f} 100 {x + 12.5:.3f} {y - 7.25:.3f} 101\n")
PY

measure() {
  local label=$1
  shift
  local status=0
  /usr/bin/time -v "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  local wall rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/err")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/err")
  printf '| %s | %s | %s MB | %s | %s |\n' "$label" "$wall" "$((rss / 1024))" "$status" \
    "$(grep -v -E '^\s|Command being timed' "$work/err" | head -c 150 | tr '\n' ' ')"
}

echo "| Input | Wall time | Peak memory | Exit | Messages (first 150 characters) |"
echo "| --- | ---: | ---: | ---: | --- |"
measure "point file, one 100 MB line" "$cli" --catalogue "$shipped" convert --from 1 --from-type grid --to 1 \
  --to-type grid "$work/long_line.txt" "$work/long_result.txt"
measure "catalogue, 100 000 sections" "$cli" --catalogue "$work/sections.ini" datums
measure "tie-point block, 10 000 rows" "$cli" --catalogue "$work/tie_points.ini" datums
measure "common-point file, 100 000 pairs" "$cli" --catalogue "$shipped" estimate affine --pairs "$work/pairs.txt" \
  --from 1 --from-type grid --to 1 --to-type grid
