#!/usr/bin/env bash
# The GIF fuzz target: fuzz/gif/run.sh <fuzz build folder> <seconds> gif_fuzzer.
# Crashes become fixtures in tests/gif/fixtures/fuzz and rows of
# tests/gif/fuzz_regressions_test.cpp.
set -euo pipefail
if [ $# -ne 3 ] || [ "$3" != gif_fuzzer ]; then
  echo "usage: $0 <fuzz build folder> <seconds> gif_fuzzer" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" gif_fuzzer "$here/corpus" "$here/../../tests/gif/fixtures/fuzz"
