#!/usr/bin/env bash
# Measures the real program on a virtual display with 100 alarms none due soon and no service
# site configured: the time from its start to its window being shown, its resident memory,
# and, over 60 seconds of idling (IDLE_SECONDS), the wake-ups of all its threads (voluntary
# context switches) and its CPU time, side by side with KShutdown (Debian kshutdown) idling
# on the same display when it is installed. Then three alarms fall due a minute later: how
# far into its second each one's script started. Run by hand; not part of the tests.
#
#     gui_measure.sh PATH_TO_chengchuan-timer

set -euo pipefail
program=${1:?usage: gui_measure.sh PATH_TO_chengchuan-timer}
idle_seconds=${IDLE_SECONDS:-60}
command -v xwininfo >/dev/null || { echo "xwininfo is missing (Debian package x11-utils)"; exit 1; }
source "$(dirname "$0")/gui_common.sh"
unset CHENGCHUAN_SITE_URL  # the built-in placeholder: no site, nothing probed

next_year=$(date -d '+1 year' '+%Y')
{
    for i in $(seq 0 96); do
        alarm_element "$next_year/$((i % 12 + 1))/$((i % 28 + 1))" "$(printf '%02d:%02d:00' $((i % 24)) $((i % 60)))" 0 ""
    done
    # Three alarms a little over the idle time away, each starting a script that notes when.
    script=$work/fired.sh
    # bash's own clock: no further process between the script's start and its reading.
    printf '#!/bin/bash\necho "$EPOCHREALTIME" >> %s/fired\n' "$work" >"$script"
    chmod +x "$script"
    first=$(( $(date +%s) + idle_seconds + 15 ))
    for k in 0 1 2; do
        moment=$((first + 7 * k))
        alarm_element "$(date -d "@$moment" '+%Y/%-m/%-d')" "$(date -d "@$moment" '+%H:%M:%S')" 5 "$script"
    done
} | write_alarm_file

window_shown() {
    local id
    id=$(xwininfo -root -tree | awk '/\("chengchuan-timer" "chengchuan-timer"\) +532x323/ {print $1; exit}')
    [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'
}
# Per thread, "TID voluntary-switches cpu-nanoseconds"; threads that end between two readings
# keep what they had, threads that begin count from zero.
threads() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" \
            "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null || echo 0)" \
            "$(awk '{print $1}' "$task/schedstat" 2>/dev/null || echo 0)"
    done
}
# Wake-ups and CPU milliseconds between two readings of threads().
difference() {
    awk 'NR == FNR {w[$1] = $2; c[$1] = $3; next}
         {dw += $2 - w[$1]; dc += $3 - c[$1]}
         END {printf "%d wake-ups, %.1f ms CPU", dw, dc / 1e6}' "$1" "$2"
}

started=$(date +%s%N)
start_program
until window_shown; do
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended"; cat "$work/program.log"; exit 1; }
    sleep 0.005
done
shown=$(date +%s%N)
echo "start-up to window shown: $(( (shown - started) / 1000000 )) ms"

other_pid=""
if command -v kshutdown >/dev/null; then
    HOME=$work/kshutdown-home XDG_CONFIG_HOME=$work/kshutdown-home/.config kshutdown >/dev/null 2>&1 &
    other_pid=$!
fi
sleep 3
echo "resident memory after start: $(awk '/VmRSS/ {print $2, $3}' "/proc/$program_pid/status")"

threads "$program_pid" >"$work/ours.before"
[ -n "$other_pid" ] && threads "$other_pid" >"$work/other.before"
sleep "$idle_seconds"
threads "$program_pid" >"$work/ours.after"
echo "idle for ${idle_seconds} s: $(difference "$work/ours.before" "$work/ours.after")"
if [ -n "$other_pid" ]; then
    threads "$other_pid" >"$work/other.after"
    echo "KShutdown idle for ${idle_seconds} s: $(difference "$work/other.before" "$work/other.after")"
    kill "$other_pid"
fi

until [ -f "$work/fired" ] && [ "$(wc -l <"$work/fired")" -ge 3 ]; do
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended"; exit 1; }
    sleep 1
done
awk '{printf "alarm script started %.1f ms into its second\n", ($1 - int($1)) * 1000}' "$work/fired"
