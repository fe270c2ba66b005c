#!/usr/bin/env bash
# The metafile and RTF fuzz target: fuzz/formats/run.sh <fuzz build folder>
# <seconds>. Crashes become fixtures in tests/formats/fixtures/fuzz and rows
# of tests/formats/fuzz_regressions_test.cpp.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" formats_fuzzer "$here/corpus" "$here/../../tests/formats/fixtures/fuzz"
