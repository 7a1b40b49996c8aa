#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (`make package`) and the page (`make web`) twice, from two clean
# clones of the last commit in folders of different names and depths, one after the other and
# with a different time zone, locale and umask, and compares what they made bit for bit. Where
# two files differ, diffoscope says how. The compiler cache is left out, so that both builds
# really compile.
# usage: scripts/check-reproducible.sh [WORK_DIR]   (the clones stay there when the builds differ)
set -euo pipefail
repo=$(git rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
work=${1:-$(mktemp -d /tmp/krellix-reproducible.XXXXXX)}
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

first=$work/one
second=$work/second-build/nested/deeper/krellix-vorn-tree
build() {
    local tree=$1
    git clone -q "$repo" "$tree"
    git -C "$tree" checkout -q "$commit"
    make -C "$tree" package web WEB_BUILD=build-web >"$tree.log" 2>&1 ||
        {
            tail -n 40 "$tree.log"
            echo "check-reproducible: the build in $tree failed" >&2
            exit 1
        }
}
echo "Building $commit in $first"
build "$first"
echo "Building it again in $second"
(umask 0002 && export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 && build "$second")

# What each build made: the source tarball, the packages and their source, and the page's folder.
made() {
    (cd "$1" && find build/dist build/package -maxdepth 1 -type f \
        \( -name '*.deb' -o -name '*.tar.xz' -o -name '*.dsc' \) && find build-web/site -type f) |
        sort
}
different=0
if ! diff <(made "$first") <(made "$second"); then
    echo "DIFFERS: the two builds made different files"
    different=1
fi
while read -r file; do
    if ! cmp -s "$first/$file" "$second/$file"; then
        echo "DIFFERS: $file"
        diffoscope --text - "$first/$file" "$second/$file" | head -n 80 || true
        different=1
    fi
done < <(made "$first")

if [ "$different" -ne 0 ]; then
    echo "check-reproducible: the two builds differ; both are kept in $work" >&2
    exit 1
fi
count=$(made "$first" | wc -l)
echo "ok: $count files, bit for bit the same from $first and $second"
rm -rf "$work"
