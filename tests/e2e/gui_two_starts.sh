#!/usr/bin/env bash
# Two copies of the real program started at the same moment on one alarm file (start at
# login plus a manual start), round after round on a virtual display: exactly one keeps
# running each time and holds the lock. In some rounds the file holds an alarm due a few
# seconds later that runs a small script; it must run exactly once. Some rounds start on a
# clean runtime folder, the others on the lock and socket that the last round's copy left
# when it was killed. At the end a copy killed with SIGKILL must not stop the next start.
# Runs under a temporary HOME, XDG folders and runtime folder; every copy and the display
# are ended however the test ends.
#
#     gui_two_starts.sh PATH_TO_chengchuan-timer [ROUNDS]

set -euo pipefail
program=${1:?usage: gui_two_starts.sh PATH_TO_chengchuan-timer [ROUNDS]}
rounds=${2:-20}
source "$(dirname "$0")/gui_common.sh"

copies=()
end_copies() {
    local pid
    for pid in "${copies[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    copies=()
}
trap 'end_copies; cleanup' EXIT

: >"$work/fired.log"
later_date=$(date -d '+1 year' '+%Y/%-m/%-d')
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The file for one round: an alarm next year, and with a tag an alarm due in 3 seconds that
# runs a script writing the tag to fired.log. Sets $due_time (empty without a tag).
write_round_file() {
    local tag=$1 due_date
    due_time=""
    if [ -n "$tag" ]; then
        printf '#!/bin/sh\necho %s >>"%s"\n' "$tag" "$work/fired.log" >"$app/fired-$tag.sh"
        chmod +x "$app/fired-$tag.sh"
        # The C locale's short date format is yyyy/M/d.
        read -r due_date due_time < <(date -d '+3 seconds' '+%Y/%-m/%-d %H:%M:%S')
    fi
    {
        [ -z "$tag" ] || alarm_element "$due_date" "$due_time" 5 "$app/fired-$tag.sh"
        alarm_element "$later_date" "08:00:00" 0 ""
    } | write_alarm_file
}

alive() { kill -0 "$1" 2>/dev/null; }

# The process id that the lock file names, once one copy holds it.
lock_owner() {
    local lock
    for lock in "$XDG_RUNTIME_DIR"/chengchuan-timer-*.lock; do
        [ -s "$lock" ] && head -n 1 "$lock" && return
    done
    return 0
}

# Starts a copy with the given arguments as soon as a line comes through the barrier (a
# pipe the test holds open on descriptor 4); its id goes to $copies.
start_copy_at_barrier() {
    local log=$1
    shift
    (
        exec 4>&-
        read -r _ <"$work/barrier"
        exec "$app/chengchuan-timer" "$@"
    ) >"$log" 2>&1 &
    copies+=("$!")
}

# Waits up to 15 s for one copy of the pair to end, then checks that it ended by itself,
# and that the other still runs and holds the lock. Sets $survivor (empty on failure).
settle_pair() {
    local round=$1 first=$2 second=$3 loser="" status=0
    survivor=""
    for _ in $(seq 150); do
        alive "$first" || { loser=$first survivor=$second; break; }
        alive "$second" || { loser=$second survivor=$first; break; }
        sleep 0.1
    done
    if [ -z "$loser" ]; then
        fail "round $round: both copies kept running"
        return
    fi
    wait "$loser" || status=$?
    [ "$status" -eq 0 ] || fail "round $round: the losing copy ended with status $status"
    sleep 0.3  # time enough for the survivor to end too, if it were going to
    if ! alive "$survivor"; then
        fail "round $round: no copy kept running"
        survivor=""
        return
    fi
    local owner
    owner=$(lock_owner)
    [ "$owner" = "$survivor" ] ||
        fail "round $round: the lock names process '$owner', not the running copy $survivor"
}

