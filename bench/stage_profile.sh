#!/usr/bin/env bash
# Where a file run's processor time goes, stage by stage: samples `pelorin-cli convert --threads 1`
# on the benchmark pipeline of compare_cs2cs.sh (Gauss-Krüger zone 5 with a Helmert set -> UTM 35),
# or on a chain of compare_cs2cs_models.sh (CHAIN geoid: SK-42 geographic -> UTM 35 with heights
# through EGM96; ntv2: DHDN through BETA2007.gsb -> UTM 32), with perf and adds up the share of each
# function into the stage it belongs to.
# Usage: bench/stage_profile.sh [BUILD_DIR] [POINTS] [CHAIN]     (perf from Debian's linux-perf)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
count=${2:-1000000}
chain=${3:-pipeline}
cli=$build/bin/pelorin-cli
[ -x "$cli" ] || { echo "build pelorin-cli first (./run --help builds $root/build/release)" >&2; exit 2; }
command -v perf >/dev/null || { echo "perf missing (Debian linux-perf)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/timing.sh"
case $chain in
  pipeline)
    source "$root/bench/pipeline.sh"
    write_pipeline_input "$work" "$count"
    run=("$cli" --catalogue "$work/Datums.ini" "${pipeline_options[@]}") ;;
  geoid | ntv2)
    source "$root/bench/model_chains.sh"
    write_model_data "$work" "$build/bin"
    write_model_points "$chain" "$work/points.txt" "$count"
    options_name=${chain}_options[@]
    run=("$cli" --data-dir "$work" --catalogue "$work/Datums.ini" "${!options_name}") ;;
  *) echo "unknown chain $chain (pipeline, geoid, ntv2)" >&2; exit 2 ;;
esac

perf record -q -o "$work/perf.data" "${run[@]}" --threads 1 "$work/points.txt" "$work/out.txt" 2>/dev/null
perf report -i "$work/perf.data" --no-children --sort symbol --stdio 2>/dev/null |
  awk '/^ +[0-9.]+%/ {
    share = $1; sub("%", "", share); kernel = $2 == "[k]"; $1 = ""; $2 = ""; symbol = $0
    if (kernel) stage = "system calls and page cache (kernel)"
    else if (symbol ~ /ReadLine|ReadRawLine|IsValidUtf8|FillBuffer|memchr|_IO_file_read|fread/) stage = "read and split lines"
    else if (symbol ~ /Trim|CutToCharacters|PointLineConverter|SetSourcePointText/) stage = "trim, cut, hand over"
    else if (symbol ~ /ScanNumber|ParseNumber|ReadPlainDecimal|SplitNumbers|SplitName|SplitPointText|TakeLetter|ReadPointText|SplitGeoPoint|HasHemisphere/) stage = "parse name and numbers"
    else if (symbol ~ /SinCos|sincos|sinl|cosl|Sin\(|Cos\(/) stage = "chain: sines and cosines (where not inlined)"
    else if (symbol ~ /atan|Atan|Exp\(|SinhCosh/) stage = "chain: arctangents and exponentials (where not inlined)"
    else if (symbol ~ /TransverseMercator|Gauss/) stage = "chain: transverse Mercator both ways (series with their sines and cosines)"
    else if (symbol ~ /Undulation|BilinearAt|GeoidHeightShift|HeightToEllipsoidal|HeightToOrthometric|fmod/) stage = "chain: geoid undulation (cell, bilinear)"
    else if (symbol ~ /ShiftAt|SelectSubFile|ShiftForward|ShiftBackward|ShiftToWGS84|ShiftFromWGS84/) stage = "chain: NTv2 shift (sub-grid, bilinear)"
    else if (symbol ~ /Geocentric|Helmert|GeodesiaToCenter|CenterToGeodesia/) stage = "chain: Helmert set (geocentric both ways with their sines and cosines, latitude iteration)"
    else if (symbol ~ /FormatDestText|AppendFixed|FixedWidthInto|AppendNumberFields|FormatFixed|DmsText/) stage = "format the result line"
    else if (symbol ~ /AtomicFileWriter|WriteToFile|WriteLine|fwrite|xsputn|_IO_|write/) stage = "write"
    else if (symbol ~ /memmove|memcpy|memset|malloc|free|basic_string|_M_/) stage = "copies and allocations"
    else stage = "chain: zones, units, the rest"
    total[stage] += share
  }
  END { for (s in total) printf "%6.1f %%  %s\n", total[s], s }' | sort -rn
