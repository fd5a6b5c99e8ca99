#!/usr/bin/env bash
# Times pelorin-cli convert beside PROJ's cs2cs on two chains that read a shared model, each on the
# same POINTS points (default 1 000 000):
#   geoid: SK-42 geographic (Krassovsky, Helmert set EPSG:15865) -> WGS 84 / UTM zone 35 with
#          orthometric heights through EGM96 (cs2cs: +geoidgrids=egm96_15.gtx on a target that
#          names +towgs84=0,0,0, without which cs2cs leaves out the source's Helmert set). cs2cs
#          reads "+proj=longlat" points as two-dimensional and carries the height through the
#          Helmert set unchanged; the SK-42 row keeps its heights the same way (KeepZ=1), so both
#          subtract the undulation from the same height;
#   ntv2:  DHDN geographic through the NTv2 grid BETA2007.gsb -> WGS 84 / UTM zone 32
#          (cs2cs: +nadgrids=BETA2007.gsb on the source).
# Before timing, the results are compared: pelorin-cli with --threads 1 and with its default thread
# count must write the same bytes, and its eastings and northings must agree with cs2cs's to 1 mm
# (the geoid heights to 1 cm: Pelorin reads EGM96 from the centimetre file WW15MGH.DAC made from
# the same GTX grid). Then each program runs REPEATS times (default 3, in turn) and its fastest run
# counts, so that a busy moment of a shared machine does not decide a ratio; the peak memory
# (GNU time) is the largest of the runs. Prints points per second, the ratios to cs2cs and peaks.
# Usage: bench/compare_cs2cs_models.sh [BUILD_DIR] [POINTS] [REPEATS] [CHAIN...]   (geoid ntv2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
count=${2:-1000000}
repeats=${3:-3}
shift $(($# < 3 ? $# : 3))
chains=("$@")
[ ${#chains[@]} -gt 0 ] || chains=(geoid ntv2)
cli=$build/bin/pelorin-cli
[ -x "$cli" ] || { echo "build pelorin-cli first (./run --help builds $root/build/release)" >&2; exit 2; }
for f in Geoids.ini WW15MGH.DAC; do
  [ -f "$build/bin/$f" ] || { echo "$build/bin/$f missing (build the target shipped_data)" >&2; exit 2; }
done
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian proj-bin)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing (Debian time)" >&2; exit 2; }
proj_data=/usr/share/proj
for f in egm96_15.gtx BETA2007.gsb; do
  [ -f "$proj_data/$f" ] || { echo "$proj_data/$f missing (Debian proj-data)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/model_chains.sh"
source "$root/bench/timing.sh"
write_model_data "$work" "$build/bin"

# pelorin-cli writes "name<TAB>easting<TAB>northing<TAB>height", cs2cs "easting<TAB>northing height":
# the largest differences of the plane coordinates and of the height, in metres.
compare_results() {  # pelorin result, cs2cs result
  paste "$1" "$2" | tr -d '\r' | awk -F '[ \t]+' '
    { de = $2 - $5; dn = $3 - $6; dh = $4 - $7
      if (de < 0) de = -de; if (dn < 0) dn = -dn; if (dh < 0) dh = -dh
      if (de > me) me = de; if (dn > mn) mn = dn; if (dh > mh) mh = dh; n++ }
    END { printf "%d %.6f %.6f\n", n, (me > mn ? me : mn), mh }'
}

run_chain() {  # label, points file, cs2cs source, cs2cs target, height tolerance, pelorin options...
  local label=$1 points=$2 from=$3 to=$4 htol=$5
  shift 5
  local pelorin=("$cli" --data-dir "$work" --catalogue "$work/Datums.ini" "$@" "$points" "$work/$label.pelorin")
  "${pelorin[@]}" --threads 1 2>/dev/null
  cp "$work/$label.pelorin" "$work/$label.pelorin1"
  "${pelorin[@]}" 2>/dev/null
  cmp -s "$work/$label.pelorin1" "$work/$label.pelorin" || { echo "$label: threaded result differs from --threads 1" >&2; exit 1; }
  PROJ_DATA=$proj_data cs2cs -f %.4f $from +to $to < "$points.lonlat" > "$work/$label.cs2cs"
  read -r lines dxy dh < <(compare_results "$work/$label.pelorin" "$work/$label.cs2cs")
  [ "$lines" -eq "$count" ] || { echo "$label: $lines result lines for $count points" >&2; exit 1; }
  awk -v d="$dxy" -v h="$dh" -v t="$htol" 'BEGIN { exit !(d <= 0.001 && h <= t) }' ||
    { echo "$label: pelorin-cli and cs2cs differ by $dxy m in the plane, $dh m in height" >&2; exit 1; }
  for ((run = 0; run < repeats; run++)); do
    measure "$label-p1" "${pelorin[@]}" --threads 1 2>/dev/null
    measure "$label-pd" "${pelorin[@]}" 2>/dev/null
    measure "$label-cs" sh -c "PROJ_DATA='$proj_data' cs2cs -f %.4f $from +to $to < '$points.lonlat' > '$work/$label.cs2cs'"
  done
  read -r p1t p1m < <(best "$label-p1")
  read -r pdt pdm < <(best "$label-pd")
  read -r ct cm < <(best "$label-cs")
  awk -v label="$label" -v n="$count" -v repeats="$repeats" -v p1t="$p1t" -v p1m="$p1m" -v pdt="$pdt" -v pdm="$pdm" \
      -v ct="$ct" -v cm="$cm" -v dxy="$dxy" -v dh="$dh" -v cores="$(nproc)" 'BEGIN {
    printf "%s chain: %d points (fastest of %d runs each); largest difference from cs2cs %.4f m in the plane, %.4f m in height\n", label, n, repeats, dxy, dh
    printf "  pelorin-cli --threads 1:     %.0f points/s, peak %d kB\n", n / p1t, p1m
    printf "  pelorin-cli (%d threads):     %.0f points/s, peak %d kB\n", cores, n / pdt, pdm
    printf "  cs2cs:                       %.0f points/s, peak %d kB\n", n / ct, cm
    printf "  ratio pelorin/cs2cs, 1 thread: %.2f\n", ct / p1t
    printf "  ratio pelorin/cs2cs, default:  %.2f\n", ct / pdt }'
}

for chain in "${chains[@]}"; do
  case $chain in
    geoid)
      write_model_points geoid "$work/geoid.txt" "$count"
      run_chain geoid "$work/geoid.txt" \
        "+proj=longlat +ellps=krass +towgs84=25,-141,-78.5,0,0.35,0.736,0" \
        "+proj=utm +zone=35 +ellps=WGS84 +towgs84=0,0,0 +geoidgrids=egm96_15.gtx" 0.01 "${geoid_options[@]}" ;;
    ntv2)
      write_model_points ntv2 "$work/ntv2.txt" "$count"
      run_chain ntv2 "$work/ntv2.txt" \
        "+proj=longlat +ellps=bessel +nadgrids=BETA2007.gsb" "+proj=utm +zone=32 +datum=WGS84" 0.0005 "${ntv2_options[@]}" ;;
    *) echo "unknown chain $chain (geoid, ntv2)" >&2; exit 2 ;;
  esac
done
