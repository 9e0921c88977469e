#!/usr/bin/env bash
# Runs an administrator's session on the internal debug page against the simulated demo
# drive and saves the pictures under docs/screenshots/:
#   debug-monitor.png  the page in DSP mode, registers of every type monitored, Q format on
#   debug-main.png     the main window after a register was written and read back
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2 --target tevra_e2e_debug_test
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen TEVRA_SCREENSHOT_DIR="$PWD/docs/screenshots" \
    "build/$preset/tests/tevra_e2e_debug_test" --gtest_filter='DebugSession.*'
ls -l docs/screenshots/debug-*.png
