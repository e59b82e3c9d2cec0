#!/usr/bin/env bash
# The MCI player heard: sound_probe plays a 0.5 s tone three rounds under Wine, into a
# PulseAudio server of the test's own whose only sink is a null sink (Wine's other audio
# drivers are off, so nothing reaches a real device). The sink's monitor, read with parec,
# must carry the tone for most of those 1.5 s, and nothing once the probe closed the sound.
#
#     sound_heard.sh WINE_LOADER PATH_TO_sound_probe.exe

set -euo pipefail
wine=${1:?usage: sound_heard.sh WINE_LOADER PATH_TO_sound_probe.exe}
probe=${2:?usage: sound_heard.sh WINE_LOADER PATH_TO_sound_probe.exe}
for tool in pulseaudio parec pactl python3 winepath; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing (Debian packages pulseaudio, pulseaudio-utils)"; exit 1; }
done

work=$(mktemp -d)
pids=""
cleanup() {
    local pid
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work
export PULSE_RUNTIME_PATH=$work/runtime/pulse PULSE_SERVER=unix:$work/runtime/pulse-socket
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --disable-shm --log-target=stderr \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/runtime/pulse-socket" \
    --load="module-null-sink sink_name=wine_test" >"$work/pulse.log" 2>&1 &
pids=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "FAIL: PulseAudio did not start"; cat "$work/pulse.log"; exit 1; }
pactl set-default-sink wine_test

python3 - "$work/tone.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(44100)
    out.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 44100)))
                             for i in range(int(44100 * 0.5))))
PY

# One line per tenth of a second: the wall-clock time and the level (RMS) heard on the sink.
python3 -u - >"$work/levels.txt" <<'PY' &
import math, struct, subprocess, time
parec = subprocess.Popen(["parec", "--device=wine_test.monitor", "--raw", "--format=s16le",
                          "--rate=8000", "--channels=1", "--latency-msec=50"],
                         stdout=subprocess.PIPE)
while True:
    data = parec.stdout.read(1600)
    if len(data) < 1600:
        break
    samples = struct.unpack("<800h", data)
    print("%.2f %d" % (time.time(), math.sqrt(sum(s * s for s in samples) / 800)))
PY
pids="$! $pids"
for _ in $(seq 100); do
    [ -s "$work/levels.txt" ] && break
    sleep 0.1
done
[ -s "$work/levels.txt" ] || { echo "FAIL: nothing read from the sink's monitor"; exit 1; }

export WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,wineoss.drv="
status=0
"$wine" "$probe" "$(winepath -w "$work/tone.wav")" 3 || status=$?
closed=$(date +%s.%N)
sleep 2
python3 - "$work/levels.txt" "$closed" <<'PY' || status=1
import sys
levels = [tuple(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
closed = float(sys.argv[2])
loud = [t for t, rms in levels if rms > 1000]
heard = sum(1 for t in loud if t <= closed + 0.3)
after = sum(1 for t in loud if closed + 0.5 <= t)
print("heard %d tenths of the three rounds' 15; %d loud after the sound was closed" % (heard, after))
if heard < 10:
    print("FAIL: the rounds did not sound"); sys.exit(1)
if after:
    print("FAIL: sound went on after it was closed"); sys.exit(1)
PY
[ "$status" -eq 0 ] || { echo "--- PulseAudio"; tail -n 20 "$work/pulse.log"; exit 1; }
echo "PASS: three rounds of the tone heard, and silence once closed"
