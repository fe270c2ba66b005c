#!/usr/bin/env bash
# Runs the metafile and RTF fuzz target on a copy of the seed corpus for a
# number of seconds: fuzz/elements/run.sh <fuzz build folder> <seconds>
# The build folder is one configured with CXX=clang++ and -DORVALIS_FUZZ=ON.
# A crash leaves its input as <build>/fuzz/media-artifacts/crash-* and makes
# the script fail; keep it as a named fixture in tests/media/fixtures/fuzz
# and add it to the table in tests/media/fuzz_regressions_test.cpp.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <fuzz build folder> <seconds>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
fuzzer="$build/fuzz/media_fuzzer"
if [ ! -x "$fuzzer" ]; then
  echo "$fuzzer not found: configure with CXX=clang++ -DORVALIS_FUZZ=ON and build media_fuzzer" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/corpus/* "$work"/
cp "$here"/../../tests/media/fixtures/fuzz/* "$work"/
artifacts="$build/fuzz/media-artifacts"
mkdir -p "$artifacts"
export QT_QPA_PLATFORM=offscreen
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$work"
