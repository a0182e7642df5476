#!/usr/bin/env bash
# Fails when a C++ file of the project is not laid out as .clang-format says; run
# clang-format -i on the files it names to fix them.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
else
  find bench bounce platform tests tools vector \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
fi
