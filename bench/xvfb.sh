# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by the benchmarks that need a display of their own. need_built SCRIPT BUILD EXE...
# stops with one line where a program is not built yet. start_xvfb SCRIPT SCREEN starts an
# Xvfb (SCREEN as WIDTHxHEIGHTxDEPTH), points DISPLAY at it and gives the programs a runtime
# directory as a desktop session would; stop_xvfb, which the caller's exit trap runs, ends it.
need_built() {
    local script=$1 build=$2 exe
    shift 2
    for exe in "$@"; do
        if [[ ! -x "$exe" ]]; then
            echo "$script: $exe not found; build first (make build, or cmake --build $build)" >&2
            exit 2
        fi
    done
}

start_xvfb() {
    local script=$1 screen=$2
    if ! command -v Xvfb >/dev/null; then
        echo "$script: Xvfb is missing (Debian package xvfb)" >&2
        exit 2
    fi
    xvfb_displayfile=$(mktemp)
    # Without -noreset the server resets whenever its last client leaves, and turns away whoever
    # connects meanwhile: a probe between two programs would make the next one fail to start.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$xvfb_displayfile" \
        2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -s "$xvfb_displayfile" ]] && break
        sleep 0.1
    done
    if [[ ! -s "$xvfb_displayfile" ]]; then
        echo "$script: Xvfb did not start" >&2
        exit 1
    fi
    DISPLAY=":$(head -n1 "$xvfb_displayfile")"
    export DISPLAY
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
        xvfb_runtime=$(mktemp -d)
        export XDG_RUNTIME_DIR="$xvfb_runtime"
    fi
}

stop_xvfb() {
    if [[ -n "${xvfb_pid:-}" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "${xvfb_displayfile:-}" "${xvfb_runtime:-}"
}
