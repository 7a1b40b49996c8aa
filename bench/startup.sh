#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up and footprint of the game under a virtual X display (Xvfb), against a bare Qt window
# (a menu bar and a painted 640 by 432 area) in the same run. In ROUNDS alternating rounds, the
# order turned each round: the time from exec to the first painted frame and the CPU used until
# then (quick starts, one after the other), and in as many more the resident memory 3 s after the
# window maps. Then the bytes written to the X server before the event loop starts (strace, where
# it is installed), the instructions to the first frame of the game, the bare window and the bare
# window drawing the game's captions (valgrind, where it is installed), and for the game alone the
# CPU over 10 s at the start prompt and over 10 s of play at 15 ms. Each figure is the median with
# the range, and the ratio of the medians with the range of the rounds' own ratios.
# The figures are taken by startup-probe, which builds the same GameWindow as the game, with its
# icon; the real game is also measured from outside (memory and CPU at the prompt, from /proc),
# since it takes no command line and cannot be told to play.
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS]   (defaults: build 12)
set -euo pipefail

build=${1:-build}
rounds=${2:-12}
game="$build/krellix-vorn"
probe="$build/bench/startup-probe"
if [[ ! "$rounds" =~ ^[1-9][0-9]?$ ]]; then
    echo "startup.sh: ROUNDS must be a whole number from 1 to 99, not '$rounds'" >&2
    exit 2
fi
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
need_built startup.sh "$build" "$game" "$probe"

echo "# reproduce: $0 $build $rounds"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

game_pid=""
work=$(mktemp -d)
cleanup() {
    if [[ -n "$game_pid" ]]; then
        kill "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    stop_xvfb
}
trap cleanup EXIT
start_xvfb startup.sh 1280x1024x24

value() { awk -v k="$1" '$1==k {print $2}'; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
range() { sort -g | awk 'NR==1 {lo=$1} {hi=$1} END {printf "%s to %s", lo, hi}'; }

# One start of each before measuring, so that every measured start finds the libraries in the
# page cache.
for kind in game bare; do
    "$probe" "$kind" "$(date +%s%N)" --frame-only >/dev/null 2>&1
done

# measure MODE FIGURE...: ROUNDS rounds of both windows, in turn first; FIGURE's value of each
# start goes to $work/KIND.FIGURE, one line a round.
measure() {
    local mode=$1 round kind out figure
    shift
    for round in $(seq "$rounds"); do
        local order="game bare"
        ((round % 2 == 0)) && order="bare game"
        for kind in $order; do
            out=$("$probe" "$kind" "$(date +%s%N)" "$mode" 2>/dev/null)
            for figure in "$@"; do
                echo "$out" | value "$figure" >>"$work/$kind.$figure"
            done
        done
    done
}

echo "measuring $rounds rounds of quick starts..."
measure --frame-only first_frame_ms cpu_to_frame_ms
echo "measuring $rounds rounds of memory 3 s after the window maps..."
measure --memory rss_mb peak_rss_mb

# The bytes the probe wrote on its X connection (the one that opens with the X protocol's
# greeting) before the mark it writes where the game enters its event loop.
x_bytes() {
    strace -yy -e trace=write,writev,sendmsg -e signal=none -o "$work/trace" \
        "$probe" "$1" "$(date +%s%N)" --frame-only >/dev/null 2>&1
    awk '/startup-probe: exec/ { exit }
         /^(write|writev|sendmsg)\(/ {
             fd = $0; sub(/^[a-z]+\(/, "", fd); sub(/<.*/, "", fd)
             if (x == "" && index($0, "\"l\\0\\v\\0")) x = fd
             if (fd == x && match($0, /= [0-9]+$/)) total += substr($0, RSTART + 2)
         }
         END { print total + 0 }' "$work/trace"
}
if command -v strace >/dev/null; then
    game_x=$(x_bytes game)
    bare_x=$(x_bytes bare)
else
    game_x="(strace missing)"
    bare_x="(strace missing)"
fi

# The instructions each window runs from exec to its first frame (valgrind's callgrind, where it
# is installed): unlike time and CPU, the same on a busy machine as on a quiet one. Qt forks to
# look for a session bus; the fork is left uncounted.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --child-silent-after-fork=yes \
        "$probe" "$1" "$(date +%s%N)" --frame-only 2>&1 >/dev/null |
        awk '/I +refs:/ { gsub(",", "", $NF); print $NF }'
}
if command -v valgrind >/dev/null; then
    echo "counting the instructions to the first frame under valgrind..."
    game_i=$(instructions game)
    bare_i=$(instructions bare)
    captions_i=$(instructions captions)
    instructions_row=$(awk -v g="$game_i" -v b="$bare_i" -v c="$captions_i" \
        'BEGIN {printf "game %.1f M   bare window %.1f M   ratio %.2f   (the bare window " \
                "drawing the game'"'"'s captions %.1f M, ratio %.2f; the game against it %.2f)",
                g / 1e6, b / 1e6, g / b, c / 1e6, c / b, g / c}')
else
    instructions_row="(valgrind missing)"
fi

echo "measuring the game window for 23 s (3 s, 10 s at the prompt, 10 s of play)..."
game_full=$("$probe" game "$(date +%s%N)" 2>/dev/null)
echo "measuring the bare window for 13 s..."
bare_full=$("$probe" bare "$(date +%s%N)" 2>/dev/null)

echo "measuring the game itself from outside for 13 s..."
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
"$game" >/dev/null 2>&1 &
game_pid=$!
sleep 3
outside_rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$game_pid/status")
before=$(cpu_ticks "$game_pid")
sleep 10
after=$(cpu_ticks "$game_pid")
outside_cpu=$(awk -v a="$after" -v b="$before" -v t="$ticks" 'BEGIN {printf "%.2f", 100 * (a - b) / t / 10}')
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

# row LABEL FIGURE GOAL: the medians and ranges of both windows, and their ratio.
row() {
    local g b
    g=$(median <"$work/game.$2")
    b=$(median <"$work/bare.$2")
    printf "%-28s %9s (%-17s) %9s (%-17s) %5s (%s) %s\n" "$1" "$g" "$(range <"$work/game.$2")" \
        "$b" "$(range <"$work/bare.$2")" "$(awk -v g="$g" -v b="$b" 'BEGIN {printf "%.2f", g / b}')" \
        "$(paste "$work/game.$2" "$work/bare.$2" | awk '{printf "%.2f\n", $1 / $2}' | range)" "$3"
}

echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-28s %29s %29s %s\n" "$rounds rounds, alternating" "game: median (range)" \
    "bare window: median (range)" "ratio (rounds' range)"
row "first frame, ms" first_frame_ms "goal <= 1.05"
row "CPU to the first frame, ms" cpu_to_frame_ms "goal <= 1.1"
row "resident 3 s after map, MB" rss_mb "goal <= 1.05"
row "peak resident, MB" peak_rss_mb ""
echo "instructions to the first frame:          ${instructions_row}"
echo "bytes to the X server before the event loop: game ${game_x}   bare window ${bare_x}"
echo "CPU at the start prompt over 10 s:      game window $(echo "$game_full" | value cpu_prompt_percent)%   game from outside ${outside_cpu}%   bare $(echo "$bare_full" | value cpu_prompt_percent)% (target <= 0.5)"
echo "resident memory 3 s after start:        game from outside ${outside_rss} MB"
echo "CPU over 10 s of play at 15 ms:         game window $(echo "$game_full" | value cpu_play15_percent)% ($(echo "$game_full" | value ticks_played) ticks) (target <= 5)"
