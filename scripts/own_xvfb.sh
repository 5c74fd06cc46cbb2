# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that need a display: start_own_xvfb FIRST starts an Xvfb on the first
# display number from FIRST that no other X server holds, exports DISPLAY, sets xvfb_pid, and
# returns once the server accepts connections. stop_own_xvfb ends it.
start_own_xvfb() {
    local number=$1
    while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do
        number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:$number
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$number ]] && return 0
        sleep 0.1
    done
    echo "error: Xvfb did not start on :$number" >&2
    return 1
}

stop_own_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}
