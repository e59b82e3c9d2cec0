#!/usr/bin/env bash
# Builds the Windows program here, with MinGW-w64:
#
#   tools/build-windows.sh [--deps-only]
#
# 1. installs the Debian packages of tools/windows-packages.txt;
# 2. fetches Qt's and libxml2's sources from Debian's own source packages (the versions the
#    host's -dev packages have) and cross-builds them once into a cache outside the checkout,
#    ${XDG_CACHE_HOME:-$HOME/.cache}/chengchuan-timer/, in folders named by the source version
#    and a hash of the options and tool-chain files, reused while those match;
# 3. builds the program into build-windows/, gathers build-windows/dist/ (runs as it stands on
#    Windows) and makes the installer build-windows/chengchuan-timer-<version>-setup.exe.
#
# --deps-only stops after step 2. BUILD_WINDOWS_DIR overrides the build folder.
set -euo pipefail
repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repository"

deps_only=false
[[ "${1:-}" == "--deps-only" ]] && deps_only=true

"$repository/tools/install-packages.sh" tools/windows-packages.txt

cache="${XDG_CACHE_HOME:-$HOME/.cache}/chengchuan-timer"
build="${BUILD_WINDOWS_DIR:-$repository/build-windows}"
toolchain="$repository/cmake/mingw-w64-x86_64-shared-runtime.cmake"
triplet=x86_64-w64-mingw32
jobs="$(nproc)"
mkdir -p "$cache/sources"

log() { echo "build-windows: $*" >&2; }

# The source version of an installed host package, e.g. 6.4.2+dfsg-10 for qt6-base-dev.
host_source_version() {
    dpkg-query -W -f='${source:Version}' "$1"
}

