#!/usr/bin/env bash
# Where the desktop program's start-up goes: starts `pelorin` REPEATS times (default 5) on a
# virtual X display with PELORIN_STARTUP_TIMES=exit, which prints, for each start-up step, the
# wall-clock time since main began, the step's own share and the processor time of the process so
# far (Qt application, language file, folders, catalogue, model tables, reference datums,
# self-test, general datum, icon, main window with its settings, results window, show, first
# paint), and ends the program after the first paint; the time from the start of the process to
# main (loading the program and its libraries, to the kernel's clock tick) is printed first. Prints the run with the fastest first paint, then the
# fastest, median and slowest first paint counted from the launch.
# The program starts with an empty home folder (no saved settings), so it opens as a first start
# does; the user's own settings are never touched. On a machine shared with other work,
# `nice -n -20 bench/startup_timing.sh` (as root) runs the script, the display and the program
# ahead of that work, the nearest thing to an idle machine.
# Usage: bench/startup_timing.sh [BUILD_DIR] [REPEATS]     (Xvfb from Debian's xvfb)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
repeats=${2:-5}
program=$build/bin/pelorin
[ -x "$program" ] || { echo "build pelorin first (./run builds $root/build/release)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb missing (Debian xvfb)" >&2; exit 2; }

work=$(mktemp -d)
display_pid=
cleanup() {
  if [ -n "$display_pid" ]; then kill "$display_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A display of our own, started once, so its start-up is not counted.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
display_pid=$!
sleep 1

for ((run = 0; run < repeats; run++)); do
  mkdir -p "$work/home$run"
  HOME="$work/home$run" XDG_CONFIG_HOME="$work/home$run/.config" DISPLAY=$display QT_QPA_PLATFORM=xcb \
    PELORIN_STARTUP_TIMES=exit \
    timeout 30 "$program" 2> "$work/run$run.txt" >/dev/null || true
  paint=$(awk '$2 == "libraries" { before = $3 } $2 == "first" && $3 == "paint" { print before + $4 }' "$work/run$run.txt")
  [ -n "$paint" ] || { echo "run $run: no first paint reported" >&2; cat "$work/run$run.txt" >&2; exit 1; }
  echo "$paint $run" >> "$work/paints"
done

sort -n "$work/paints" > "$work/sorted"
read -r fastest best < "$work/sorted"
median=$(awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' "$work/sorted")
slowest=$(tail -n 1 "$work/sorted" | cut -d' ' -f1)
echo "the start with the fastest first paint of $repeats:"
grep '^startup ' "$work/run$best.txt" | sed 's/^startup /  /'
printf "first paint from the launch: fastest %s ms, median %s ms, slowest %s ms\n" "$fastest" "$median" "$slowest"
