#!/usr/bin/env bash
# The bash completion of pelorin-cli: commands, options and their values from the help texts, datum
# names and row numbers from the catalogue named on the line.
#   completion_test.sh COMPLETION_FILE FOLDER_OF_PELORIN_CLI
set -uo pipefail
completion=$1
export PATH="$2:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data
# shellcheck source=/dev/null
source "$completion"

# A catalogue of two rows whose names the shipped one does not have.
cat > "$work/two.ini" <<'INI'
[Alpha Grid (test)]
a=6378137
f=298.257223563
Projection=0
Scale=0.9996
FalseEast=500000
ZoneSize=6

[Beta Grid]
a=6378245
f=298.3
Projection=0
Scale=1
FalseEast=500000
ZoneSize=6
INI

failures=0
# expect WORDS... -- CANDIDATES...: completing the last word gives exactly these candidates (in any order).
expect() {
  local -a words=() want=()
  while [ "$1" != "--" ]; do words+=("$1"); shift; done
  shift
  want=("$@")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _pelorin_cli 2>/dev/null
  local got wanted
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort)
  wanted=$(printf '%s\n' "${want[@]}" | sed '/^$/d' | sort)
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: completing [${words[*]}]"
    echo "  expected: $(echo "$wanted" | tr '\n' ' ')"
    echo "  got:      $(echo "$got" | tr '\n' ' ')"
    failures=$((failures + 1))
  fi
}

expect pelorin-cli c -- catalogue convert
expect pelorin-cli --catalogue "$work/two.ini" d -- datums
expect pelorin-cli --d -- --data-dir
expect pelorin-cli --v -- --version
expect pelorin-cli convert --from-t -- --from-type
expect pelorin-cli convert --to-an -- --to-angle
expect pelorin-cli convert --no -- --no-names
expect pelorin-cli convert --exp -- --explain
expect pelorin-cli convert --to-type "" -- ecef geo grid
expect pelorin-cli convert --to-angle d -- deg dms
expect pelorin-cli estimate --language "" -- en ru uk
expect pelorin-cli project --datum 1 --i -- --inverse
expect pelorin-cli grid "" -- convert info shift
expect pelorin-cli catalogue "" -- add candidates code decode search show
expect pelorin-cli regional MSK-8 -- MSK-80 MSK-81 MSK-82 MSK-83 MSK-84 MSK-85
expect pelorin-cli project --zone "" --
# Datums of the catalogue in use: row numbers and names, quoted for the line.
expect pelorin-cli --catalogue "$work/two.ini" convert --from "" -- 1 2 'Alpha\ Grid\ \(test\)' 'Beta\ Grid'
expect pelorin-cli --catalogue="$work/two.ini" project --datum B -- 'Beta\ Grid'
expect pelorin-cli --catalogue "$work/two.ini" convert --to '"Al' -- 'Alpha Grid (test)'
expect pelorin-cli --catalogue "$work/two.ini" catalogue show A -- 'Alpha\ Grid\ \(test\)'
expect pelorin-cli convert --from UTM -- 'UTM\ \(WGS\ 84\)' 'UTM\ South\ \(WGS\ 84\)'
# A word of the line is an argument, never a command to run.
expect pelorin-cli --catalogue "\$(touch $work/ran)" convert --from "x" --
if [ -e "$work/ran" ]; then echo "FAIL: a word of the line was run as a command"; failures=$((failures + 1)); fi

[ "$failures" -eq 0 ] && echo "completion: all cases pass"
exit $((failures > 0))
