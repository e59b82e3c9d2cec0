#!/usr/bin/env bash
# The real program runs on a virtual display; another process adds an alarm due in 4 s with
# "chengchuan-timer --add --in 4s --action file --path SCRIPT". The running program must pick
# the change up from the file, run the script exactly once, in the alarm's own second, and
# remove the alarm afterwards; "--show" then hands over to it and ends. With "repeat" the alarm
# repeats every minute: it must stay, enabled, at its next occurrence. Runs under a
# temporary HOME and XDG folders; the program and the display are ended however the test ends.
#
#     cli_add_fires.sh PATH_TO_chengchuan-timer [repeat]

set -euo pipefail
program=${1:?usage: cli_add_fires.sh PATH_TO_chengchuan-timer [repeat]}
mode=${2:-once}
source "$(dirname "$0")/gui_common.sh"

cat >"$app/fired.sh" <<SCRIPT
#!/bin/sh
date +%s.%N >>"$work/fired.log"
SCRIPT
chmod +x "$app/fired.sh"

start_program
# The program creates its empty alarm file while it starts; give it a moment more to watch it.
for _ in $(seq 100); do
    [ -f "$app/AlarmData.xml" ] && break
    sleep 0.1
done
[ -f "$app/AlarmData.xml" ] || { echo "FAIL: the program did not start"; cat "$work/program.log"; exit 1; }
sleep 1

# The command line needs no display.
cli() { env -u DISPLAY "$app/chengchuan-timer" "$@"; }
repeat=()
[ "$mode" = repeat ] && repeat=(--repeat every:1m)
row=$(cli --add --in 4s --action file --path "$app/fired.sh" "${repeat[@]}")
[ "$row" = 1 ] || { echo "FAIL: --add printed '$row', not the row 1"; exit 1; }
IFS=$'\t' read -r _ _ due_date due_time _ < <(cli --list)
due=$(date -d "$due_date $due_time" +%s)  # the C locale's short date format is yyyy/M/d

for _ in $(seq 100); do
    [ -s "$work/fired.log" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
sleep 2  # time enough for a second, wrong firing to show

status=0
kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended"; status=1; }
runs=$(wc -l <"$work/fired.log" 2>/dev/null || echo 0)
[ "$runs" -eq 1 ] || { echo "FAIL: the script ran $runs times, not once"; status=1; }
if [ "$runs" -ge 1 ]; then
    ran=$(head -n1 "$work/fired.log")
    [ "${ran%.*}" -eq "$due" ] ||
        { echo "FAIL: the script ran at $ran, not in the second $due ($due_date $due_time)"; status=1; }
fi
# --show is a start of the window: with the program running it hands over and ends.
timeout 10 "$app/chengchuan-timer" --show >"$work/show.log" 2>&1 ||
    { echo "FAIL: --show did not hand over to the running program (status $?)"; status=1; }
kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended after --show"; status=1; }
remaining=$(cli --list)
if [ "$mode" = repeat ]; then
    IFS=$'\t' read -r _ enabled next_date next_time _ <<<"$remaining"
    next=$(date -d "$next_date $next_time" +%s)
    [ "$enabled" = 是 ] && [ "$next" -eq $((due + 60)) ] ||
        { echo "FAIL: the repeating alarm is not at its next occurrence: $remaining"; status=1; }
else
    [ -z "$remaining" ] || { echo "FAIL: the fired alarm is still listed: $remaining"; status=1; }
fi
if [ "$status" -ne 0 ]; then
    echo "--- AlarmData.xml"; cat "$app/AlarmData.xml"
    echo "--- program output"; cat "$work/program.log"
    exit 1
fi
echo "PASS: the alarm added from the command line ran its script once, $(printf %.3f "0.${ran#*.}") s into its second ($due_date $due_time)"
