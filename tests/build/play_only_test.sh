#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A build for playing (-DBUILD_TESTING=OFF) asks for neither GoogleTest, nor Google Benchmark, nor
# Qt Test: configured with CMake forbidden to find any of them, it still succeeds and has the game
# to build, and its cache names none of them. The same configure with the tests on must fail, or
# the forbidding proves nothing.
# usage: play_only_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d /tmp/krellix-play-only.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

forbidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
           -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON)

cmake -S "$source_dir" -B "$work/play" -DBUILD_TESTING=OFF "${forbidden[@]}" >"$work/play.log" 2>&1 ||
    { cat "$work/play.log"; fail "the play-only build does not configure"; }
found=$(grep -E '^(GTest_DIR|GTEST_[A-Z_]*|benchmark_DIR|Qt6Test_DIR)[:=]' "$work/play/CMakeCache.txt")
[ -z "$found" ] || fail "the play-only build looked for: $found"
cmake --build "$work/play" --target help >"$work/targets" 2>&1
grep -q ' krellix-vorn$' "$work/targets" || fail "no game to build"

cmake -S "$source_dir" -B "$work/test" -DBUILD_TESTING=ON "${forbidden[@]}" >"$work/test.log" 2>&1 &&
    fail "with the tests on, the forbidden packages were not needed: this test checks nothing"
echo "ok: the play-only build configures without GoogleTest, Google Benchmark and Qt Test"
