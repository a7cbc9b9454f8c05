#!/usr/bin/env bash
# Counts the instructions qmark executes per iteration of each benchmark workload,
# with valgrind's callgrind: each of W1-W5 runs at two sizes, and the difference of
# the two counts divided by the difference of the iterations leaves out start-up,
# loading and exit. W6 (start-up) is the whole process's count for a one-line
# program. Unlike a wall-clock time, a count does not move with the load on the
# machine, so one run is enough. See bench/README.md.
#
#   bench/instructions.sh                         results in bench/results/instructions.md
#   QMARK=path/to/qmark CHECK_TIMEOUT=120 RES=dir bench/instructions.sh
#
# Each run must print the answer bench/expected.py gives; a wrong answer or a failed
# run makes the exit status 1. A figure above its target does not: this measures.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=bench/common.sh
. "$HERE/common.sh"
RES="${RES:-$HERE/results}"
CACHE="$RES/expected.tsv"

command -v valgrind >/dev/null || { echo "bench: valgrind is missing: apt-get install valgrind" >&2; exit 1; }
need_qmark

mkdir -p "$RES"
WORK="$(mktemp -d /tmp/quillmark-instr.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# The sums of W1, W4 and W5 pass 7 digits early in the timed tiers (S near I = 4,470,
# T in round 20), and a value of 8 digits or more costs more to round: both sizes
# are past that point, so the iterations counted are of the kind the timed tiers are
# made of.
#
# id    workload   small: N R L        big: N R L          target per iteration
PLAN='
I-W1   w1_loop     10000  0    0       30000  0    0       250
I-W2   w2_cond     10000  0    0       30000  0    0       400
I-W3   w3_string   0      40   250     0      120  250     -
I-W4   w4_call     10000  0    0       30000  0    0       600
I-W5   w5_array    0      25   0       0      50   0       250
I-W6   w6_start    0      0    0       -      -    -       1500000
'

problems=0
# The count of one run of qmark on a filled template, after checking its answer;
# on a failure, the reason instead and status 1.
count() {   # run-id stem N R L
  local run="$WORK/$1" kind="${2%%_*}" want status=0 why
  # Alone in its folder under a fixed name: opening the program looks through the
  # folder's entries, and a count must not depend on what else lies beside it.
  mkdir "$run"
  fill_workload "$HERE/workloads/$2.qm" "$run/bench.qm" "$3" "$4" "$5"
  want="$(qm_expected "$kind" "$3" "$4" "$5")" || want="(expected.py failed)"
  # A fixed environment: its size and content change what start-up executes.
  (cd "$run" && timeout "$CHECK_TIMEOUT" env -i PATH=/usr/bin:/bin \
    valgrind -q --tool=callgrind --callgrind-out-file="$run.callgrind" \
    "$QMARK" --display=plain bench.qm) </dev/null >"$run.stdout" 2>"$run.stderr" || status=$?
  why="$(qm_verdict "$status" "$run.stdout" "$want")"
  if [ -n "$why" ]; then
    echo "$why"
    return 1
  fi
  local total
  total="$(awk '$1 == "totals:" || $1 == "summary:" { print $2; exit }' "$run.callgrind" 2>/dev/null)"
  if [ -z "$total" ]; then
    echo "callgrind gave no count: $(tail -n 1 "$run.stderr")"
    return 1
  fi
  echo "$total"
}

out="$RES/instructions.tsv"
: > "$out"
while read -r id stem n1 r1 l1 n2 r2 l2 target; do
  [ -z "${id:-}" ] && continue
  kind="${stem%%_*}"
  echo "== $id ($stem)" >&2
  i1=""; i2=""; why=""
  if ! i1="$(count "$id.small" "$stem" "$n1" "$r1" "$l1")"; then
    why="N=$n1 R=$r1 L=$l1: $i1"; i1=""
  elif [ "$n2" != - ] && ! i2="$(count "$id.big" "$stem" "$n2" "$r2" "$l2")"; then
    why="N=$n2 R=$r2 L=$l2: $i2"; i2=""
  fi
  if [ -n "$why" ]; then
    echo "FAILED $id: $why" >&2
    problems=1
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$id" "$kind" \
    "$n1" "$r1" "$l1" "$i1" "$n2" "$r2" "$l2" "$i2" "$target" "$why" >> "$out"
done <<< "$PLAN"

{
  echo "date: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "qmark: $QMARK"
  echo "valgrind: $(valgrind --version)"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
} > "$RES/instructions-machine.txt"

"$PY" "$HERE/summarize.py" --instructions "$RES" | tee "$RES/instructions.md"
exit "$problems"
