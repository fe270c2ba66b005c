#!/usr/bin/env bash
# Runs every fuzz target for a number of seconds each:
#   fuzz/run-all.sh <fuzz build folder> <seconds>
# Each fuzz/<subsystem>/run.sh takes the same two arguments.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <fuzz build folder> <seconds>" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
status=0
for script in "$here"/*/run.sh; do
  [ -x "$script" ] || continue
  echo "== $script"
  "$script" "$1" "$2" || status=1
done
exit $status
