#!/usr/bin/env bash
# Renders the write record viewer "写入记录" after a session with the simulated drive program
# (the session test of tests/e2e/shell, offscreen with the CJK font) and saves it as
# docs/screenshots/drive-writes.png.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2 --target tevra_e2e_shell_test
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen TEVRA_SCREENSHOT_DIR="$PWD/docs/screenshots" \
    "build/$preset/tests/tevra_e2e_shell_test" --gtest_filter='WriteRecordSession.*'
ls -l docs/screenshots/drive-writes.png
