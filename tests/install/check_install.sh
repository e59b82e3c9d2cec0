#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under the prefix /usr and checks the tree a
# desktop expects: both programs, the menu entry and the AppStream metainfo (each passing
# its validator), and the icon the entry names in every size of the hicolor theme. The
# installed program must answer --version with no display.
#
#     check_install.sh BUILD_DIR

set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
id=org.chengchuan.Timer
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian desktop-file-utils, appstream)"; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 ||
    { cat "$stage.log"; rm -f "$stage.log"; exit 1; }
rm -f "$stage.log"
root=$stage/usr

status=0
fail() { echo "FAIL: $*"; status=1; }

for program in chengchuan-timer chengchuan-site; do
    [ -x "$root/bin/$program" ] || fail "bin/$program is not installed"
done

desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "share/applications/$id.desktop is not installed"
[ -f "$metainfo" ] || fail "share/metainfo/$id.metainfo.xml is not installed"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"

# The entry starts the installed program and names the installed icon.
grep -qx "Name=澄川定时器" "$desktop" || fail "the entry's Name is not 澄川定时器"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program"
grep -qx "Icon=$id" "$desktop" || fail "the entry's Icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -q '<release version="2.1.0"' "$metainfo" || fail "the metainfo lacks the release 2.1.0"

icons=$root/share/icons/hicolor
for size in 16 24 32 48 64 128 256; do
    icon=$icons/${size}x$size/apps/$id.png
    [ -f "$icon" ] || { fail "no $size px icon"; continue; }
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not $size x $size"
done
[ -f "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"

version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/bin/chengchuan-timer" --version) ||
    fail "the installed program's --version failed"
[ "$version" = "澄川定时器 V2.1.0" ] || fail "--version printed '$version'"

[ "$status" -eq 0 ] && echo "PASS: the installed tree is complete and valid"
exit "$status"
