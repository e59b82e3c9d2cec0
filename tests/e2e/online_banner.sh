#!/usr/bin/env bash
# The real program against the reference site on 127.0.0.1, on a virtual display: once the
# site answers, the site's log must show the banner configuration, its pictures in order and
# one update check, and the banner must be on the screen.
#
#     online_banner.sh PATH_TO_chengchuan-timer PATH_TO_chengchuan-site SITE_DATA_FOLDER

set -euo pipefail
program=${1:?usage: online_banner.sh PROGRAM SITE SITE_DATA}
site_program=${2:?usage: online_banner.sh PROGRAM SITE SITE_DATA}
site_data=${3:?usage: online_banner.sh PROGRAM SITE SITE_DATA}
source "$(dirname "$0")/gui_common.sh"

# A release no newer than the program's: the check gets "0" and asks no question, whose box
# would cover the window.
cp -r "$site_data" "$work/site"
sed -i 's/^release_date=.*/release_date=2011-06-18/' "$work/site/products.ini"
"$site_program" --root "$work/site" --port 0 --log "$work/site.log" >"$work/site.out" 2>&1 &
site_pid=$!
trap 'kill $site_pid 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do
    grep -q '^listening on ' "$work/site.out" 2>/dev/null && break
    sleep 0.1
done
site_url=$(sed -n 's/^listening on //p' "$work/site.out")
[ -n "$site_url" ] || { echo "FAIL: the site did not start"; cat "$work/site.out"; exit 1; }
export CHENGCHUAN_SITE_URL=$site_url

write_alarm_file </dev/null
start_program

# The first probe runs 5 s after the start; the configuration, the pictures and the check
# follow it.
for _ in $(seq 300); do
    grep -q 'ver.php' "$work/site.log" 2>/dev/null && break
    sleep 0.1
done
sleep 3  # time enough for a second, wrong check or load to show

# The banner loads on a worker of its own and the update check on another, so the check may
# come anywhere among the banner's requests; those keep their order.
status=0
banner_expected="GET /ad/ad_cfg.php?id=zimo_ticker
GET /ad/banner0.jpg
GET /ad/banner1.gif"
check_expected="GET /ver.php?id=zimo_ticker&&ver=2011-06-18"
if [ "$(grep -v 'ver.php' "$work/site.log")" != "$banner_expected" ] ||
    [ "$(grep 'ver.php' "$work/site.log")" != "$check_expected" ]; then
    echo "FAIL: the site saw other requests than expected:"
    cat "$work/site.log"
    status=1
fi

# The banner's place in the window (285, 11, 220 x 60) must show a picture, not the panel:
# compare each of its pixels with the panel beside it on the same row (the panel's shading
# runs from top to bottom).
window=$(xwininfo -root -tree |
    awk '/\("chengchuan-timer" "chengchuan-timer"\)/ && / 532x323/ { print $1; exit }')
if [ -z "$window" ]; then
    echo "FAIL: no main window of chengchuan-timer on the display"
    status=1
else
    xwd -silent -id "$window" >"$work/window.xwd"
    covered=$(python3 - "$work/window.xwd" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, bpp, bytes_per_line, ncolors = header[0], header[11], header[12], header[19]
pixels = data[header_size + ncolors * 12:]
def pixel(x, y):
    offset = y * bytes_per_line + x * bpp // 8
    return pixels[offset:offset + bpp // 8]
differing = sum(pixel(x, y) != pixel(275, y) for y in range(11, 71) for x in range(285, 505))
print(differing * 100 // (60 * 220))
PYTHON
)
    if [ "$covered" -lt 90 ]; then
        echo "FAIL: only $covered% of the banner's place differs from the panel: no picture"
        status=1
    fi
fi

if [ "$status" -ne 0 ]; then
    echo "--- program output"; cat "$work/program.log"
    exit 1
fi
echo "PASS: one configuration, two pictures in order, one update check; the banner covers $covered% of its place"
