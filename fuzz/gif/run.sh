#!/usr/bin/env bash
# The GIF fuzz target: fuzz/gif/run.sh <fuzz build folder> <seconds>.
# Crashes become fixtures in tests/gif/fixtures/fuzz and rows of
# tests/gif/fuzz_regressions_test.cpp.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" gif_fuzzer "$here/corpus" "$here/../../tests/gif/fixtures/fuzz"
