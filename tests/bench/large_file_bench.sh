#!/usr/bin/env bash
# The real program on a list of 100,000 alarms, beside libxml2's own parse and write of the
# same file (xmllint --noout, xmllint --format): --list, --add, start to window, resident
# memory, and two alarms a second apart at the head of the list, whose scripts must run in
# their own seconds while another writer changes the file and the save after the first one
# is under way. Prints one line per figure: wall seconds and peak resident memory.
#
#     large_file_bench.sh PATH_TO_chengchuan-timer PATH_TO_alarm_bench_file [COUNT]

set -euo pipefail
program=${1:?usage: large_file_bench.sh PATH_TO_chengchuan-timer PATH_TO_alarm_bench_file [COUNT]}
make_file=${2:?usage: large_file_bench.sh PATH_TO_chengchuan-timer PATH_TO_alarm_bench_file [COUNT]}
count=${3:-100000}
source "$(dirname "$0")/../e2e/gui_common.sh"

# Wall seconds and peak resident MB of a command, its output discarded.
measure() {
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
        { echo "FAIL: $label"; cat "$work/stderr"; exit 1; }
    read -r seconds kilobytes <"$work/time"
    printf '%-34s %7.3f s %8.1f MB\n' "$label" "$seconds" "$(echo "$kilobytes / 1024" | bc -l)"
}

cli=(env -u DISPLAY "$app/chengchuan-timer")

"$make_file" "$app/AlarmData.xml" "$count"
printf 'alarm file: %d alarms, %.1f MB\n' "$count" \
    "$(echo "$(stat -c %s "$app/AlarmData.xml") / 1048576" | bc -l)"
measure "xmllint --noout" xmllint --noout "$app/AlarmData.xml"
measure "xmllint --format" xmllint --format "$app/AlarmData.xml"
measure "chengchuan-timer --list" "${cli[@]}" --list
cp "$app/AlarmData.xml" "$work/original.xml"
measure "chengchuan-timer --add" "${cli[@]}" --add --in 1h --hint bench
cp "$work/original.xml" "$app/AlarmData.xml"

# Two alarms a second apart, due a while after the start, at the head of the list.
for name in first second; do
    printf '#!/bin/sh\ndate +%%s.%%N >>"%s/%s.log"\n' "$work" "$name" >"$app/$name.sh"
    chmod +x "$app/$name.sh"
done
due=$(($(date +%s) + 12))
at() { date -d "@$1" +"%Y/%-m/%-d %H:%M:%S"; }
# shellcheck disable=SC2046
"$make_file" "$app/AlarmData.xml" "$count" $(at "$due") "$app/first.sh" \
    $(at $((due + 1))) "$app/second.sh"

started=$(date +%s.%N)
start_program
# Polled often: xdotool's own --sync looks only every half second.
until xdotool search --onlyvisible --class chengchuan-timer >/dev/null 2>&1; do sleep 0.02; done
shown=$(date +%s.%N)
printf '%-34s %7.3f s\n' "start to window" "$(echo "$shown - $started" | bc -l)"
sleep 2
rss() { awk -v key="$1" '$1 == key":" { printf "%.1f MB", $2 / 1024 }' "/proc/$program_pid/status"; }
printf '%-34s %s (peak %s)\n' "resident, running" "$(rss VmRSS)" "$(rss VmHWM)"

# Another writer changes the file just before the first alarm: the program reads the long list
# again while the alarms come due.
while [ "$(date +%s)" -lt $((due - 1)) ]; do sleep 0.05; done
"${cli[@]}" --add --in 1h --hint "another writer" >/dev/null 2>&1 &
writer=$!
while [ "$(date +%s)" -le $((due + 2)) ]; do sleep 0.1; done
wait "$writer" || { echo "FAIL: the other writer's --add"; exit 1; }
status=0
for name in first second; do
    if [ ! -s "$work/$name.log" ]; then
        echo "FAIL: the $name alarm's script did not run"
        status=1
        continue
    fi
    ran=$(head -n1 "$work/$name.log")
    expected=$due
    [ "$name" = second ] && expected=$((due + 1))
    printf '%-34s %s\n' "$name alarm" "$(printf %.3f "0.${ran#*.}") s into its second $([ "${ran%.*}" -eq "$expected" ] || echo "(LATE: ${ran%.*} not $expected)")"
    [ "${ran%.*}" -eq "$expected" ] || status=1
done
# The saves after the two firings: done once neither script's alarm is in the file.
while grep -q -e first.sh -e second.sh "$app/AlarmData.xml"; do
    sleep 0.05
    [ "$(date +%s)" -lt $((due + 60)) ] || { echo "FAIL: the saves did not land"; status=1; break; }
done
saved=$(date +%s.%N)
printf '%-34s %7.3f s\n' "firing to both saves on disk" "$(echo "$saved - $due" | bc -l)"
sleep 1
printf '%-34s %s (peak %s)\n' "resident, after the saves" "$(rss VmRSS)" "$(rss VmHWM)"
exit "$status"
