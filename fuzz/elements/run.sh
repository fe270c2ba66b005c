#!/usr/bin/env bash
# The metafile and RTF fuzz target: fuzz/elements/run.sh <fuzz build folder>
# <seconds>. Crashes become fixtures in tests/media/fixtures/fuzz and rows of
# tests/media/fuzz_regressions_test.cpp.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" media_fuzzer "$here/corpus" "$here/../../tests/media/fixtures/fuzz"
