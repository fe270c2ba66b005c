#!/usr/bin/env bash
# Runs one fuzz target on a copy of its seed corpus and of the regression
# fixtures for a number of seconds:
#   fuzz/run-fuzzer.sh <fuzz build folder> <seconds> <fuzzer> <input folder>...
# The build folder is one configured with CXX=clang++ and -DORVALIS_FUZZ=ON.
# A crash leaves its input as <build>/fuzz/<fuzzer>-artifacts/crash-* and
# makes the script fail: keep it as a fixture named after the fault, in the
# regression table of the subsystem's tests.
set -euo pipefail
if [ $# -lt 4 ]; then
  echo "usage: $0 <fuzz build folder> <seconds> <fuzzer> <input folder>..." >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
name=$3
shift 3
fuzzer="$build/fuzz/$name"
if [ ! -x "$fuzzer" ]; then
  echo "$fuzzer not found: configure with CXX=clang++ -DORVALIS_FUZZ=ON and build $name" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in "$@"; do
  cp "$folder"/* "$work"/
done
artifacts="$build/fuzz/$name-artifacts"
mkdir -p "$artifacts"
export QT_QPA_PLATFORM=offscreen
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$work"
