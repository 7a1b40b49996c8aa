#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up and footprint of the game under a virtual X display (Xvfb):
#   time to the first painted frame (median of several starts; the bare Qt window alongside),
#   peak resident memory 3 s after start, CPU over 10 s at the start prompt, and over 10 s of
#   play at 15 ms (Insane).
# The frame, the memory and both CPU figures are taken by startup-probe, which builds the same
# GameWindow as the game; the real game is also measured from outside (memory and CPU at the
# prompt, read from /proc), since it takes no command line and cannot be told to play.
# Usage: bench/startup.sh [BUILD_DIR] [STARTS]   (defaults: build 5)
set -euo pipefail

build=${1:-build}
starts=${2:-5}
game="$build/krellix-vorn"
probe="$build/bench/startup-probe"
if [[ ! "$starts" =~ ^[1-9][0-9]?$ ]]; then
    echo "startup.sh: STARTS must be a whole number from 1 to 99, not '$starts'" >&2
    exit 2
fi
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
need_built startup.sh "$build" "$game" "$probe"

echo "# reproduce: $0 $build $starts"

game_pid=""
cleanup() {
    if [[ -n "$game_pid" ]]; then
        kill "$game_pid" 2>/dev/null || true
    fi
    stop_xvfb
}
trap cleanup EXIT
start_xvfb startup.sh 1280x1024x24

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
value() { awk -v k="$1" '$1==k {print $2}'; }

# One start before measuring, so that every measured start finds the libraries in the page cache.
"$probe" game "$(date +%s%N)" --frame-only >/dev/null
game_frames=()
bare_frames=()
for _ in $(seq "$starts"); do
    game_frames+=("$("$probe" game "$(date +%s%N)" --frame-only | value first_frame_ms)")
    bare_frames+=("$("$probe" bare "$(date +%s%N)" --frame-only | value first_frame_ms)")
done
game_frame=$(printf '%s\n' "${game_frames[@]}" | median)
bare_frame=$(printf '%s\n' "${bare_frames[@]}" | median)

echo "measuring the game window for 23 s (3 s, 10 s at the prompt, 10 s of play)..."
game_full=$("$probe" game "$(date +%s%N)")
echo "measuring the bare window for 13 s..."
bare_full=$("$probe" bare "$(date +%s%N)")

echo "measuring the game itself from outside for 13 s..."
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
"$game" >/dev/null 2>&1 &
game_pid=$!
sleep 3
outside_rss=$(awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$game_pid/status")
before=$(cpu_ticks "$game_pid")
sleep 10
after=$(cpu_ticks "$game_pid")
outside_cpu=$(awk -v a="$after" -v b="$before" -v t="$ticks" 'BEGIN {printf "%.2f", 100 * (a - b) / t / 10}')
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

ratio=$(awk -v g="$game_frame" -v b="$bare_frame" 'BEGIN {printf "%.2f", g / b}')
echo
echo "first frame, median of $starts starts:  game ${game_frame} ms   bare Qt window ${bare_frame} ms   ratio ${ratio} (target <= 1.4)"
echo "  game starts (ms): ${game_frames[*]}"
echo "  bare starts (ms): ${bare_frames[*]}"
echo "peak resident memory 3 s after start:   game window $(echo "$game_full" | value peak_rss_mb) MB   game from outside ${outside_rss} MB   bare $(echo "$bare_full" | value peak_rss_mb) MB (target <= 40)"
echo "CPU at the start prompt over 10 s:      game window $(echo "$game_full" | value cpu_prompt_percent)%   game from outside ${outside_cpu}%   bare $(echo "$bare_full" | value cpu_prompt_percent)% (target <= 0.5)"
echo "CPU over 10 s of play at 15 ms:         game window $(echo "$game_full" | value cpu_play15_percent)% ($(echo "$game_full" | value ticks_played) ticks) (target <= 5)"
