#!/usr/bin/env bash
# Times qmark on the six benchmark workloads with hyperfine, after checking that
# each one prints the answer Quillmark's own arithmetic gives (bench/expected.py),
# then counts its instructions per iteration (bench/instructions.sh).
# See bench/README.md.
#
#   bench/run.sh                   tiers S (start-up), A and B, then the counts (I);
#                                  results in bench/results/
#   TIERS="S A" bench/run.sh       some tiers only (keep S: it is subtracted)
#   TIERS=I bench/run.sh           the instruction counts alone (no hyperfine needed)
#   QUICK=1 bench/run.sh           smoke test: sizes / 50, 2 runs, results in /tmp
#   PEERS=1 bench/run.sh           also time the peer interpreters that are installed
#   PIN=3 bench/run.sh             every timed run on CPU 3 (taskset), the same for all
#   QMARK=path/to/qmark RUNS=20 WARMUP=1 STARTUP_RUNS=30 CHECK_TIMEOUT=120 bench/run.sh
#
# A workload whose answer is wrong, that fails, or whose check run takes longer than
# CHECK_TIMEOUT seconds is reported and left out of the timing; the exit status is
# then 1.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=bench/common.sh
. "$HERE/common.sh"
QUICK="${QUICK:-0}"
TIERS="${TIERS:-S A B I}"
PEERS="${PEERS:-0}"
PIN="${PIN:-}"
STARTUP_RUNS="${STARTUP_RUNS:-30}"
if [ "$QUICK" = 1 ]; then
  RES="${RES:-/tmp/quillmark-bench-quick}"; RUNS="${RUNS:-2}"; WARMUP="${WARMUP:-0}"; STARTUP_RUNS=5
else
  RES="${RES:-$HERE/results}"; RUNS="${RUNS:-10}"; WARMUP="${WARMUP:-1}"
fi

count_instructions() {
  QMARK="$QMARK" RES="$RES" CHECK_TIMEOUT="$CHECK_TIMEOUT" "$HERE/instructions.sh"
}
case " $TIERS " in *" I "*) COUNT=1 ;; *) COUNT=0 ;; esac
case " $TIERS " in
  *" S "* | *" A "* | *" B "*) ;;
  *) [ "$COUNT" = 1 ] || { echo "bench: TIERS names none of S A B I" >&2; exit 1; }
     count_instructions; exit ;;
esac

command -v hyperfine >/dev/null || { echo "bench: hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }
if [ -n "$PIN" ] && ! taskset -c "$PIN" true 2>/dev/null; then
  echo "bench: PIN=$PIN is not a CPU this process may run on (see nproc)" >&2; exit 1
fi
if [ "$COUNT" = 1 ] && ! command -v valgrind >/dev/null; then
  echo "bench: valgrind is missing: apt-get install valgrind (or leave I out of TIERS)" >&2; exit 1
fi
need_qmark
case "$QMARK" in *" "*) echo "bench: the qmark path must not contain blanks (hyperfine -N splits on them)" >&2; exit 1 ;; esac

# No sound device and no window for anything timed here (brandy needs both).
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

mkdir -p "$RES"
WORK="$(mktemp -d /tmp/quillmark-bench.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# id  tier  workload  N  R  L  peers (the sizes and peers of the peer baselines)
PLAN='
S-W6   S  w6_start   0         0      0      bwbasic,yabasic,brandy,python3
A-W1   A  w1_loop    300000    0      0      bwbasic,yabasic,brandy,python3
A-W2   A  w2_cond    300000    0      0      bwbasic,yabasic,brandy,python3
A-W3   A  w3_string  0         1000   250    bwbasic,yabasic,brandy,python3
A-W4   A  w4_call    200000    0      0      bwbasic,yabasic,brandy,python3
A-W5   A  w5_array   0         150    0      bwbasic,yabasic,brandy,python3
B-W1   B  w1_loop    15000000  0      0      yabasic,brandy,python3
B-W2   B  w2_cond    15000000  0      0      yabasic,brandy,python3
B-W3   B  w3_string  0         40000  250    yabasic,brandy,python3
B-W3L  B  w3_string  0         10     60000  yabasic,brandy,python3
B-W4   B  w4_call    4000000   0      0      yabasic,brandy,python3
B-W5   B  w5_array   0         7500   0      yabasic,brandy,python3
'

