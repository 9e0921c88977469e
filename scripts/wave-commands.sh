#!/usr/bin/env bash
# Records two channels and a raw address from the simulated drive with tevra-cli capture,
# then looks at the file with tevra-wave dump, figures and export, as a production script
# would. The files stay in the folder given (default: a new temporary folder).
#   scripts/wave-commands.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
app="$PWD/build/release/app"
[ -x "$app/tevra-wave" ] || cmake --build --preset release -j2 --target tevra-cli tevra-wave tevra-drive-sim
out="${1:-$(mktemp -d)}"
mkdir -p "$out"
cd "$out"
link="$out/drive"
"$app/tevra-drive-sim" --link "$link" --quiet &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done

"$app/tevra-cli" --port "$link" capture run.dwt \
    --ch1 iMotoSpRpm --ch2 lPosErr --ch3 0x6F0A:1 --records 2 --note "line test"
"$app/tevra-wave" dump run.dwt > run.json
"$app/tevra-wave" figures run.dwt --mx1 100 --mx2 700 --mode ripple
"$app/tevra-wave" export run.dwt run.csv
"$app/tevra-wave" export run.dwt run.png
ls -l "$out"
