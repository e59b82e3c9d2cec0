#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux build natively
# with CTest, the Windows backend's tests under Wine, then the whole Windows program (built
# here with Qt and libxml2 cross-compiled once into a cache) and its installer under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh tools/packages.txt tests/win32/packages.txt \
    tools/windows-packages.txt tests/windows/packages.txt
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure
# The Windows backend, cross-compiled with MinGW-w64 and run under Wine.
tests/win32/run-under-wine.sh build-win32
# The Windows program and its installer, under Wine.
tools/build-windows.sh
tests/windows/run-program-under-wine.sh build-windows build/app/chengchuan-timer
