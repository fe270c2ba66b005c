#!/usr/bin/env bash
# The core fuzz targets: fuzz/core/run.sh <fuzz build folder> <seconds> <fuzzer>
# with <fuzzer> pack_fuzzer, records_fuzzer or settings_fuzzer. Each has its
# seed corpus in fuzz/core/corpus/<name>; crashes become fixtures in
# tests/core/fixtures/fuzz and rows of the regression table of its reader's
# tests (tests/core/pack_fuzz_regressions_test.cpp for the pack).
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 <fuzz build folder> <seconds> <fuzzer>" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
case "$3" in
  pack_fuzzer) inputs=("$here/corpus/pack" "$here/../../tests/core/fixtures/fuzz") ;;
  records_fuzzer) inputs=("$here/corpus/records") ;;
  settings_fuzzer) inputs=("$here/corpus/settings") ;;
  *) echo "$0: no core fuzz target $3" >&2; exit 2 ;;
esac
# Every input is written and read back through real files: a folder in
# memory keeps the runs quick.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
exec "$here/../run-fuzzer.sh" "$1" "$2" "$3" "${inputs[@]}"
