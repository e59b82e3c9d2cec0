#!/usr/bin/env bash
# Makes the screenshots of the documentation (docs/screenshots/) from the real forms, on a
# virtual display with the CJK font: the main window with a few alarms, the alarm editor,
# the options and the about dialog.
#
#     tools/screenshots.sh [BUILD_FOLDER]      (default: build)

set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tools/install-packages.sh
cmake -S . -B "$build" -G Ninja -DCHENGCHUAN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target chengchuan-screenshots
fc-list | grep -qi 'Noto Sans CJK' || { echo "The CJK font is missing (fonts-noto-cjk)."; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local/share
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
export CHENGCHUAN_SITE_URL=http://127.0.0.1:9/  # no probe of the built-in address
unset WAYLAND_DISPLAY
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    "$build/tests/gui/chengchuan-screenshots" docs/screenshots
