#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop session of tst_screen_reader, as a blind user has it: a session bus of its own
# with none of the machine's services, the accessibility bus, a window manager (openbox, which
# gives the windows focus), then Orca, and once Orca speaks, the program. The test runs it as the
# screen reader's user of its own (scripts/setup.sh makes it), as the first process of a PID
# namespace of its own, so that all it starts ends with it.
# Orca writes what it speaks to its debug file, line by line only on a terminal: it runs under
# script, which gives it one and keeps what it writes in FOLDER/orca.log.
# Usage: screen_reader_session.sh FOLDER PROGRAM SESSION_BUS_CONFIG
set -euo pipefail
folder=$1 program=$2 bus_config=$3

export HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
export GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --config-file="$bus_config" --fork --print-address=1)
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$folder/at-spi.log" 2>&1 &
# The window manager first, as a desktop has it: a window shown before it manages the screen
# would get no focus, and Orca would hear of no window. It runs its startup command once it does.
openbox --config-file /etc/xdg/openbox/rc.xml --startup "touch $folder/openbox-ready" \
    >"$folder/openbox.log" 2>&1 &
openbox=$!
for _ in $(seq 600); do
    [[ ! -e "$folder/openbox-ready" ]] || break
    kill -0 "$openbox" 2>/dev/null || break
    sleep 0.1
done
[[ -e "$folder/openbox-ready" ]] \
    || { echo "error: openbox did not start: $(<"$folder/openbox.log")" >&2; exit 1; }
script --quiet --flush --command 'exec orca --debug --debug-file=/dev/stdout' \
    "$folder/orca.log" </dev/null >/dev/null 2>&1 &

for _ in $(seq 600); do
    if grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$folder/orca.log" 2>/dev/null; then
        QT_QPA_PLATFORM=xcb "$program" >"$folder/program.log" 2>&1 &
        wait
        exit
    fi
    sleep 0.1
done
echo "error: Orca did not start" >&2
exit 1
