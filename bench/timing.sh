# Timing helpers sourced by the benchmark scripts; they keep their records in $work.
# measure LABEL COMMAND...: runs COMMAND once under GNU time and appends "seconds peak-kB" to
# $work/LABEL.runs. best LABEL: the fastest run's seconds and the largest peak of LABEL's runs.
# wgs84_utm_row NAME [KEY=VALUE...]: a catalogue section for WGS 84 / UTM with the given extra keys.
measure() {
  local label=$1; shift
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$work/$label.mem" "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" -v m="$(cat "$work/$label.mem")" 'BEGIN { printf "%.3f %d\n", e - s, m }' >> "$work/$label.runs"
}

best() {
  awk 'NR == 1 || $1 < t { t = $1 } $2 > m { m = $2 } END { print t, m }' "$work/$1.runs"
}

wgs84_utm_row() {
  printf '[%s]\na=6378137\nf=298.257223563\nScale=0.9996\nPrimeMeridian=-180\nAddZone=0\n' "$1"
  shift
  local key
  for key in "$@"; do printf '%s\n' "$key"; done
}
