#!/usr/bin/env bash
# Renders the program on a 1366 x 768 offscreen screen with Qt's Chinese texts (the CJK font
# installed) and saves under docs/screenshots/:
#   main-1366x768.png           the main window maximized on that screen (client area of
#                               1366 x 698 under a panel and a title bar), parameter page
#   main-1366x768-wave.png      the same with the wave page, which scrolls by a few lines
#   message-box-zh.png          a question with the buttons 是(Y) and 否(N), over the main window
#   file-dialog-zh.png          Qt's file dialog with its Chinese texts
#   trigger-window-centred.png  the trigger window as it first opens: centred on the main window
#   lamps-after-drive-stopped.png  the main window after the demo drive program was stopped:
#                               servo-on, pulse, direction and I/O lamps in their not-known look
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2 --target tevra_ui_screens_test tevra_e2e_shell_test \
    tevra-drive-sim tevra_program_folder
out=docs/screenshots
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen TEVRA_SCREENSHOT_DIR="$tmp" "build/$preset/tests/tevra_ui_screens_test"
QT_QPA_PLATFORM=offscreen TEVRA_SCREENSHOT_DIR="$tmp" "build/$preset/tests/tevra_e2e_shell_test" \
    --gtest_filter='DemoSession.ConnectLoseTheDriveAndReconnect'
cp "$tmp/small-screen-parameters.png" "$out/main-1366x768.png"
cp "$tmp/small-screen-wave.png" "$out/main-1366x768-wave.png"
cp "$tmp/messageBox.png" "$out/message-box-zh.png"
cp "$tmp/fileDialog.png" "$out/file-dialog-zh.png"
cp "$tmp/frmChnChse.png" "$out/trigger-window-centred.png"
cp "$tmp/lamps-after-drive-stopped.png" "$out/lamps-after-drive-stopped.png"
ls -l "$out"/{main-1366x768,main-1366x768-wave,message-box-zh,file-dialog-zh}.png \
    "$out"/{trigger-window-centred,lamps-after-drive-stopped}.png
