#!/bin/sh
# The desktop program links neither the X server's XTest extension nor Qt PrintSupport nor Qt
# WebEngine. Checked on the program itself and on a copy of its link line made with
# --no-as-needed, where every library named on the line shows.
# Usage: program_links_test.sh PROGRAM LINK_LINE_COPY
status=0
for binary in "$1" "$2"; do
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    if [ -z "$needed" ]; then
        echo "no dynamic section read from $binary" >&2
        exit 1
    fi
    for library in libX11 libXtst libXi libXext libQt6PrintSupport libQt6WebEngine; do
        if echo "$needed" | grep -q "^$library"; then
            echo "$binary links $library" >&2
            status=1
        fi
    done
done
exit $status
