#!/usr/bin/env bash
# Times qmark on the six benchmark workloads with hyperfine, after checking that
# each one prints the answer Quillmark's own arithmetic gives (bench/expected.py).
# See bench/README.md.
#
#   bench/run.sh                   tiers S (start-up), A and B; results in bench/results/
#   TIERS="S A" bench/run.sh       some tiers only (keep S: it is subtracted)
#   QUICK=1 bench/run.sh           smoke test: sizes / 50, 2 runs, results in /tmp
#   PEERS=1 bench/run.sh           also time the peer interpreters that are installed
#   QMARK=path/to/qmark RUNS=20 WARMUP=1 STARTUP_RUNS=30 CHECK_TIMEOUT=120 bench/run.sh
#
# A workload whose answer is wrong, that fails, or whose check run takes longer than
# CHECK_TIMEOUT seconds is reported and left out of the timing; the exit status is
# then 1.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
QMARK="${QMARK:-$ROOT/build/qmark}"
QUICK="${QUICK:-0}"
TIERS="${TIERS:-S A B}"
PEERS="${PEERS:-0}"
CHECK_TIMEOUT="${CHECK_TIMEOUT:-120}"
STARTUP_RUNS="${STARTUP_RUNS:-30}"
if [ "$QUICK" = 1 ]; then
  RES="${RES:-/tmp/quillmark-bench-quick}"; RUNS="${RUNS:-2}"; WARMUP="${WARMUP:-0}"; STARTUP_RUNS=5
else
  RES="${RES:-$HERE/results}"; RUNS="${RUNS:-10}"; WARMUP="${WARMUP:-1}"
fi
PY=/usr/bin/python3
[ -x "$PY" ] || PY="$(command -v python3)"

command -v hyperfine >/dev/null || { echo "bench: hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }
case "$QMARK" in /*) ;; *) QMARK="$PWD/$QMARK" ;; esac
[ -x "$QMARK" ] || { echo "bench: no qmark at $QMARK (build it with scripts/build.sh)" >&2; exit 1; }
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

# Expected answers take up to half a minute each at tier B; keep them.
CACHE="$RES/expected.tsv"
touch "$CACHE"
qm_expected() {   # kind N R L
  local key="$1 $2 $3 $4" hit
  hit="$(awk -F'\t' -v k="$key" '$1 == k { print $2; exit }' "$CACHE")"
  if [ -z "$hit" ]; then
    echo "-- expected answer for $key (once; kept in $CACHE)" >&2
    hit="$("$PY" "$HERE/expected.py" "$@")" || return 1
    printf '%s\t%s\n' "$key" "$hit" >> "$CACHE"
  fi
  echo "$hit"
}
# qmark's answer: the line before its "Press any key to continue..." (the last
# non-empty line when there is none).
qm_answer() {
  awk '/Press any key to continue/ { answer = last; found = 1 }
       NF { last = $0 }
       END { if (!found) answer = last; gsub(/^[ \t]+|[ \t\r]+$/, "", answer); print answer }' "$1"
}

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
  sed -e "s/@N@/$n/g" -e "s/@R@/$r/g" -e "s/@L@/$l/g" "$HERE/workloads/$stem.qm" > "$file"
  cmd="$QMARK --display=plain $file"
  want="$(qm_expected "$kind" "$n" "$r" "$l")" || want="(expected.py failed)"
  status=0
  # shellcheck disable=SC2086
  timeout "$CHECK_TIMEOUT" $cmd </dev/null >"$WORK/$id.stdout" 2>"$WORK/$id.stderr" || status=$?
  got="$(qm_answer "$WORK/$id.stdout")"
  if [ "$status" = 124 ]; then
    skip "$id" quillmark "slower than $CHECK_TIMEOUT s"
  elif [ "$status" != 0 ]; then
    skip "$id" quillmark "failed (exit status $status; last output: '$got')"
  elif [ "$got" != "$want" ]; then
    skip "$id" quillmark "wrong answer: got '$got', want '$want'"
  else
    args+=(-n quillmark "$cmd")
  fi

  if [ "$PEERS" = 1 ]; then
    for peer in ${peers//,/ }; do
      peer_present "$peer" || continue
      pfile="$WORK/$id.$(peer_ext "$peer")"
      sed -e "s/@N@/$n/g" -e "s/@R@/$r/g" -e "s/@L@/$l/g" "$HERE/peers/$stem.$(peer_ext "$peer")" > "$pfile"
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
  hyperfine -N --style basic --warmup "$warm" --runs "$runs" --export-json "$json" "${args[@]}" </dev/null >&2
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
exit "$problems"
