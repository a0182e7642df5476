#!/usr/bin/env bash
# Builds the Debian package (cmake --workflow --preset package) and checks it with lintian as
# Debian would: it fails on any error, warning, note or pedantic remark.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset package
lintian --info --pedantic --fail-on error,warning,info,pedantic build/package/bbs-intros_*.deb
