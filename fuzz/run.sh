#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs
# each for a given time or number of executions (whichever comes first), and writes a results
# table to fuzz/results-YYYY-MM-DD.md. Findings (crash-, leak-, timeout-, oom- files) land in
# fuzz/findings/HARNESS/; turn each into a regression input under fuzz/regressions/HARNESS/.
#
#   fuzz/run.sh [-t SECONDS] [-n RUNS] [-j PARALLEL] [HARNESS...]
#   fuzz/run.sh -t 600 -n 10000000 -j 2        # the recorded run: 10 minutes or 10 million each
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=60 runs=10000000 parallel=1
while getopts "t:n:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n '2,9p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
all=(catalogue point_text ntv2 ntv2_ascii geoid_text zip_stream ini language delimited_table settings http_response point_table clipboard_point geotiff gis_source text_file_lines)
harnesses=("${@:-${all[@]}}")

# The commit fuzzed, taken before anything is built (the results file is written at the end).
source_commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$root" diff --quiet HEAD 2>/dev/null || source_commit="$source_commit with local changes"
build="$root/build/fuzz"
export CCACHE_BASEDIR=/work CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELORIN_FUZZ=ON -DPELORIN_SANITIZE=ON -DPELORIN_GUI=OFF -DPELORIN_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$parallel" --target "${harnesses[@]/%/_fuzz}"

logs="$build/logs"
mkdir -p "$logs"
run_one() {
  local name=$1 work="$build/corpus/$1" findings="$root/fuzz/findings/$1"
  mkdir -p "$work" "$findings"
  # The working corpus grows in the build folder; the seeds in the tree stay small.
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$build/bin/${name}_fuzz" -max_total_time="$seconds" -runs="$runs" -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$root/fuzz/corpus/$name" \
    >"$logs/$name.log" 2>&1 || true
}
for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "fuzzing $name (${seconds}s or $runs executions)" >&2
  run_one "$name" &
done
wait

results="$root/fuzz/results-$(date +%F).md"
{
  echo "# Fuzz run $(date '+%F %H:%M %Z')"
  echo
  echo "Command: \`fuzz/run.sh -t $seconds -n $runs -j $parallel ${*:-}\` (clang $(clang++ -dumpversion), ASan + UBSan)."
  echo "Source: commit $source_commit."
  echo "Coverage is libFuzzer's count of covered edges (cov) and features (ft) at the end of the run."
  echo
  echo "| Harness | Executions | Exec/s | Seconds | Coverage (cov / ft) | Corpus | Findings |"
  echo "| --- | ---: | ---: | ---: | --- | ---: | --- |"
  for name in "${harnesses[@]}"; do
    log="$logs/$name.log"
    execs=$(awk '/stat::number_of_executed_units:/ {n = $2} END {print n}' "$log")
    rate=$(awk '/stat::average_exec_per_sec:/ {n = $2} END {print n}' "$log")
    time_s=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$log" | awk '{print $5}' | tail -1 || true)
    status=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    cov=$(sed -nE 's/.*cov: ([0-9]+) ft: ([0-9]+).*/\1 \/ \2/p' <<<"$status")
    corp=$(sed -nE 's/.*corp: ([0-9]+\/[0-9]+[a-zA-Z]*).*/\1/p' <<<"$status")
    found=$(find "$root/fuzz/findings/$name" -type f 2>/dev/null | wc -l)
    summary=$(grep -m1 -oE 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer): [a-z-]+|runtime error: .*' "$log" | head -c 120 || true)
    [ "$found" -eq 0 ] && findings="none" || findings="$found: ${summary:-see log}"
    echo "| $name | ${execs:-?} | ${rate:-?} | ${time_s:-?} | ${cov:-?} | ${corp:-?} | $findings |"
  done
} >"$results"
cat "$results"
