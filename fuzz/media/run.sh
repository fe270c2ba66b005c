#!/usr/bin/env bash
# The picture decoding fuzz target: fuzz/media/run.sh <fuzz build folder>
# <seconds> media_fuzzer. A crash becomes a fixture of the media tests,
# decoded in their table of damaged pictures.
set -euo pipefail
if [ $# -ne 3 ] || [ "$3" != media_fuzzer ]; then
  echo "usage: $0 <fuzz build folder> <seconds> media_fuzzer" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" media_fuzzer "$here/corpus"
