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
for exe in "$build/bench/key-to-screen" "$build/bench/key-target"; do
    if [[ ! -x "$exe" ]]; then
        echo "key_to_screen.sh: $exe not found; build first (make build, or cmake --build $build)" >&2
        exit 2
    fi
done
if ! command -v Xvfb >/dev/null; then
    echo "key_to_screen.sh: Xvfb is missing (Debian package xvfb)" >&2
    exit 2
fi

echo "# reproduce: $0 $build $presses"
displayfile=$(mktemp)
runtime=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1400x480x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$displayfile" "$runtime"
}
trap cleanup EXIT
for _ in $(seq 50); do
    [[ -s "$displayfile" ]] && break
    sleep 0.1
done
if [[ ! -s "$displayfile" ]]; then
    echo "key_to_screen.sh: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$displayfile")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$runtime"
"$build/bench/key-to-screen" "$build/bench/key-target" "$presses"
