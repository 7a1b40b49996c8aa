#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game on a real window system, as a player starts it, and left through File > Exit.
#
#   wayland  Debian's weston, on its X11 backend inside a private Xvfb so that xdotool can click
#            and type into it, with the kiosk shell, which centres a fixed-size window. The game
#            runs on QT_QPA_PLATFORM=wayland, and its own WAYLAND_DEBUG log shows what it asked of
#            the compositor: a toplevel with its title, its app id (the desktop entry's name) and
#            a smallest size, 640 wide and the client area's 432 high plus the menu bar, and no
#            largest.
#   x11      the game straight on the private Xvfb; xdotool finds the window by its title and
#            reads its size.
#   scaled   the game on a 1920 by 1080 Xvfb under Debian's openbox: F11 takes the whole screen
#            and gives it back, Ctrl+Plus steps to 1.5 and 2 times the size and no further than the
#            screen holds, Ctrl+0 returns to the form's own size, and none of it, done while the
#            ball moves, pauses the game.
#
# usage: window_system_test.sh wayland|x11|scaled GAME
# Exit status 0 passed, 1 failed, 77 skipped (a tool is missing; `make test` installs them).
set -uo pipefail
mode=$1
game=$2

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
need_tools Xvfb xdotool xwd
if [ "$mode" = scaled ]; then
    need_tools openbox
fi
if [ "$mode" = wayland ]; then
    command -v weston >/dev/null || skip "weston is not installed"
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null ||
        skip "Qt's Wayland platform is not installed (Debian package qt6-wayland)"
fi

begin_session krellix-window-system "$mode"
screen=1024x768x24
[ "$mode" = scaled ] && screen=1920x1080x24
start_xvfb "$screen"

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
    if [ "$mode" = scaled ]; then
        start_window_manager
    fi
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
    if [ -z "$min" ] || { [ -n "$max" ] && [ "$max" != "0, 0" ]; }; then
        fail "the window may not grow: min ($min), max ($max)"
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

if [ "$mode" = scaled ]; then
    size_of() {
        xdotool getwindowgeometry --shell "$window" |
            awk -F= '/^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print w "x" h }'
    }
    sized() { [ "$(size_of)" = "$1" ]; }
    # Presses a step's keys ("KEYS SIZE") and waits for the window to take its size; $keys and
    # $size stay set for what the caller checks next.
    take_step() {
        read -r keys size <<<"$1"
        xdotool key "$keys"
        wait_for 5 sized "$size" || fail "$keys: $(size_of), not $size"
    }
    # The window's pixels, twice, half a second apart: different while the ball moves.
    moving() {
        local first
        first=$(xwd -silent -id "$window" | md5sum)
        sleep 0.5
        [ "$(xwd -silent -id "$window" | md5sum)" != "$first" ]
    }
    xdotool windowfocus --sync "$window"
    # At the prompt, which blinks every 250 ms: the window's pictures at the form's own size,
    # then at 1.5 and 2 times and in full screen, each one of those scaled; and back at its own
    # size, pixel for pixel one of them again.
    own=()
    for i in $(seq 1 12); do
        [ "$i" -eq 1 ] || sleep 0.1
        xwd -silent -id "$window" >"$work/own$i.xwd"
        for picture in "${own[@]}"; do
            cmp -s "$picture" "$work/own$i.xwd" && continue 2
        done
        own+=("$work/own$i.xwd")
    done
    scaled_steps=(
        "ctrl+plus    960x$((menu_bar + 648))"
        "ctrl+plus    1280x$((menu_bar + 864))"
        "F11          1920x1080"
        "F11          1280x$((menu_bar + 864))"
        "ctrl+0       640x$height"
    )
    for step in "${scaled_steps[@]}"; do
        take_step "$step"
        sleep 0.5
        xwd -silent -id "$window" >"$work/scaled.xwd"
        if [ "$size" = "640x$height" ]; then
            for picture in "${own[@]}"; do
                cmp -s <(tail -c +200 "$picture") <(tail -c +200 "$work/scaled.xwd") &&
                    continue 2
            done
            fail "$keys: the form at its own size is not as it was"
        fi
        /usr/bin/python3 "$(dirname "$0")/form_scaled.py" "$menu_bar" "$work/scaled.xwd" \
            "${own[@]}" >"$work/compared" || fail "$keys at $size: $(cat "$work/compared")"
    done

    xdotool key space
    sleep 0.3
    steps=(
        # keys        the window's size after them
        "F11          1920x1080"
        "F11          640x$height"
        "ctrl+plus    960x$((menu_bar + 648))"
        "ctrl+equal   1280x$((menu_bar + 864))"
        "ctrl+plus    1280x$((menu_bar + 864))"
        "ctrl+minus   960x$((menu_bar + 648))"
        "ctrl+0       640x$height"
    )
    # The ball is watched through the first three, and then paused with Up before the game
    # runs out of lives and its box takes the keys.
    for i in "${!steps[@]}"; do
        take_step "${steps[$i]}"
        if [ "$i" -lt 3 ]; then
            moving || fail "$keys: the ball stopped"
        fi
        [ "$i" = 2 ] && xdotool key Up
    done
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
fi
sleep 0.5
if [ "$mode" = wayland ]; then
    xdotool mousemove $((left + 15)) $((top + menu_bar / 2)) click 1
else
    # Relative to the window itself: a window manager's frame lies between it and the screen.
    xdotool mousemove --window "$window" 15 $((menu_bar / 2)) click 1
fi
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
echo "ok ($mode): a window 640 by $height ($menu_bar of menu bar), left by File > Exit"
