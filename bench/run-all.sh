#!/bin/sh
# Runs every benchmark program of a build once, as briefly as it can go, so
# that the checks inside them (decoded pixels equal to the baseline's, the
# page loading whole, every transition ending...) run with the tests. No
# timing is judged: figures from such a run mean nothing.
#
#   bench/run-all.sh <build folder>
#
# Exits with 1 when a benchmark program is missing, fails or runs longer than
# its time limit. The programs are listed by name below (the targets of
# bench/*/CMakeLists.txt), so one that stops being built is a failure too.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 <build folder>" >&2
    exit 2
fi
bin="$1/bench"

programs="
  platform_bench
  media_bench
  gif_decode_bench
  transitions_bench
  workspace_pack_bench
  workspace_page_bench
  player_unpack_bench
  export_bench
  export_inventory_bench
  elements_dialog_bench
  player_preload_bench
  elements_strip_bench
  elements_replay_bench
  elements_storyboard_bench
  library_bench
  installer_bench
"

# The benchmarks that fix their run time or repetitions in code take their
# shortest; the others follow --benchmark_min_time (Google Benchmark 1.7:
# seconds as a plain number).
ORVALIS_BENCH_QUICK=1
QT_QPA_PLATFORM=offscreen
export ORVALIS_BENCH_QUICK QT_QPA_PLATFORM

log=$(mktemp)
trap 'rm -f "$log"' EXIT

failed=0
for p in $programs; do
    if [ ! -x "$bin/$p" ]; then
        echo "MISSING $bin/$p"
        failed=1
        continue
    fi
    start=$(date +%s)
    if timeout 120 "$bin/$p" --benchmark_min_time=0.01 >"$log" 2>&1; then
        echo "ok      $p ($(( $(date +%s) - start )) s)"
    else
        status=$?
        echo "FAILED  $p (exit status $status)"
        cat "$log"
        failed=1
    fi
done
exit $failed
