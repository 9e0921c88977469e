#!/usr/bin/env bash
# The maintenance tools from outside, on the simulated drive, with tevra-cli only:
#   1. gain write: the EEPROM dumped before and after, and the drive's frame log, show that
#      exactly the model's gain table, its motor record and the three images of the two gain
#      parameters were written, and no other word changed;
#   2. zero drift: the register's mean before and after a calibration (about 0 after);
#   3. parameter check: a value planted in one image is found and repaired from another.
# Prints what it saw and ends with exit code 0 only when all three hold.
#   scripts/maintenance-check.sh [OUTDIR]     (the files stay in OUTDIR, default a new folder)
set -euo pipefail
cd "$(dirname "$0")/.."
app="$PWD/build/release/app"
[ -x "$app/tevra-cli" ] || cmake --build --preset release -j2 --target tevra-cli tevra-drive-sim tevra_program_folder
out="${1:-$(mktemp -d)}"
mkdir -p "$out"
cd "$out"
link="$out/drive"
"$app/tevra-drive-sim" --link "$link" --quiet --log frames.log &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
cli() { "$app/tevra-cli" --port "$link" "$@"; }
failed=0

# Words of an eeprom-dump as "ADDR VALUE" lines (addresses in hexadecimal, 4 digits).
words() { awk 'function hex(t,  i, v) { v = 0; for (i = 1; i <= length(t); ++i)
                   v = v * 16 + index("0123456789ABCDEF", toupper(substr(t, i, 1))) - 1
               return v }
               NR > 1 { base = hex($1); for (i = 2; i <= NF; ++i)
                          printf "%04X %s\n", base + 2 * (i - 2), $i }' "$1"; }

echo "== 1. gain write"
model=TSM_0200W_60
cli eeprom-dump 1FFF > before.txt
: > frames.log
cli gain-write "$model" --yes
cli eeprom-dump 1FFF > after.txt
# The EEPROM words the drive was asked to write, from its frame log.
awk '$3 == "WriteEepromWord" { print $4 }' frames.log | sort -u > written.txt
{ diff <(words before.txt) <(words after.txt) || true; } | awk '/^>/ { print $2 }' | sort -u > changed.txt
# What the write must touch: the table 1C40..1D3E, the record 1C00..1C0C and the images of
# the parameters [MaintenanceTool] names (Pr0E and Pr0F in the demo description).
{
    for a in $(seq $((0x1C40)) 2 $((0x1D3E))) $(seq $((0x1C00)) 2 $((0x1C0C))); do
        printf "%04X\n" "$a"
    done
    for base in 0 $((0x1400)) $((0x1800)); do
        printf "%04X\n%04X\n" $((base + 2 * 0x0E)) $((base + 2 * 0x0F))
    done
} | sort -u > expected.txt
echo "EEPROM words written: $(wc -l < written.txt) (expected $(wc -l < expected.txt))"
echo "EEPROM words changed: $(wc -l < changed.txt)"
if cmp -s written.txt expected.txt && [ -z "$(comm -23 changed.txt expected.txt)" ]; then
    echo "gain write: exactly the table, the record and the two parameters - OK"
else
    echo "gain write: other words touched:"; comm -3 written.txt expected.txt
    comm -23 changed.txt expected.txt; failed=1
fi

echo "== 2. zero drift"
entry=$(printf 'U\xe7\x9b\xb8\xe7\x94\xb5\xe6\xb5\x81\xe9\x9b\xb6\xe6\xbc\x82')  # U相电流零漂
# The mean of 50 readings of its register iCurrUAd (0x6F1F), signed.
mean() {
    for _ in $(seq 50); do cli read 6F1F; done |
        sed -n 's/.*signed \(-\?[0-9]*\))/\1/p' | awk '{ s += $1 } END { printf "%.2f", s / NR }'
}
cli write A 0 > /dev/null  # Pr0A, the entry's offset parameter, uncalibrated
before=$(mean)
cli zero-drift "$entry" --yes | tail -1
after=$(mean)
echo "mean of iCurrUAd over 50 readings: before $before, after $after (Pr0A = $(cli read A))"
if awk -v m="$after" 'BEGIN { exit !(m > -1 && m < 1) }'; then
    echo "zero drift: about 0 after calibration - OK"
else
    echo "zero drift: the mean after calibration is not about 0"; failed=1
fi

echo "== 3. parameter check"
cli eeprom-write 140A 4660 > /dev/null  # Pr05 in the second image
cli param-check | tee check.txt
if grep -q "1 mismatching" check.txt && cli param-check --repair 1 --from 1 --yes &&
    cli param-check > recheck.txt && grep "mismatching" recheck.txt &&
    grep -q ", 0 mismatching" recheck.txt; then
    echo "parameter check: planted mismatch found and repaired - OK"
else
    echo "parameter check: the mismatch was not found or not repaired"; failed=1
fi
exit $failed
