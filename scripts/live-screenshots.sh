#!/usr/bin/env bash
# Renders the live pages in a session against the simulated drive program (the session test
# of tests/e2e/parameters, offscreen with the CJK font) and saves the pictures under
# docs/screenshots/:
#   monitor.png      the monitor window "系统状态" with live values
#   alarms.png       the alarm window "报警信息" with alarms 3 and 66 on
#   main-alarm.png   the main window connected, with the alarm lamp and btnError red
#   iplc.png         the iPLC page, segment 2 selected with its control word
#   encoder.png      the encoder window "通信方式编码器参数设置" after its first read
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2 --target tevra_e2e_parameters_test
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen TEVRA_SCREENSHOT_DIR="$PWD/docs/screenshots" \
    "build/$preset/tests/tevra_e2e_parameters_test" --gtest_filter='LivePagesSession.*'
ls -l docs/screenshots/{monitor,alarms,main-alarm,iplc,encoder}.png
