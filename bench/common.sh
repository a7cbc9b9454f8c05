# shellcheck shell=bash
# Sourced by run.sh and instructions.sh: which qmark, filling the workload templates,
# the answer qmark must print, and the answer it printed. Needs HERE (this folder),
# and CACHE (the file the expected answers are kept in) before qm_expected.

ROOT="$(cd "$HERE/.." && pwd)"
QMARK="${QMARK:-$ROOT/build/qmark}"
CHECK_TIMEOUT="${CHECK_TIMEOUT:-120}"
PY=/usr/bin/python3
[ -x "$PY" ] || PY="$(command -v python3)"

need_qmark() {   # makes QMARK an absolute path, or stops when there is none
  case "$QMARK" in /*) ;; *) QMARK="$PWD/$QMARK" ;; esac
  [ -x "$QMARK" ] || { echo "bench: no qmark at $QMARK (build it with scripts/build.sh)" >&2; exit 1; }
}

fill_workload() {   # template output N R L
  sed -e "s/@N@/$3/g" -e "s/@R@/$4/g" -e "s/@L@/$5/g" "$1" > "$2"
}

# Expected answers take up to half a minute each at tier B; keep them.
qm_expected() {   # kind N R L
  local key="$1 $2 $3 $4" hit
  touch "$CACHE"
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

# Why a finished qmark run does not count (nothing when it does): its exit status
# (124 from timeout), its output file, the answer it must print.
qm_verdict() {   # status stdout want
  local got
  got="$(qm_answer "$2")"
  if [ "$1" = 124 ]; then
    echo "slower than $CHECK_TIMEOUT s"
  elif [ "$1" != 0 ]; then
    echo "failed (exit status $1; last output: '$got')"
  elif [ "$got" != "$3" ]; then
    echo "wrong answer: got '$got', want '$3'"
  fi
}
