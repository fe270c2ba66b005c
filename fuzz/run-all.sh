#!/usr/bin/env bash
# Runs every fuzz target for a number of seconds each:
#   fuzz/run-all.sh <fuzz build folder> <seconds>
# Each target's fuzz/<folder>/run.sh takes the same two arguments; every
# folder is listed here, and a missing or broken script fails the run.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <fuzz build folder> <seconds>" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
status=0
targets="core gif formats media"
for target in $targets; do
  script="$here/$target/run.sh"
  echo "== $script"
  if [ ! -x "$script" ]; then
    echo "$script is missing or not executable" >&2
    status=1
    continue
  fi
  "$script" "$1" "$2" || status=1
done
exit $status
