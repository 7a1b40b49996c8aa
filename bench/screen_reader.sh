#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop window played with a screen reader listening, against the same play without one,
# side by side on a private X display and accessibility bus: the ball's lateness after its due
# time (p50, p99, worst, in ms) and the CPU per second of play. ROUNDS rounds, alternating the
# order; each row is one play, and the last lines the ratios of the medians (listened / alone).
# The listening client (screen_reader_client.py) hears every event and reads each one's source.
# Usage: bench/screen_reader.sh [BUILD_DIR] [ROUNDS] [SECONDS]   (defaults: build 3 10)
set -euo pipefail

build=${1:-build}
rounds=${2:-3}
seconds=${3:-10}
play="$build/bench/listened-play"
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! "$rounds" =~ ^[1-9]$ || ! "$seconds" =~ ^[1-9][0-9]?$ ]]; then
    echo "screen_reader.sh: ROUNDS is 1 to 9 and SECONDS 1 to 99" >&2
    exit 2
fi
if [[ -z "${KRELLIX_PRIVATE_BUS:-}" ]]; then
    for tool in dbus-run-session /usr/bin/python3; do
        command -v "$tool" >/dev/null || { echo "screen_reader.sh: $tool is missing" >&2; exit 2; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        { echo "screen_reader.sh: python3-pyatspi is missing" >&2; exit 2; }
    export KRELLIX_PRIVATE_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
need_built screen_reader.sh "$build" "$play"
trap stop_xvfb EXIT
start_xvfb screen_reader.sh 1024x768x24
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset AT_SPI_BUS_ADDRESS

# The accessibility bus and its registry up before the first play, as on a desktop.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' 2>/dev/null
echo "# reproduce: $0 $build $rounds $seconds"
alone=()
listened=()
one() {  # one play; with a listening client when $1 is "listened"
    local client_pid='' client_out line
    client_out=$(mktemp)
    if [[ $1 == listened ]]; then
        /usr/bin/python3 "$here/screen_reader_client.py" >"$client_out" 2>/dev/null &
        client_pid=$!
        for _ in $(seq 100); do grep -q listening "$client_out" && break; sleep 0.1; done
    fi
    line=$("$play" --seconds "$seconds" 2>/dev/null)
    if [[ -n $client_pid ]]; then
        # The client may be gone already: GLib now and then aborts it.
        kill -TERM "$client_pid" 2>/dev/null || true
        wait "$client_pid" 2>/dev/null || true
    fi
    printf '%-9s %s\n' "$1" "$line"
    if [[ -n $client_pid ]]; then
        sed -n '2,$p' "$client_out" | sed 's/^/          /'
    fi
    if [[ $1 == alone ]]; then
        alone+=("$line")
    elif grep -q '^events' "$client_out"; then
        listened+=("$line")
    else  # a play the client did not hear to the end is no listened play
        echo "          the client ended early: this play is left out"
    fi
    rm -f "$client_out"
}
echo "          p50 p99 worst (ms late)  CPU ms per s  ticks"
for round in $(seq "$rounds"); do
    if ((round % 2)); then one alone; one listened; else one listened; one alone; fi
done
median() {  # median of column $1 of the lines that follow
    local column=$1
    shift
    printf '%s\n' "$@" | awk -v c="$column" '{print $c}' | sort -g |
        awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
if ((${#listened[@]} == 0)); then
    echo "screen_reader.sh: the client ended early in every listened play" >&2
    exit 1
fi
for column in 2 3 4; do
    a=$(median "$column" "${alone[@]}")
    l=$(median "$column" "${listened[@]}")
    name=$(case $column in 2) echo "p99 lateness";; 3) echo "worst lateness";; 4) echo "CPU per second";; esac)
    awk -v n="$name" -v a="$a" -v l="$l" \
        'BEGIN {printf "%-15s alone %7.2f  listened %7.2f  ratio %.2f\n", n, a, l, (a > 0) ? l / a : 0}'
done
