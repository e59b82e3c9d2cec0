#!/usr/bin/env bash
# Cross-compiles the Windows backend and its tests with MinGW-w64 and runs them under Wine,
# unattended: no display, no network, no dialogs; fit for CI as root.
#
#   tests/win32/run-under-wine.sh [BUILD_FOLDER]     (default: build-win32 in the repository)
#
# The Wine prefix is private to the build folder, so the tests never touch ~/.wine. The
# packages it needs are listed in tests/win32/packages.txt. Exits non-zero when a test fails.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repository="$(cd "$here/../.." && pwd)"
build="${1:-$repository/build-win32}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

# The 64-bit loader itself where Debian keeps it, else whatever "wine" is on the PATH.
wine_loader="${WINE:-}"
if [[ -z "$wine_loader" ]]; then
    for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" \
                     "$(command -v wine || true)"; do
        if [[ -n "$candidate" && -x "$candidate" ]]; then
            wine_loader="$candidate"
            break
        fi
    done
fi
if [[ -z "$wine_loader" ]] || ! command -v wineserver >/dev/null; then
    echo "run-under-wine: Wine is missing; install the packages in $here/packages.txt" >&2
    exit 2
fi

started=$SECONDS

# Release: without debug information the static test programs build about a third faster.
cmake -G Ninja -S "$here" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$repository/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DWINE_EXECUTABLE="$wine_loader" \
    -DWIN32_TEST_WINEPREFIX="$build/wineprefix"
cmake --build "$build" --parallel
built=$SECONDS

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: wineboot would otherwise offer to download them in a dialog.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's own windows (if any) have nowhere to go: keep it off any display of the caller.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

server_log="$build/wineserver.log"
stop_server() {
    wineserver -k >>"$server_log" 2>&1 </dev/null || true
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A server left over from an interrupted run would hold the old prefix state.
stop_server
# Started persistent and with its own output sent to a file: Wine's server and the
# services that the prefix start-up launches live on after each test program, and must not
# hold the caller's stdout/stderr (ctest, CI) open.
wineserver -p >>"$server_log" 2>&1 </dev/null
"$wine_loader" wineboot --init >>"$server_log" 2>&1 </dev/null
prefix_ready=$SECONDS

status=0
ctest --test-dir "$build" --verbose --timeout 300 </dev/null || status=$?

echo "run-under-wine: build $((built - started)) s, Wine prefix $((prefix_ready - built)) s," \
     "tests $((SECONDS - prefix_ready)) s"
exit "$status"
