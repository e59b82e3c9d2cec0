#!/usr/bin/env bash
# The real program on a virtual display: beside a copy of it lies an AlarmData.xml with an
# alarm due in a few seconds (no reminder, "open program or file" on a small script) and one
# due next year. A second start of the program meanwhile must hand over and end. The script
# must run exactly once, and afterwards the file must hold the second alarm only. Runs under a temporary HOME and XDG folders; the program and the
# display are ended however the test ends.
#
#     gui_alarm_fires.sh PATH_TO_chengchuan-timer

set -euo pipefail
program=${1:?usage: gui_alarm_fires.sh PATH_TO_chengchuan-timer}
source "$(dirname "$0")/gui_common.sh"

cat >"$app/fired.sh" <<SCRIPT
#!/bin/sh
echo fired >>"$work/fired.log"
SCRIPT
chmod +x "$app/fired.sh"

# The C locale's short date format is yyyy/M/d.
read -r due_date due_time < <(date -d '+6 seconds' '+%Y/%-m/%-d %H:%M:%S')
later_date=$(date -d '+1 year' '+%Y/%-m/%-d')
{
    alarm_element "$due_date" "$due_time" 5 "$app/fired.sh"
    alarm_element "$later_date" "08:00:00" 0 ""
} | write_alarm_file
start_program

status=0
sleep 1
# A second start finds the running program, asks it to show its window and ends; two
# running programs would fire the alarm twice.
timeout 10 "$app/chengchuan-timer" >"$work/second.log" 2>&1 ||
    { echo "FAIL: the second start did not end by itself (status $?)"; status=1; }

fired_and_saved() {
    [ -s "$work/fired.log" ] && ! grep -q "$due_time" "$app/AlarmData.xml"
}
for _ in $(seq 300); do
    fired_and_saved && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
sleep 2  # time enough for a second, wrong firing to show

kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended"; status=1; }
runs=$(wc -l <"$work/fired.log" 2>/dev/null || echo 0)
[ "$runs" -eq 1 ] || { echo "FAIL: the script ran $runs times, not once"; status=1; }
grep -q "$due_time" "$app/AlarmData.xml" &&
    { echo "FAIL: the file still holds the alarm due at $due_date $due_time"; status=1; }
grep -q "<日期>$later_date</日期>" "$app/AlarmData.xml" ||
    { echo "FAIL: the file lost the alarm due next year"; status=1; }
if [ "$status" -ne 0 ]; then
    echo "--- AlarmData.xml"; cat "$app/AlarmData.xml"
    echo "--- program output"; cat "$work/program.log"
    exit 1
fi
echo "PASS: the alarm ran its script once and left the file"
