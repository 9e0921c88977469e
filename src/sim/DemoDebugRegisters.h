#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

namespace tevra::sim {

class SimulatedDrive;

// What the demo drive shows on the debug page beyond the register map's signals, so that
// every value format has something to show:
// - the _IQ register iqTorqueGain holds 0x01800000 (shown as 1.50331652164459);
// - the Int32 array lEncLatch[4] holds 0, 8388607, -8388608 and 123456;
// - the alarm history uErrHistory[n]: every alarm that is switched on moves in at its
//   first word, the older codes move one word up and the oldest drops out;
// - live firmware variables and a few peripheral registers of Source/reg28xx.mit (loop
//   counters, the electrical angle with its sine and cosine, current and voltage samples,
//   controller gains, device identification).
// Registers are found by name in `registers` (the model's [Register] list) and
// `dspRegisters` (the definitions of reg28xx.mit); names they lack are skipped.
void bindDemoDebugRegisters(SimulatedDrive& drive, const QMap<QString, uint16_t>& registers,
                            const QMap<QString, uint16_t>& dspRegisters);

}  // namespace tevra::sim
