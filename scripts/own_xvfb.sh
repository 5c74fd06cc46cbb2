# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The one way the project starts an X server of its own. Sourced by the scripts that need a
# display: start_own_xvfb starts an Xvfb that never resets, exports DISPLAY and sets xvfb_pid
# once the server accepts connections; stop_own_xvfb ends it. The tests that start their own
# servers (tests/own_display_servers.cpp) run exec_own_xvfb, whose server resets as a plain
# `startx` one does. The package's as-installed test starts its Xvfb the same way by itself,
# since it runs with nothing of the tree but debian/tests/.
# Xvfb picks a display number that no other server holds and writes it once it accepts clients
# (-displayfd): nothing here guesses a free number that another server could take meanwhile.

xvfb_pid=''

# Becomes the X server, which writes its display number on file descriptor FD.
exec_own_xvfb() { # FD [OPTION...]
    exec Xvfb -displayfd "$1" -screen 0 1280x1024x24 -nolisten tcp "${@:2}"
}

start_own_xvfb() {
    local number_file number
    number_file=$(mktemp)
    # A session's server: an X server resets when its last client leaves, and refuses
    # connections while it does, so that a client which starts as another ends (a window manager
    # beside a short xdotool call) could find no server. A desktop's server always has its
    # window manager, and never resets between the session's clients.
    (exec_own_xvfb 3 -noreset) 3>"$number_file" </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do
        # The number is written whole, with its line's end.
        if [[ $(wc -l <"$number_file") == 1 ]]; then
            number=$(<"$number_file")
            rm -f "$number_file"
            export DISPLAY=:$number
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    echo "error: Xvfb did not start" >&2
    return 1
}

stop_own_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}
