#!/usr/bin/env bash
# The real program on a virtual display, with three alarms due a second apart; another writer
# takes the alarm file's writers' lock just before the first and keeps it for 8 s. The save
# after each firing waits for that lock aside: every alarm's script still runs exactly once,
# in its own second, and once the lock is free the file holds none of them.
#
#     gui_slow_lock.sh PATH_TO_chengchuan-timer PATH_TO_alarm_hold_lock

set -euo pipefail
program=${1:?usage: gui_slow_lock.sh PATH_TO_chengchuan-timer PATH_TO_alarm_hold_lock}
hold_lock=${2:?usage: gui_slow_lock.sh PATH_TO_chengchuan-timer PATH_TO_alarm_hold_lock}
source "$(dirname "$0")/gui_common.sh"

for name in a b c; do
    cat >"$app/$name.sh" <<SCRIPT
#!/bin/sh
date +%s.%N >>"$work/$name.log"
SCRIPT
    chmod +x "$app/$name.sh"
done

first=$(($(date +%s) + 6))
{
    for offset in 0 1 2; do
        name=$(echo a b c | cut -d' ' -f$((offset + 1)))
        alarm_element "$(date -d "@$((first + offset))" +%Y/%-m/%-d)" \
            "$(date -d "@$((first + offset))" +%H:%M:%S)" 5 "$app/$name.sh"
    done
} | write_alarm_file

start_program
sleep 1
kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program did not start"; cat "$work/program.log"; exit 1; }
# The other writer takes the lock a second before the first alarm.
while [ "$(date +%s)" -lt $((first - 1)) ]; do sleep 0.05; done
"$hold_lock" "$app/AlarmData.xml" 8 >"$work/hold.log" &
holder_pid=$!
while [ "$(date +%s)" -lt $((first + 4)) ]; do sleep 0.1; done

status=0
for offset in 0 1 2; do
    name=$(echo a b c | cut -d' ' -f$((offset + 1)))
    runs=$(wc -l <"$work/$name.log" 2>/dev/null || echo 0)
    if [ "$runs" -ne 1 ]; then
        echo "FAIL: script $name ran $runs times, not once"
        status=1
        continue
    fi
    ran=$(head -n1 "$work/$name.log")
    [ "${ran%.*}" -eq $((first + offset)) ] ||
        { echo "FAIL: script $name ran at $ran, not in the second $((first + offset))"; status=1; }
    echo "script $name: $(printf %.3f "0.${ran#*.}") s into its second"
done
grep -q held "$work/hold.log" || { echo "FAIL: the other writer never had the lock"; status=1; }
wait "$holder_pid" || true
# The saves land once the lock is free.
for _ in $(seq 100); do
    grep -q '<闹铃>' "$app/AlarmData.xml" || break
    sleep 0.1
done
grep -q '<闹铃>' "$app/AlarmData.xml" && { echo "FAIL: fired alarms still in the file"; status=1; }
kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended"; status=1; }
if [ "$status" -ne 0 ]; then
    echo "--- AlarmData.xml"; cat "$app/AlarmData.xml"
    echo "--- program output"; cat "$work/program.log"
    exit 1
fi
echo "PASS: three alarms a second apart each ran once in its second while another writer held the lock"
