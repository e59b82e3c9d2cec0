# Shared by the scripts that listen to the sound a program makes: a PulseAudio server of the
# test's own (no configuration of the machine's, a socket in the test's runtime folder) whose
# only sink is a null sink, so nothing reaches a real device; a tone file; and a recorder of
# what the sink's monitor carries. Source it, then call the functions below; each background
# process started is added to $null_sink_pids, newest first, for the caller to end (one that
# failed to start is ended here). A script of its own may open a session instead, which ends
# them itself.

null_sink_pids=""

# null_sink_session: a fresh folder $work, HOME and the runtime folder in it, the server
# started there; the server, what else was started here and the folder go when the script
# exits.
null_sink_session() {
    local tool
    for tool in pulseaudio pactl parec python3; do
        command -v "$tool" >/dev/null ||
            { echo "$tool is missing (Debian packages pulseaudio, pulseaudio-utils)"; exit 1; }
    done
    work=$(mktemp -d)
    trap end_null_sink_session EXIT
    mkdir -m 700 "$work/runtime"
    export HOME=$work XDG_RUNTIME_DIR=$work/runtime
    start_null_sink "$work/runtime" "$work/pulse.log"
}

end_null_sink_session() {
    local pid
    for pid in $null_sink_pids; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}

# start_null_sink RUNTIME_FOLDER LOG: the server, as the default sink "sound_test"; exports
# PULSE_SERVER for every client started afterwards.
start_null_sink() {
    export PULSE_RUNTIME_PATH=$1/pulse PULSE_SERVER=unix:$1/pulse-socket
    unset PULSE_SINK
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --disable-shm --log-target=stderr \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$1/pulse-socket" \
        --load="module-null-sink sink_name=sound_test" >"$2" 2>&1 &
    local server=$!
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! pactl info >/dev/null 2>&1; then
        echo "FAIL: PulseAudio did not start"
        cat "$2"
        kill "$server" 2>/dev/null || true
        return 1
    fi
    null_sink_pids="$server $null_sink_pids"
    pactl set-default-sink sound_test
}

# write_tone FILE SECONDS: a mono WAV file of a 440 Hz tone.
write_tone() {
    python3 - "$1" "$2" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(44100)
    out.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 44100)))
                             for i in range(int(44100 * float(sys.argv[2])))))
PY
}

# record_levels FILE: one line per tenth of a second from now on, the wall-clock time and the
# level (RMS) heard on the sink; returns once the first line is there.
record_levels() {
    python3 -u - >"$1" <<'PY' &
import math, struct, subprocess, time
parec = subprocess.Popen(["parec", "--device=sound_test.monitor", "--raw", "--format=s16le",
                          "--rate=8000", "--channels=1", "--latency-msec=50"],
                         stdout=subprocess.PIPE)
while True:
    data = parec.stdout.read(1600)
    if len(data) < 1600:
        break
    samples = struct.unpack("<800h", data)
    print("%.2f %d" % (time.time(), math.sqrt(sum(s * s for s in samples) / 800)))
PY
    local recorder=$!
    for _ in $(seq 100); do
        if [ -s "$1" ]; then
            null_sink_pids="$recorder $null_sink_pids"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: nothing read from the sink's monitor"
    kill "$recorder" 2>/dev/null || true
    return 1
}