# Debian's source package NAME at VERSION, unpacked into a fresh folder; prints that folder.
# apt runs on a private configuration that reads the machine's own archive entries as
# deb-src ones, so the machine's apt set-up is left as it was.
fetch_source() {
    local name="$1" version="$2" folder="$cache/sources/$1-$2"
    if [[ ! -f "$folder/.unpacked" ]]; then
        local apt="$cache/sources/apt"
        rm -rf "$apt" "$folder"
        mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$folder"
        local list
        for list in /etc/apt/sources.list.d/*.sources; do
            [[ -f "$list" ]] || continue
            sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt/parts/$(basename "$list")"
        done
        if [[ -f /etc/apt/sources.list ]]; then
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/parts/main.list"
        fi
        local options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
                       -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                       -o APT::Sandbox::User=root)
        apt-get "${options[@]}" update -q >&2
        (cd "$folder" && apt-get "${options[@]}" source --download-only "$name=$version" >&2)
        local original
        original="$(ls "$folder"/*.orig.tar.* | head -n1)"
        tar -xf "$original" -C "$folder"
        touch "$folder/.unpacked"
    fi
    # The one top folder the tarball unpacked.
    find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# Runs a step of a library's build with its output in PREFIX.log (Qt's warnings alone run to
# megabytes); shows the end of it when the step fails.
build_quietly() {
    local prefix="$1"; shift
    if ! "$@" >>"$prefix.log" 2>&1; then
        tail -n 40 "$prefix.log" >&2
        log "failed: $*; the whole output is in $prefix.log"
        return 1
    fi
}

# A short hash of the given words and files: the cache key of a build.
options_hash() {
    local words="$1"; shift
    { echo "$words"; cat "$@"; } | sha256sum | cut -c1-12
}

# Cross-builds Debian's source package PACKAGE at VERSION with CMake and the OPTIONS, once,
# into the cache folder NAME-VERSION-HASH; prints that folder. An interrupted build of the
# same options goes on where it stopped.
cached_build() {
    local name="$1" package="$2" version="$3"
    shift 3
    local prefix
    prefix="$cache/$name-$version-$(options_hash "$*" "$toolchain" \
        "$repository/cmake/mingw-w64-x86_64.cmake")"
    if [[ ! -f "$prefix/.complete" ]]; then
        log "building $name $version for Windows into $prefix (Qt: half an hour on two cores)"
        local source
        source="$(fetch_source "$package" "$version")"
        rm -rf "$prefix"
        build_quietly "$prefix" cmake -G Ninja -S "$source" -B "$prefix.build" \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
        build_quietly "$prefix" cmake --build "$prefix.build" --parallel "$jobs"
        build_quietly "$prefix" cmake --install "$prefix.build"
        rm -rf "$prefix.build"
        touch "$prefix/.complete"
    fi
    echo "$prefix"
}

# ---- Qt: Core, Gui, Widgets, Network and the Windows platform plug-in ----------------------
qt_version="$(host_source_version qt6-base-dev)"
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr
    -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_xml=OFF
    -DFEATURE_icu=OFF -DFEATURE_openssl=OFF -DFEATURE_vulkan=OFF
    # Debian's tarball has no wintab.h.
    -DFEATURE_tabletevent=OFF
    # 6.4's Windows platform plug-in needs OpenGL; the Direct2D one is not used, and without
    # it Qt leaves out the DirectWrite font database (the default is GDI's), which the
    # platform plug-in then must not ask for.
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
)
qt_prefix="$(cached_build qt qt6-base "$qt_version" "${qt_options[@]}")"
log "Qt for Windows: $qt_prefix"

# ---- libxml2: the XML library, without iconv (the program registers the Windows code pages) -
xml_version="$(host_source_version libxml2-dev)"
xml_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF
    -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF
    -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF
    -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_CATALOG=OFF
)
xml_prefix="$(cached_build libxml2 libxml2 "$xml_version" "${xml_options[@]}")"
log "libxml2 for Windows: $xml_prefix"
$deps_only && exit 0

# ---- the program ----------------------------------------------------------------------------
version="$(sed -n 's/^project(ChengchuanTimer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
# SimpleIni is one portable header: the host's, in a folder of its own (never /usr/include).
mkdir -p "$build/host-headers"
cp /usr/include/SimpleIni.h "$build/host-headers/"
cmake -G Ninja -S "$repository" -B "$build/program" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$xml_prefix" \
    -DCMAKE_PREFIX_PATH="$qt_prefix;$xml_prefix" \
    -DQT_HOST_PATH=/usr -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
    -DSIMPLEINI_INCLUDE_DIR="$build/host-headers" \
    -DCHENGCHUAN_BUILD_TESTS=OFF -DCHENGCHUAN_INSTALL=OFF >/dev/null
cmake --build "$build/program" --parallel "$jobs"

# dist/: the program with everything it loads, as it runs from any folder on Windows.
dist="$build/dist"
rm -rf "$dist"
mkdir -p "$dist"/{platforms,styles,imageformats,tls,translations}
cp "$build/program/app/chengchuan-timer.exe" "$build/program/app/chengchuan-timer.com" \
   "$build/program/app/chengchuan.ico" "$dist/"
cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets,Network}.dll "$xml_prefix/bin/libxml2.dll" "$dist/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
# The banner's pictures (BMP is built in); https through the system's TLS.
cp "$qt_prefix"/plugins/imageformats/{qgif,qjpeg}.dll "$dist/imageformats/"
cp "$qt_prefix/plugins/tls/qschannelbackend.dll" "$dist/tls/"
# Qt's own Chinese button texts are data: the host's Debian package has them.
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$dist/translations/"
for runtime in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    found="$("$triplet-g++-posix" -print-file-name="$runtime")"
    [[ -f "$found" ]] || { log "$runtime not found"; exit 1; }
    cp "$found" "$dist/"
done
find "$dist" \( -name '*.dll' -o -name '*.exe' -o -name '*.com' \) \
    -exec "$triplet-strip" --strip-unneeded {} +

# Every DLL a file of dist/ imports is in dist/ or is the system's own.
missing="$(find "$dist" \( -name '*.dll' -o -name '*.exe' -o -name '*.com' \) -print0 |
    xargs -0 "$triplet-objdump" -p | sed -n 's/^\s*DLL Name: //p' | sort -u |
    while read -r dll; do
        [[ -n "$(find "$dist" -iname "$dll" -print -quit)" ]] ||
            [[ -n "$(find /usr/$triplet/lib -iname "lib${dll%.*}.a" -print -quit)" ]] ||
            [[ "${dll,,}" == api-ms-win-* ]] || echo "$dll"
    done)"
if [[ -n "$missing" ]]; then
    log "dist/ lacks: $missing"
    exit 1
fi

# The installer, from the exact list of files in dist/.
files="$build/installer-files.nsh"
{
    echo '!macro InstallFiles'
    (cd "$build" && find dist -type d | sort) | while read -r folder; do
        echo "    SetOutPath \"\$INSTDIR${folder#dist}\""
        (cd "$build" && find "$folder" -maxdepth 1 -type f | sort) | while read -r file; do
            echo "    File \"${file//\//\\}\""
        done
    done | sed 's|\$INSTDIR/|$INSTDIR\\|; s|/|\\|g'
    echo '!macroend'
    echo '!macro UninstallFiles'
    (cd "$dist" && find . -type f | sort) | while read -r file; do
        echo "    Delete \"\$INSTDIR\\${file#./}\""
    done | sed 's|/|\\|g'
    (cd "$dist" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do
        echo "    RMDir \"\$INSTDIR\\${folder#./}\""
    done | sed 's|/|\\|g'
    echo '!macroend'
} >"$files"
setup="$build/chengchuan-timer-$version-setup.exe"
(cd "$build" && makensis -V2 -NOCD -INPUTCHARSET UTF8 -DVERSION="$version" \
    -DFILES="$(basename "$files")" -DICON='dist\chengchuan.ico' \
    -DOUTFILE="$(basename "$setup")" "$repository/dist/windows/installer.nsi")
log "program: $dist"
log "installer: $setup ($(du -k "$setup" | cut -f1) KiB)"
