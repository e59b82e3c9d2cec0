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
command -v winepath >/dev/null || { echo "winepath is missing (Debian package wine)"; exit 1; }
source "$(dirname "$0")/../support/null_sink.sh"
null_sink_session
write_tone "$work/tone.wav" 0.5
record_levels "$work/levels.txt"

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
