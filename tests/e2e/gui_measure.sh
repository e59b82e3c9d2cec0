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
    printf '#!/bin/sh\ndate +%%s.%%N >> %s/fired\n' "$work" >"$script"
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
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{print int(($14 + $15) * 1000 / hz)}' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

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

ours_cpu=$(cpu_ms "$program_pid") ours_wake=$(wakeups "$program_pid")
[ -n "$other_pid" ] && other_cpu=$(cpu_ms "$other_pid") other_wake=$(wakeups "$other_pid")
sleep "$idle_seconds"
echo "idle for ${idle_seconds} s: $(( $(wakeups "$program_pid") - ours_wake )) wake-ups, $(( $(cpu_ms "$program_pid") - ours_cpu )) ms CPU"
if [ -n "$other_pid" ]; then
    echo "KShutdown idle for ${idle_seconds} s: $(( $(wakeups "$other_pid") - other_wake )) wake-ups, $(( $(cpu_ms "$other_pid") - other_cpu )) ms CPU"
    kill "$other_pid"
fi

until [ "$(wc -l <"$work/fired" 2>/dev/null || echo 0)" -ge 3 ]; do
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended"; exit 1; }
    sleep 1
done
awk '{printf "alarm script started %.1f ms into its second\n", ($1 - int($1)) * 1000}' "$work/fired"
