#!/usr/bin/env bash
# Measures the real program on a virtual display with 100 alarms: the time from its start to
# its window being shown, its resident memory once started, and the CPU time it uses while
# idle over 60 seconds (change with IDLE_SECONDS). Run by hand; not part of the tests.
#
#     gui_measure.sh PATH_TO_chengchuan-timer

set -euo pipefail
program=${1:?usage: gui_measure.sh PATH_TO_chengchuan-timer}
idle_seconds=${IDLE_SECONDS:-60}
command -v xwininfo >/dev/null || { echo "xwininfo is missing (Debian package x11-utils)"; exit 1; }
source "$(dirname "$0")/gui_common.sh"

next_year=$(date -d '+1 year' '+%Y')
for i in $(seq 0 99); do
    alarm_element "$next_year/$((i % 12 + 1))/$((i % 28 + 1))" "$(printf '%02d:%02d:00' $((i % 24)) $((i % 60)))" 0 ""
done | write_alarm_file

window_shown() {
    local id
    id=$(xwininfo -root -tree | awk '/\("chengchuan-timer" "chengchuan-timer"\) +532x323/ {print $1; exit}')
    [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }

started=$(date +%s%N)
start_program
until window_shown; do
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended"; cat "$work/program.log"; exit 1; }
    sleep 0.005
done
shown=$(date +%s%N)
echo "start-up to window shown: $(( (shown - started) / 1000000 )) ms"

sleep 2
echo "resident memory after start: $(awk '/VmRSS/ {print $2, $3}' "/proc/$program_pid/status")"

before=$(cpu_ticks)
sleep "$idle_seconds"
after=$(cpu_ticks)
ticks_per_second=$(getconf CLK_TCK)
echo "CPU time while idle for ${idle_seconds} s: $(( (after - before) * 1000 / ticks_per_second )) ms"
