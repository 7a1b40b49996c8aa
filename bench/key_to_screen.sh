#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Key to screen under a virtual X display (Xvfb) of its own: the game's window and a bare Qt
# window side by side, key-downs sent through XTest, the time until the screen changes.
# Usage: bench/key_to_screen.sh [BUILD_DIR] [PRESSES]   (defaults: build 200, for each window)
set -euo pipefail

build=${1:-build}
presses=${2:-200}
if [[ ! "$presses" =~ ^[1-9][0-9]{0,4}$ ]]; then
    echo "key_to_screen.sh: PRESSES must be a whole number from 1 to 99999, not '$presses'" >&2
    exit 2
fi
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
need_built key_to_screen.sh "$build" "$build/bench/key-to-screen" "$build/bench/key-target"

echo "# reproduce: $0 $build $presses"
trap stop_xvfb EXIT
start_xvfb key_to_screen.sh 1400x480x24
"$build/bench/key-to-screen" "$build/bench/key-target" "$presses"
