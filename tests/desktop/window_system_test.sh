#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game on a real window system, as a player starts it, and left through File > Exit.
#
#   wayland  Debian's weston, on its X11 backend inside a private Xvfb so that xdotool can click
#            and type into it, with the kiosk shell, which centres a fixed-size window. The game
#            runs on QT_QPA_PLATFORM=wayland, and its own WAYLAND_DEBUG log shows what it asked of
#            the compositor: a toplevel with its title, its app id (the desktop entry's name) and
#            one fixed size, 640 wide and the client area's 432 high plus the menu bar.
#   x11      the game straight on the private Xvfb; xdotool finds the window by its title and
#            reads its size.
#
# usage: window_system_test.sh wayland|x11 GAME
# Exit status 0 passed, 1 failed, 77 skipped (a tool is missing; `make test` installs them).
set -uo pipefail
mode=$1
game=$2

skip() {
    echo "skipped: $*"
    exit 77
}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if [ "$mode" = wayland ]; then
    command -v weston >/dev/null || skip "weston is not installed"
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null ||
        skip "Qt's Wayland platform is not installed (Debian package qt6-wayland)"
fi

work=$(mktemp -d /tmp/krellix-window-system.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL ($mode): $*"
    for log in game.log weston.log xvfb.log; do
        [ -s "$work/$log" ] && { echo "--- $log"; tail -n 25 "$work/$log"; }
    done
    exit 1
}
# Polls a condition for up to $1 seconds.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Whatever the user's session holds, the game sees only what is set here.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A display number of Xvfb's own choosing, so that parallel runs do not meet. An X server resets
# when its last client leaves, and a client that connects during the reset is turned away: each
# poll of xdotool below would leave the display empty again while the game is still starting.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY

output_width=1000
output_height=700
if [ "$mode" = wayland ]; then
    weston --backend=x11-backend.so --shell=kiosk-shell.so --use-pixman --socket=krellix-test \
        --width=$output_width --height=$output_height --idle-time=0 >"$work/weston.log" 2>&1 &
    pids+=($!)
    wait_for 20 test -S "$XDG_RUNTIME_DIR/krellix-test" || fail "weston did not start"
    env -u DISPLAY WAYLAND_DISPLAY=krellix-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
        "$game" >"$work/game.out" 2>"$work/game.log" &
else
    QT_QPA_PLATFORM=xcb "$game" >"$work/game.out" 2>"$work/game.log" &
fi
game_pid=$!
pids+=("$game_pid")

if [ "$mode" = wayland ]; then
    # Mapped: a configure acknowledged, then a buffer committed.
    mapped() {
        awk '/-> xdg_surface[@#][0-9]+\.ack_configure/ { acked = 1 }
             acked && /-> wl_surface[@#][0-9]+\.commit\(\)/ { found = 1 }
             END { exit !found }' "$work/game.log"
    }
    wait_for 30 mapped || fail "no toplevel was mapped"
    grep -q -- '-> xdg_toplevel[@#][0-9]*\.set_title("Krellix Vorn")' "$work/game.log" ||
        fail "no title"
    grep -q -- '-> xdg_toplevel[@#][0-9]*\.set_app_id("krellix-vorn")' "$work/game.log" ||
        fail "no app id"
    min=$(grep -oE -- '-> xdg_toplevel[@#][0-9]+\.set_min_size\([0-9]+, [0-9]+\)' "$work/game.log" |
        tail -n 1 | grep -oE '[0-9]+, [0-9]+')
    max=$(grep -oE -- '-> xdg_toplevel[@#][0-9]+\.set_max_size\([0-9]+, [0-9]+\)' "$work/game.log" |
        tail -n 1 | grep -oE '[0-9]+, [0-9]+')
    if [ -z "$min" ] || [ "$min" != "$max" ]; then
        fail "the size is not fixed: min ($min), max ($max)"
    fi
    width=${min%,*}
    height=${min#*, }
else
    wait_for 30 xdotool search --name '^Krellix Vorn$' >"$work/window" || fail "no window"
    window=$(head -n 1 "$work/window")
    wait_for 10 xdotool getwindowgeometry --shell "$window" >"$work/geometry" ||
        fail "no geometry"
    width=$(sed -n 's/^WIDTH=//p' "$work/geometry")
    height=$(sed -n 's/^HEIGHT=//p' "$work/geometry")
fi
[ "$width" = 640 ] || fail "the window is $width wide, not 640"
menu_bar=$((height - 432))
if [ "$menu_bar" -le 10 ] || [ "$menu_bar" -ge 60 ]; then
    fail "the window is $height high: no room for the menu bar above the 432 of the client area"
fi

# File is the menu bar's first item; Up from the menu's top wraps round to Exit, its last.
if [ "$mode" = wayland ]; then
    # The kiosk shell asks for full screen and centres what it gets: Qt 6.4 keeps the fixed size,
    # Qt 6.8 takes the whole output and draws the window at its top left.
    geometry=$(grep -oE -- '-> xdg_surface[@#][0-9]+\.set_window_geometry\(0, 0, [0-9]+, [0-9]+\)' \
        "$work/game.log" | tail -n 1 | grep -oE '[0-9]+, [0-9]+\)$' | tr -d ')')
    [ -n "$geometry" ] || fail "no window geometry"
    left=$(((output_width - ${geometry%,*}) / 2))
    top=$(((output_height - ${geometry#*, }) / 2))
else
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$X
    top=$Y
fi
sleep 0.5
xdotool mousemove $((left + 15)) $((top + menu_bar / 2)) click 1
if [ "$mode" = wayland ]; then
    wait_for 10 grep -q -- '-> xdg_surface[@#][0-9]*\.get_popup' "$work/game.log" ||
        fail "File did not open"
fi
sleep 0.5
xdotool key Up
sleep 0.3
xdotool key Return

wait_for 20 eval '! kill -0 '"$game_pid"' 2>/dev/null' || fail "still running after File > Exit"
wait "$game_pid"
status=$?
[ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
echo "ok ($mode): a window 640 by $height ($menu_bar of menu bar), fixed, left by File > Exit"
