#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Static checks over our own code: clang-tidy with the checks in .clang-tidy, then cppcheck, both
# from the compile commands of a configured build; shellcheck over the shell scripts and ESLint
# (scripts/lint-js, pinned in its lock file) over the page's and the tools' JavaScript. Exits
# non-zero on any finding.
# Usage: scripts/lint.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || {
    echo "lint: no $build/compile_commands.json; configure the build first (make build)" >&2
    exit 2
}
# The picture generator is a project of its own; its compile commands come from its own folder.
tools="$build/lint-paint-assets"
cmake -S tools/paint-assets -B "$tools" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

status=0
echo "== clang-tidy"
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "^$PWD/(src|tests|bench|fuzz)/" || status=1
run-clang-tidy -p "$tools" -quiet -j "$(nproc)" "^$PWD/tools/" || status=1
# Built only by clang for the fuzzer, so it is not in the build's commands; its neighbour's are
# borrowed.
clang-tidy -p "$build" --quiet fuzz/fuzz_main.cpp || status=1

echo "== cppcheck"
# One option with a comma-separated value, not three words.
# shellcheck disable=SC2054
common=(--enable=warning,performance,portability --std=c++20 --inline-suppr --error-exitcode=1
        --quiet --library=qt --library=googletest --library=posix
        --suppress=missingIncludeSystem --suppress=unmatchedSuppression)
cppcheck "${common[@]}" --project="$build/compile_commands.json" \
    --file-filter="src/*" --file-filter="tests/*" --file-filter="bench/*" \
    --file-filter="fuzz/*" -j "$(nproc)" || status=1
cppcheck "${common[@]}" --project="$tools/compile_commands.json" || status=1
cppcheck "${common[@]}" -I src -I fuzz fuzz/fuzz_main.cpp || status=1

echo "== shellcheck"
mapfile -t scripts < <(git ls-files '*.sh' .ci/run 'debian/tests/*' ':!debian/tests/control')
shellcheck -x "${scripts[@]}" || status=1

echo "== eslint"
mapfile -t modules < <(git ls-files '*.js' '*.mjs')
scripts/lint-js/node_modules/.bin/eslint --config scripts/lint-js/eslint.config.js \
    "${modules[@]}" || status=1

[ "$status" -eq 0 ] && echo "lint: no findings"
exit "$status"
