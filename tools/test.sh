#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest: the Linux
# build natively, the Windows backend under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh tools/packages.txt tests/win32/packages.txt
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure
# The Windows backend, cross-compiled with MinGW-w64 and run under Wine.
tests/win32/run-under-wine.sh build-win32
