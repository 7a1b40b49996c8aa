#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A game played on a real window with --record, then played again by the headless driver from
# the record: the driver's last state must be the window's own, byte for byte. Keys come through
# XTest over several seconds at two difficulties, with a menu change, a box answered, a focus
# loss and a cheat typed into the cheat box; the game is paused, its window dumped, and left
# through File > Exit. Then --replay shows the record in a window of its own, which must end on
# the same pixels (the cheat box left out: the caret and the focus frame are the player's).
#
# usage: record_test.sh GAME DRIVER
# Exit status 0 passed, 1 failed, 77 skipped (a tool is missing; `make test` installs them).
set -uo pipefail
game=$1
driver=$2

here=$(dirname "$0")
# shellcheck source=session.sh
source "$here/session.sh"
need_tools Xvfb xdotool xmessage xwd
begin_session krellix-record
fail_details() {
    [ -s "$work/game.rec" ] && { echo "--- the record's end"; tail -n 5 "$work/game.rec" | cut -c1-200; }
}
start_xvfb 1024x768x24
export QT_QPA_PLATFORM=xcb

record=$work/game.rec
"$game" --record "$record" >"$work/game.out" 2>"$work/game.log" &
game_pid=$!
pids+=("$game_pid")
wait_for 30 xdotool search --all --pid "$game_pid" --name '^Krellix Vorn$' >"$work/window" ||
    fail "no window"
window=$(head -n 1 "$work/window")
eval "$(xdotool getwindowgeometry --shell "$window")"
menu_bar=$((HEIGHT - 432))

# The ball is lost now and then, and the last one asks whether to play again: Yes, by its
# mnemonic, since arrow keys meant for the game may have moved the box's focus to No.
game_over_box() {
    xdotool search --all --pid "$game_pid" --name '^GameOver!$' 2>/dev/null | head -n 1
}
play_on() {
    local box
    box=$(game_over_box)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box"
        sleep 0.3
        xdotool key alt+y
        sleep 0.3
    fi
}
focus() { play_on; xdotool windowfocus --sync "$window"; sleep 0.2; }
keys() { focus; xdotool key --delay 120 "$@"; }
# Holds a key down for a while, so the key repeats as a player's does.
hold() { focus; xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
# Opens a menu of the menu bar by its letter, walks down to an item and takes it.
# A box that comes up meanwhile takes the keys instead: it is answered, and the menu tried again.
menu() {
    local letter=$1
    shift
    for _ in 1 2 3; do
        keys "alt+$letter"
        sleep 0.3
        xdotool key --delay 150 "$@"
        [ -z "$(game_over_box)" ] || continue
        xdotool key Return
        sleep 0.3
        return
    done
    fail "a box kept coming up over the menu"
}

sleep 0.5
# Medium, the default: start, play a few seconds with the paddle going both ways.
keys space
for _ in 1 2; do
    hold Left 0.8
    hold Right 1.0
done
# Another window takes the focus: the game pauses.
xmessage -name elsewhere elsewhere &
other=$!
pids+=("$other")
wait_for 10 xdotool search --name '^elsewhere$' >"$work/other" ||
    fail "no other window to take the focus"
other_window=$(head -n 1 "$work/other")
xdotool windowfocus --sync "$other_window"
sleep 0.5
kill "$other" 2>/dev/null
# Hard: the first item of Settings is Difficulty; Hard is its third.
menu s Right Down Down
keys space
hold Right 0.7
hold Left 1.2
sleep 0.5
# Help > About, a box answered with Return.
menu h Down
sleep 0.5
xdotool key Return
sleep 0.5
# Settings > Cheats shows the cheat box; a click into it, and a code typed.
menu s Down Down
focus
xdotool mousemove --window "$window" 568 $((menu_bar + 105)) click 1
sleep 0.3
xdotool type --delay 120 vumbo
sleep 0.3
# Back to play for a moment, then File > Pause (the second item), the window dumped as it
# stands, and File > Exit (Up from the top wraps round to Exit).
keys space
hold Left 0.6
menu f Down
sleep 0.5
play_on
xwd -silent -id "$window" >"$work/played.xwd" || fail "cannot dump the window"
menu f Up

wait_for 20 eval '! kill -0 '"$game_pid"' 2>/dev/null' || fail "still running after File > Exit"
wait "$game_pid" || fail "the game ended with status $?"

[ -s "$record" ] || fail "no record written"
for word in 'keydown 37' 'keydown 39' 'timer tmrBall' 'timer tmrStart' \
    'menu mnuSettingsDifficultyHard' 'menu mnuHelpAbout' 'focuslost' 'click txtCheats' \
    'set txtCheats.Text vumbo' 'menu mnuFileExit'; do
    grep -qx "$word" "$record" || fail "the record has no line '$word'"
done
# The game ended inside File > Exit: the window's state as that began comes just before it.
[ "$(tail -n 3 "$record" | head -n 1)" = state ] || fail "no state command before the window's state"
window_state=$(tail -n 2 "$record" | head -n 1)
case $window_state in
    "# state {"*) ;;
    *) fail "the record does not hold the window's last state" ;;
esac
[ "$(tail -n 1 "$record")" = "menu mnuFileExit" ] || fail "the record does not end with File > Exit"

"$driver" <"$record" >"$work/replayed" 2>"$work/driver.err" ||
    fail "the driver refused the record: $(cat "$work/driver.err")"
driver_state=$(grep '^state ' "$work/replayed" | tail -n 1)
[ "# $driver_state" = "$window_state" ] ||
    fail "the driver's last state differs from the window's:
window: ${window_state:0:300}
driver: ${driver_state:0:300}"

# The record in a window: it ends on the frame the game ended on.
"$game" --replay "$record" >"$work/replay.out" 2>"$work/replay.log" &
replay_pid=$!
pids+=("$replay_pid")
wait_for 60 grep -q 'the replay is over' "$work/replay.out" || fail "the replay did not come to its end"
replay_window=$(xdotool search --all --pid "$replay_pid" --name '^Krellix Vorn$' | head -n 1)
[ -n "$replay_window" ] || fail "no replay window"
sleep 0.5
xwd -silent -id "$replay_window" >"$work/replayed.xwd" || fail "cannot dump the replay's window"
# The whole window but the cheat box, with a margin for its frame.
python3 "$here/xwd_pixels.py" same "$work/played.xwd" "$work/replayed.xwd" \
    0 0 "$WIDTH" "$HEIGHT" 516 $((menu_bar + 92)) 105 27 ||
    fail "the replay's last frame is not the game's"
# Keys do not reach a replay, but Escape ends it.
xdotool windowfocus --sync "$replay_window"
xdotool key Left space
xdotool key Escape
wait_for 10 eval '! kill -0 '"$replay_pid"' 2>/dev/null' || fail "Escape did not end the replay"
wait "$replay_pid" || fail "the replay ended with status $?"
echo "ok: $(wc -l <"$record") lines recorded; the driver's last state is the window's, and so is the replay's last frame"
