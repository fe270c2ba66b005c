#!/usr/bin/env bash
# The player's fuzz target: fuzz/player/run.sh <fuzz build folder> <seconds>
# archive_fuzzer. Its seed corpus is fuzz/player/corpus/archive; crashes
# become fixtures in tests/player/fixtures/fuzz and rows of
# tests/player/archive_fuzz_regressions_test.cpp.
set -euo pipefail
if [ $# -ne 3 ] || [ "$3" != archive_fuzzer ]; then
  echo "usage: $0 <fuzz build folder> <seconds> archive_fuzzer" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
# Every input is written and read back through a real file: a folder in
# memory keeps the runs quick.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
exec "$here/../run-fuzzer.sh" "$1" "$2" archive_fuzzer "$here/corpus/archive" \
  "$here/../../tests/player/fixtures/fuzz"
