#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang++, libFuzzer, AddressSanitizer and UBSan) in
# build-fuzz/ and runs them on their corpora.
#   scripts/fuzz.sh                          -> every target, 60 seconds each
#   scripts/fuzz.sh TARGET|all [SECONDS] [LIBFUZZER OPTIONS...]
# e.g. scripts/fuzz.sh program 600 -fork=6 (six processes on one corpus).
# Seeds come from the tests (fuzz/make_corpora.py) and from fuzz/corpus/TARGET/; what a
# run adds to a corpus stays in build-fuzz/corpus/TARGET/, what it finds (crashes,
# sanitizer reports, timeouts, leaks, memory blow-ups) goes to build-fuzz/findings/TARGET/
# and its log to build-fuzz/logs/TARGET.log. FUZZ_TIMEOUT (default 10) is the seconds one
# input may take. Exits non-zero when any target found anything.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-fuzz"
which="${1:-all}"
seconds="${2:-60}"
shift $(( $# < 2 ? $# : 2 ))
timeout="${FUZZ_TIMEOUT:-10}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: no clang++ (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ ! -f "$dir/build.ninja" ] || ! grep -q '^QM_FUZZ:BOOL=ON$' "$dir/CMakeCache.txt"; then
  CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DQM_FUZZ=ON -DQM_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" --target fuzz -j "$(nproc)"

targets=()
for source in "$root"/fuzz/*.cpp; do
  name="$(basename "$source" .cpp)"
  if [ "$which" = all ] || [ "$which" = "$name" ]; then targets+=("$name"); fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no target '$which'; the targets are the files of fuzz/*.cpp" >&2
  exit 2
fi

rm -rf "$dir/seeds"
python3 "$root/fuzz/make_corpora.py" "$dir/seeds"

# Sanitizer reports end the input as a crash does; the statement budget ends endless
# programs, so a timeout is a finding too.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
for name in "${targets[@]}"; do
  corpus="$dir/corpus/$name"
  findings="$dir/findings/$name"
  log="$dir/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$dir/logs"
  seeds=("$dir/seeds/$name")
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  [ -d "$dir/seeds/$name" ] || seeds=("${seeds[@]:1}")
  status=0
  "$dir/fuzz/$name" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
    -dict="$root/fuzz/quillmark.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$@" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  runs="$(grep -aoE '^#[0-9]+' "$log" | tail -1 | tr -d '#')"
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $name: ${runs:-0} runs in ${seconds} s, nothing found"
  else
    echo "fuzz: $name: FOUND something after ${runs:-0} runs (status $status); the report:"
    grep -aE -A40 '^==[0-9]+==ERROR|runtime error|^==[0-9]+== ERROR|ALARM|out-of-memory|deadly signal' \
      "$log" | head -60 || tail -40 "$log"
    echo "fuzz: the input is in $findings/, the whole log in $log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets found something: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, nothing found"
