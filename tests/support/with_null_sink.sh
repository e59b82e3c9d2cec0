#!/usr/bin/env bash
# Runs a command against a PulseAudio server of its own whose only sink is a null sink
# (null_sink.sh): whatever the command plays reaches no real device.
#
#     with_null_sink.sh COMMAND [ARGUMENT...]

set -euo pipefail
[ $# -gt 0 ] || { echo "usage: with_null_sink.sh COMMAND [ARGUMENT...]"; exit 2; }
source "$(dirname "$0")/null_sink.sh"
null_sink_session
status=0
"$@" || status=$?
exit "$status"
