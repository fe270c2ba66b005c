#!/usr/bin/env bash
# The desktop texts' fuzz target: fuzz/platform/run.sh <fuzz build folder>
# <seconds> desktop_fuzzer. Crashes become rows of the desktop entry tests
# (tests/platform/desktop_integration_test.cpp).
set -euo pipefail
if [ $# -ne 3 ] || [ "$3" != desktop_fuzzer ]; then
  echo "usage: $0 <fuzz build folder> <seconds> desktop_fuzzer" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" desktop_fuzzer "$here/corpus"
