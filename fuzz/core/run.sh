#!/usr/bin/env bash
# The element pack fuzz target: fuzz/core/run.sh <fuzz build folder> <seconds>.
# Crashes become fixtures in tests/core/fixtures/fuzz and rows of
# tests/core/pack_fuzz_regressions_test.cpp.
here=$(cd "$(dirname "$0")" && pwd)
# Every input is written and unpacked through real files: a folder in memory
# keeps the runs quick.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
exec "$here/../run-fuzzer.sh" "$1" "$2" pack_fuzzer "$here/corpus" "$here/../../tests/core/fixtures/fuzz"
