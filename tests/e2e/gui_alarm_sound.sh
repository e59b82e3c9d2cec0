#!/usr/bin/env bash
# The real program's alarm sound, heard through a PulseAudio server of the test's own whose
# only sink is a null sink: nothing reaches a real device. An alarm with a reminder and a
# 0.4 s tone comes due; while its box is up the tone must sound on, round after round, and
# once the box is closed it must be gone. A later alarm without a reminder plays the tone
# once. The program keeps running and both alarms are written as fired. The sink's monitor
# is read with parec, in tenths of a second.
#
#     gui_alarm_sound.sh PATH_TO_chengchuan-timer

set -euo pipefail
program=${1:?usage: gui_alarm_sound.sh PATH_TO_chengchuan-timer}
source "$(dirname "$0")/gui_common.sh"

for tool in pulseaudio parec pactl xdotool xprop xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages pulseaudio," \
        "pulseaudio-utils, xdotool, x11-utils)"; exit 1; }
done

source "$(dirname "$0")/../support/null_sink.sh"
start_null_sink "$XDG_RUNTIME_DIR" "$work/pulse.log"
helper_pids=$null_sink_pids
# A 0.4 s tone: far shorter than the box stays up, so only looping keeps it sounding.
write_tone "$app/铃声 tone.wav" 0.4
record_levels "$work/levels.txt"
helper_pids=$null_sink_pids  # the recorder ends before the server

# One alarm element: the moment in seconds since the epoch, and whether it shows a reminder.
sound_alarm() {
    printf '<闹铃><开启>true</开启><日期>%s</日期><时间>%s</时间><自动删除>true</自动删除>' \
        $(date -d "@$1" '+%Y/%-m/%-d %H:%M:%S')
    printf '<动作>0</动作><类型>0</类型><时间间隔>0:0</时间间隔><地址></地址>'
    printf '<开启提示>%s</开启提示><文本>听到了吗</文本><音乐>%s</音乐><图像></图像></闹铃>\n' \
        "$2" "$app/铃声 tone.wav"
}
now=$(date +%s)
boxed_due=$((now + 4))
once_due=$((now + 13))  # after the box part: 3 s up, then 2 s to hear the silence
{
    sound_alarm "$boxed_due" true
    sound_alarm "$once_due" false
} | write_alarm_file
start_program

# The reminder box: a visible dialog window named as the product (the main window is not a
# dialog).
box=""
for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "澄川定时器" ]] &&
            xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && box=$id
    done
    [ -n "$box" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
status=0
if [ -z "$box" ]; then
    echo "FAIL: no reminder box came up"
    status=1
else
    box_up=$(date +%s.%N)
    sleep 3  # six rounds of the tone
    box_checked=$(date +%s.%N)
    # The box takes no keys in its first second; Escape answers 取消.
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Escape
    for _ in $(seq 50); do
        xdotool getwindowname "$box" >/dev/null 2>&1 &&
            xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
        sleep 0.1
    done
    box_closed=$(date +%s.%N)
    sleep 2
    # The tenths heard with the box up (after the first half second, for the start-up) and
    # after it closed (after half a second, for what the sink still held).
    python3 - "$work/levels.txt" "$box_up" "$box_checked" "$box_closed" <<'PY' || status=1
import sys
path, up, checked, closed = sys.argv[1], *map(float, sys.argv[2:])
levels = [tuple(map(float, line.split())) for line in open(path) if line.strip()]
loud = lambda rms: rms > 1000
during = [rms for t, rms in levels if up + 0.5 <= t <= checked]
late = [rms for t, rms in levels if checked - 1.0 <= t <= checked]
after = [rms for t, rms in levels if closed + 0.5 <= t <= closed + 2.0]
heard = sum(map(loud, during))
print("box up: %d of %d tenths loud; its last second: %d of %d; after closing: %d of %d loud"
      % (heard, len(during), sum(map(loud, late)), len(late), sum(map(loud, after)), len(after)))
failed = False
if not during or heard < 0.7 * len(during):
    print("FAIL: the tone did not sound on while the box was up"); failed = True
if not late or sum(map(loud, late)) < 0.5 * len(late):
    print("FAIL: the tone had stopped before the box closed (not looped)"); failed = True
if not after or any(map(loud, after)):
    print("FAIL: the tone went on after the box closed"); failed = True
sys.exit(1 if failed else 0)
PY
fi

# The alarm without a box: one round of 0.4 s, heard within three seconds of its second.
wait_secs=$((once_due + 4 - $(date +%s)))
[ "$wait_secs" -le 0 ] || sleep "$wait_secs"
python3 - "$work/levels.txt" "$once_due" <<'PY' || status=1
import sys
due = float(sys.argv[2])
heard = sum(1 for line in open(sys.argv[1]) if line.strip()
            for t, rms in [map(float, line.split())] if due <= t <= due + 3 and rms > 1000)
print("without a box: %d tenths loud in the three seconds after its second" % heard)
if not 2 <= heard <= 7:
    print("FAIL: the tone did not play once"); sys.exit(1)
PY

kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended"; status=1; }
for _ in $(seq 50); do
    grep -q '<闹铃>' "$app/AlarmData.xml" || break
    sleep 0.1
done
grep -q '<闹铃>' "$app/AlarmData.xml" &&
    { echo "FAIL: a fired alarm is still in the file"; status=1; }
if [ "$status" -ne 0 ]; then
    echo "--- program output"; cat "$work/program.log"
    echo "--- PulseAudio"; tail -n 20 "$work/pulse.log"
    exit 1
fi
echo "PASS: the sound looped while the reminder box was up, stopped when it closed, and" \
     "played once for the alarm without a box"
