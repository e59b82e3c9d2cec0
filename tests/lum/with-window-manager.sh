#!/bin/sh
# Runs a command on the current X display under openbox, as on a desktop: windows get frames
# drawn by the window manager, and panels reserve their edge of the screen.
# Usage: with-window-manager.sh COMMAND [ARGUMENT...]
openbox --sm-disable &
manager=$!
# The window manager announces itself on the root window once it runs.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ]; then
        echo "openbox did not start" >&2
        kill "$manager" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit $status
