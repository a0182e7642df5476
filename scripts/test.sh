#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the native build's, then the browser
# build's.
# A suite that ctest cannot run joins as one more command below that fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
# The presets run 8 tests at once; here as many as the machine has cores (or
# CTEST_PARALLEL_LEVEL), which the presets' own figure would otherwise override.
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset default -j "$jobs"
# The browser build and its tests in chromium (they compare with a native build of their own).
scripts/build.sh web
ctest --preset web -j "$jobs"
