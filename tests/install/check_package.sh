#!/usr/bin/env bash
# Makes the Debian package of the build with CPack in a temporary folder and checks that it
# holds the programs and the desktop files under /usr, and that its dependencies were read
# off the shared libraries (dpkg-shlibdeps names Qt's and libxml2's packages).
#
#     check_package.sh BUILD_DIR

set -euo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
shopt -s nullglob
packages=("$out"/*.deb)
[ ${#packages[@]} -eq 1 ] || { echo "FAIL: expected one .deb, found ${#packages[@]}"; cat "$out/cpack.log"; exit 1; }
deb=${packages[0]}

status=0
fail() { echo "FAIL: $*"; status=1; }
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/chengchuan-timer ./usr/bin/chengchuan-site \
    ./usr/share/applications/org.chengchuan.Timer.desktop \
    ./usr/share/metainfo/org.chengchuan.Timer.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.chengchuan.Timer.svg; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
[ "$(dpkg-deb -f "$deb" Package)" = chengchuan-timer ] || fail "the package is not named chengchuan-timer"
[ "$(dpkg-deb -f "$deb" Version)" = 2.1.0 ] || fail "the package version is not 2.1.0"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libqt6multimedia6 libxml2 qt6-qpa-plugins \
    gstreamer1.0-plugins-good gstreamer1.0-pulseaudio; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

[ "$status" -eq 0 ] && echo "PASS: $(basename "$deb") holds the programs; Depends: $depends"
exit "$status"
