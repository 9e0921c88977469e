#!/usr/bin/env bash
# Renders the administrator's tool windows against the simulated drive on the offscreen
# platform (with the CJK font) and saves them under docs/screenshots/:
#   tool-gain.png, tool-eeprom.png, tool-check-para.png, tool-zero-drift.png,
#   tool-voltage.png, tool-gain-file.png, tool-para-config.png, tool-source-select.png
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2 --target tevra_ui_tools_test
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen TEVRA_SCREENSHOT_DIR="$PWD/docs/screenshots" \
    "build/$preset/tests/tevra_ui_tools_test"
ls -l docs/screenshots/tool-*.png
