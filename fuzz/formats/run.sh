#!/usr/bin/env bash
# The metafile, DIB and RTF fuzz target: fuzz/formats/run.sh <fuzz build folder> <seconds> formats_fuzzer.
# Crashes become fixtures in tests/formats/fixtures/fuzz and rows of
# tests/formats/fuzz_regressions_test.cpp.
set -euo pipefail
if [ $# -ne 3 ] || [ "$3" != formats_fuzzer ]; then
  echo "usage: $0 <fuzz build folder> <seconds> formats_fuzzer" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" formats_fuzzer "$here/corpus" "$here/../../tests/formats/fixtures/fuzz"
