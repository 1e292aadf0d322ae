#!/usr/bin/env bash
# Sets up the machine, builds the native configuration and runs the host in batch mode on a
# sample program: it opens the program, presses the outline button and prints the outline.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh native
exec build/native/bin/marlpad --outline examples/shapes.bas "$@"
