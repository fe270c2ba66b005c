#!/usr/bin/env bash
# Runs every fuzz target at once, each for a number of seconds:
#   fuzz/run-all.sh <fuzz build folder> <seconds>
# Each target is <folder>/<fuzzer>: fuzz/<folder>/run.sh <build> <seconds>
# <fuzzer> runs it on its seed corpus and regression fixtures. Every target
# is listed here, and a missing or broken script fails the run. The output of
# each goes to <build>/fuzz/logs/<fuzzer>.log; its final figures (inputs
# executed, coverage) are printed when all are done, with the log's end when
# it failed.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <fuzz build folder> <seconds>" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
targets="
  core/pack_fuzzer
  core/records_fuzzer
  core/settings_fuzzer
  platform/desktop_fuzzer
  gif/gif_fuzzer
  formats/formats_fuzzer
  media/media_fuzzer
  player/archive_fuzzer
"
logs="$build/fuzz/logs"
mkdir -p "$logs"
status=0
names=()
pids=()
for target in $targets; do
  folder=${target%%/*}
  name=${target#*/}
  script="$here/$folder/run.sh"
  if [ ! -x "$script" ]; then
    echo "$script is missing or not executable" >&2
    status=1
    continue
  fi
  "$script" "$build" "$seconds" "$name" >"$logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
done
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "== $name: no finding"
  else
    echo "== $name: FAILED (log: $logs/$name.log)"
    tail -n 60 "$logs/$name.log"
    status=1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$logs/$name.log" || true
done
exit $status
