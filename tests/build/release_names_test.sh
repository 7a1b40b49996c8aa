#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One release, named alike everywhere: the version and date the build read from debian/changelog
# are the ones Debian's own parser reads there, and CHANGELOG.md's newest release heading names
# that version.
# usage: release_names_test.sh SOURCE_DIR BUILD_VERSION BUILD_DATE
set -uo pipefail
source_dir=$1 build_version=$2 build_date=$3
failed=0
check() {
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: '$2', but the build reads '$3'"
        failed=1
    fi
}

changelog=$source_dir/debian/changelog
check "dpkg-parsechangelog's version" "$(dpkg-parsechangelog -l "$changelog" -SVersion)" \
    "$build_version"
check "dpkg-parsechangelog's date" \
    "$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -SDate)" +%F)" "$build_date"
check "CHANGELOG.md's newest release" \
    "$(sed -n 's/^## \([0-9][0-9.]*\)$/\1/p' "$source_dir/CHANGELOG.md" | head -n 1)" \
    "$build_version"
[ "$failed" -eq 0 ] && echo "ok: release $build_version of $build_date, named alike"
exit "$failed"