# Waits until the round's alarm has fired and left the file, then a little longer for a
# second, wrong firing; checks that the tag was written exactly once.
check_fired_once() {
    local round=$1 tag=$2 due_time=$3 runs
    for _ in $(seq 100); do
        grep -qx "$tag" "$work/fired.log" && ! grep -q "$due_time" "$app/AlarmData.xml" && break
        sleep 0.1
    done
    sleep 1.5
    runs=$(grep -cx "$tag" "$work/fired.log" || true)
    [ "$runs" -eq 1 ] || fail "round $round: the alarm's script ran $runs times, not once"
}

started=$SECONDS
alarm_rounds=0
for round in $(seq "$rounds"); do
    tag=""
    # Rounds 3, 8, 13 and 18: clean or not, with or without a hidden start.
    if [ $((round % 5)) -eq 3 ]; then
        tag="round$round"
        alarm_rounds=$((alarm_rounds + 1))
    fi
    write_round_file "$tag"
    # Odd rounds start clean (as after a reboot); even rounds find what the last copy left.
    if [ $((round % 2)) -eq 1 ]; then
        rm -f "$XDG_RUNTIME_DIR"/chengchuan-timer-*
    fi
    rm -f "$work/barrier"
    mkfifo "$work/barrier"
    exec 4<>"$work/barrier"
    start_copy_at_barrier "$work/first.log"
    # Every third round pairs a start at login (hidden) with a manual start.
    if [ $((round % 3)) -eq 0 ]; then
        start_copy_at_barrier "$work/second.log" 1
    else
        start_copy_at_barrier "$work/second.log"
    fi
    sleep 0.2               # both copies wait at the barrier by now
    printf '\n\n' >&4       # and go at once
    exec 4>&-
    settle_pair "$round" "${copies[0]}" "${copies[1]}"
    if [ -n "$survivor" ] && [ -n "$tag" ]; then
        check_fired_once "$round" "$tag" "$due_time"
    fi
    # A program ended by a signal leaves its lock and socket behind, like a crash.
    end_copies
done
pairs_took=$((SECONDS - started))

# A copy killed with SIGKILL: its lock stays, naming a dead process, and must not stop the
# next start, which must then also carry out an alarm once.
rm -f "$XDG_RUNTIME_DIR"/chengchuan-timer-*
write_round_file ""
"$app/chengchuan-timer" >"$work/killed.log" 2>&1 &
killed=$!
copies+=("$killed")
for _ in $(seq 100); do
    [ "$(lock_owner)" = "$killed" ] && break
    sleep 0.1
done
[ "$(lock_owner)" = "$killed" ] || fail "the copy to be killed never took the lock"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
copies=()
[ -n "$(lock_owner)" ] || fail "the killed copy left no lock behind (nothing was tested)"
write_round_file killed
"$app/chengchuan-timer" >"$work/after-kill.log" 2>&1 &
next=$!
copies+=("$next")
for _ in $(seq 100); do
    [ "$(lock_owner)" = "$next" ] && break
    alive "$next" || break
    sleep 0.1
done
if [ "$(lock_owner)" = "$next" ] && alive "$next"; then
    check_fired_once "after SIGKILL" killed "$due_time"
    alive "$next" || fail "the start after SIGKILL ended"
else
    fail "the start after SIGKILL did not take the killed copy's lock"
fi
end_copies

if [ "$failures" -ne 0 ]; then
    echo "--- fired.log"; cat "$work/fired.log"
    echo "--- AlarmData.xml"; cat "$app/AlarmData.xml"
    for log in first second killed after-kill; do
        [ -s "$work/$log.log" ] && { echo "--- $log copy's output"; cat "$work/$log.log"; }
    done
    exit 1
fi
echo "PASS: $rounds rounds of two starts at once ($alarm_rounds with a due alarm) in" \
    "${pairs_took}s: one copy ran each time, every script ran once; a SIGKILLed copy's lock" \
    "did not stop the next start"
