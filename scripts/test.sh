#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# A suite that ctest cannot run joins as one more command below that fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset default
