#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the native build's, then the browser
# build's.
# A suite that ctest cannot run joins as one more command below that fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset default
# The browser build and its tests in chromium (they compare with a native build of their own).
scripts/build.sh web
ctest --preset web
