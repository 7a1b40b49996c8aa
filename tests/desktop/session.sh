# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by the desktop tests: a session of their own that the user's desktop cannot reach into,
# and the few helpers every one of them uses.
#
#   skip MESSAGE           says why the test is skipped, status 77
#   need_tools TOOL...     skips the test where a tool is missing
#   begin_session NAME [LABEL]
#                          a work folder $work, removed at the end with every process in $pids,
#                          and an environment that holds nothing of the user's session; LABEL
#                          goes into every FAIL line
#   start_xvfb SCREEN      a private Xvfb (WIDTHxHEIGHTxDEPTH), DISPLAY pointed at it
#   start_window_manager   openbox on that display
#   fail MESSAGE           the message, the ends of the session's logs, and status 1; a test may
#                          define fail_details to show more of its own
#   wait_for SECONDS CMD...  polls CMD every 0.1 s until it succeeds or the time is up

skip() {
    echo "skipped: $*"
    exit 77
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

begin_session() {
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    session_label=${2:-}
    pids=()
    trap end_session EXIT
    # Whatever the user's session holds, the game sees only what is set here.
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

end_session() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}

fail() {
    echo "FAIL${session_label:+ ($session_label)}: $*"
    local log
    for log in game.log weston.log xvfb.log; do
        [ -s "$work/$log" ] && { echo "--- $log"; tail -n 25 "$work/$log"; }
    done
    if declare -F fail_details >/dev/null; then
        fail_details
    fi
    exit 1
}

wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A display number of Xvfb's own choosing, so that parallel runs do not meet. An X server resets
# when its last client leaves, and a client that connects during the reset is turned away: each
# poll of xdotool would leave the display empty again while the game is still starting.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 1
}
