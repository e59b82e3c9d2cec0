#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (on a virtual display when
# there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh
cmake -S . -B build -G Ninja -DCHENGCHUAN_BUILD_TESTS=OFF
cmake --build build
program=build/app/chengchuan-timer
if [ ! -x "$program" ]; then
    echo "The desktop program is not built yet: only the alarm core and its tests exist."
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the program on a virtual display (Xvfb)."
    exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