peer_ext() { case "$1" in bwbasic) echo bas;; yabasic) echo yab;; brandy) echo bbc;; python3) echo py;; esac; }
peer_cmd() {   # peer file -> the command line hyperfine runs (no shell)
  case "$1" in
    bwbasic) echo "bwbasic $2";;        # the program ends with SYSTEM, so no prompt follows
    yabasic) echo "yabasic $2";;
    brandy)  echo "brandy -quit $2";;   # run, then leave the interpreter
    python3) echo "/usr/bin/python3 $2";;
  esac
}
peer_present() {
  case "$1" in
    python3) [ -x /usr/bin/python3 ];;
    *) command -v "$1" >/dev/null;;
  esac
}
peer_expected() {   # kind N R L -> the exact answer (the peers' arithmetic is exact here)
  "$PY" - "$@" <<'EOF'
import sys
k, n, r, l = sys.argv[1], *map(int, sys.argv[2:])
print({'w1': n*(n+1)//2, 'w2': n//3, 'w3': r*l, 'w4': n*(n+1)//2 + 2*n,
       'w5': r*500500, 'w6': 'hello'}[k])
EOF
}
peer_answer() {   # command... -> its last line that is just a number or "hello"
  "$@" </dev/null 2>&1 | tr -d '\r' | grep -E '^[[:space:]]*(hello|-?[0-9]+)[[:space:]]*$' \
    | tail -n 1 | tr -d '[:space:]' || true
}

CACHE="$RES/expected.tsv"

: > "$RES/plan.tsv"
: > "$RES/skipped.tsv"
problems=0
skip() {   # id interpreter reason (the row's tier, kind and sizes come along)
  echo "SKIPPED $1 $2: $3" >&2
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$tier" "$kind" "$n" "$r" "$l" "$2" "$3" >> "$RES/skipped.tsv"
  problems=1
}

while read -r id tier stem n r l peers; do
  [ -z "${id:-}" ] && continue
  case " $TIERS " in *" $tier "*) ;; *) continue ;; esac
  if [ "$QUICK" = 1 ] && [ "$tier" != S ]; then
    n=$(( n / 50 )); r=$(( r > 0 ? (r + 49) / 50 : 0 ))
  fi
  kind="${stem%%_*}"
  args=()

  file="$WORK/$id.qm"
  fill_workload "$HERE/workloads/$stem.qm" "$file" "$n" "$r" "$l"
  cmd="$QMARK --display=plain $file"
  want="$(qm_expected "$kind" "$n" "$r" "$l")" || want="(expected.py failed)"
  status=0
  # shellcheck disable=SC2086
  timeout "$CHECK_TIMEOUT" $cmd </dev/null >"$WORK/$id.stdout" 2>"$WORK/$id.stderr" || status=$?
  why="$(qm_verdict "$status" "$WORK/$id.stdout" "$want")"
  if [ -n "$why" ]; then
    skip "$id" quillmark "$why"
  else
    args+=(-n quillmark "$cmd")
  fi

  if [ "$PEERS" = 1 ]; then
    for peer in ${peers//,/ }; do
      peer_present "$peer" || continue
      pfile="$WORK/$id.$(peer_ext "$peer")"
      fill_workload "$HERE/peers/$stem.$(peer_ext "$peer")" "$pfile" "$n" "$r" "$l"
      pcmd="$(peer_cmd "$peer" "$pfile")"
      pwant="$(peer_expected "$kind" "$n" "$r" "$l")"
      # shellcheck disable=SC2086
      pgot="$(peer_answer timeout "$CHECK_TIMEOUT" $pcmd)"
      if [ "$pgot" != "$pwant" ]; then
        skip "$id" "$peer" "wrong answer: got '$pgot', want '$pwant'"
      else
        args+=(-n "$peer" "$pcmd")
      fi
    done
  fi

  [ ${#args[@]} -eq 0 ] && continue
  if [ "$tier" = S ]; then runs=$STARTUP_RUNS; warm=3; else runs=$RUNS; warm=$WARMUP; fi
  json="$RES/$id.json"
  echo "== $id ($stem N=$n R=$r L=$l) runs=$runs warmup=$warm" >&2
  ${PIN:+taskset -c "$PIN"} hyperfine -N --style basic --warmup "$warm" --runs "$runs" \
    --export-json "$json" "${args[@]}" </dev/null >&2
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$id" "$tier" "$kind" "$n" "$r" "$l" "$json" >> "$RES/plan.tsv"
done <<< "$PLAN"

{
  echo "date: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "qmark: $QMARK"
  echo "nproc: $(nproc)"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
  echo "kernel: $(uname -r)"
  dpkg-query -W -f='package: ${Package} ${Version}\n' bwbasic yabasic brandy hyperfine python3 2>/dev/null || true
} > "$RES/machine.txt"

"$PY" "$HERE/summarize.py" "$RES" | tee "$RES/table.md"
if [ "$COUNT" = 1 ]; then
  echo
  count_instructions || problems=1
fi
exit "$problems"
