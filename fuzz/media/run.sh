#!/usr/bin/env bash
# The picture decoding fuzz target: fuzz/media/run.sh <fuzz build folder>
# <seconds>. A crash becomes a fixture of the media tests, decoded in their
# table of damaged pictures.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../run-fuzzer.sh" "$1" "$2" media_fuzzer "$here/corpus"
