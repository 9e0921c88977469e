/*
 * Fills the demo drive's debug registers: constants in the model's iqTorqueGain and lEncLatch
 * registers, an alarm handler that shifts codes into uErrHistory, generated signals on the
 * firmware variables of kLive and fixed words on those of kDspConstants. Model names are looked up
 * in `registers` and firmware names in `dspRegisters`, and each name not found leaves its register
 * untouched.
 */
#include "DemoDebugRegisters.h"

#include <optional>

#include "SimulatedDrive.h"
#include "debug/RegisterMonitor.h"

namespace tevra::sim {

namespace {

// An array register: the address of its first element and its element count.
struct ArrayRegister {
    uint16_t address = 0;
    int count = 0;
};

// The register named base[count] in the list.
std::optional<ArrayRegister> findArray(const QMap<QString, uint16_t>& registers,
                                       const QString& base) {
    // Scans in key order and returns the first entry whose parsed base matches with a positive
    // count; a name that does not parse is passed over.
    for (auto it = registers.cbegin(); it != registers.cend(); ++it) {
        const std::optional<RegisterArrayName> name = parseRegisterArrayName(it.key());
        if (name && name->base == base && name->count > 0) {
            return ArrayRegister{it.value(), name->count};
        }
    }
    return std::nullopt;
}

// One generated firmware variable; period and phase are in samples and go to SignalSpec unchanged,
// while its seed comes from its position in kLive.
struct LiveVariable {
    const char* name;
    SignalKind kind;
    double offset;
    double amplitude;
    uint32_t period;
    uint32_t phase;
};

// Firmware variables of reg28xx.mit that move, in samples of the drive's time base.
const LiveVariable kLive[] = {
    {"g_uMainLoopCnt", SignalKind::Ramp, 32768, 32768, 65536, 0},
    {"g_uCurLoopTick", SignalKind::Ramp, 32768, 32768, 4096, 0},
    {"g_uSpdLoopTick", SignalKind::Ramp, 32768, 32768, 8192, 0},
    {"g_iCurRefQ", SignalKind::Square, 0, 4096, 1000, 0},
    {"g_iVoltRefQ", SignalKind::SpeedProfile, 0, 9600, 2000, 0},
    {"g_uElecAngle", SignalKind::Ramp, 32768, 32768, 160, 0},
    {"g_iSinTheta", SignalKind::Sine, 0, 16384, 160, 0},
    {"g_iCosTheta", SignalKind::Sine, 0, 16384, 160, 40},
    {"g_uAdcCurU", SignalKind::Noise, 2048, 40, 2, 0},
    {"g_uAdcCurV", SignalKind::Noise, 2048, 40, 2, 0},
    {"g_uAdcBus", SignalKind::Noise, 3100, 6, 2, 0},
    {"g_uCommRxCnt", SignalKind::Ramp, 32768, 32768, 65536, 0},
    {"g_uCommTxCnt", SignalKind::Ramp, 32768, 32768, 65536, 7},
    {"PWM1_COUNT", SignalKind::Ramp, 3750, 3750, 16, 0},
};

struct Constant {
    const char* name;
    uint16_t value;
};

const Constant kDspConstants[] = {
    {"SYS_DEVID", 0x2803}, {"SYS_REVID", 0x0002}, {"PWM1_PERIOD", 7500},
    {"g_iSpdKp", 120},     {"g_iSpdKi", 30},      {"g_uAdcTemp", 1650},
};

}  // namespace

void bindDemoDebugRegisters(SimulatedDrive& drive, const QMap<QString, uint16_t>& registers,
                            const QMap<QString, uint16_t>& dspRegisters) {
    if (const auto it = registers.find(QStringLiteral("iqTorqueGain")); it != registers.end()) {
        // Unbound first so that no bound signal replaces the constant written next.
        drive.unbindSignal(it.value());
        drive.setRam32(it.value(), 0x01800000);
    }
    if (const auto latch = findArray(registers, QStringLiteral("lEncLatch"))) {
        const uint32_t values[] = {0, 8388607, static_cast<uint32_t>(-8388608), 123456};
        // Each Int32 element takes two words, so element i starts at address + 2·i; an array
        // shorter than four gets only the first values, and elements past the fourth keep what
        // they hold.
        for (int i = 0; i < latch->count && i < 4; ++i) {
            drive.setRam32(static_cast<uint16_t>(latch->address + 2 * i), values[i]);
        }
    }
    if (const auto history = findArray(registers, QStringLiteral("uErrHistory"))) {
        const ArrayRegister h = *history;
        // The handler keeps its own copy of the array's address and count.
        drive.setAlarmRaisedHandler([h](int code, uint16_t* ram) {
            // Copies from the top down so that each word is read before it is overwritten: with
            // three words a, b, c and code 7 the array becomes 7, a, b.
            for (int i = h.count - 1; i > 0; --i) {
                ram[static_cast<uint16_t>(h.address + i)] =
                    ram[static_cast<uint16_t>(h.address + i - 1)];
            }
            ram[h.address] = static_cast<uint16_t>(code);
        });
    }

    // The seed is advanced for each table entry, found or not, so a variable's seed depends only
    // on its position: g_uMainLoopCnt gets 102, g_uAdcCurU 110.
    uint64_t seed = 101;
    for (const LiveVariable& v : kLive) {
        const auto it = dspRegisters.find(QLatin1String(v.name));
        ++seed;
        if (it == dspRegisters.end()) {
            continue;
        }
        SignalSpec spec;
        spec.kind = v.kind;
        spec.offset = v.offset;
        spec.amplitude = v.amplitude;
        spec.periodSamples = v.period;
        spec.phaseSamples = v.phase;
        spec.seed = seed;
        drive.bindSignal(it.value(), spec);
    }
    for (const Constant& c : kDspConstants) {
        if (const auto it = dspRegisters.find(QLatin1String(c.name)); it != dspRegisters.end()) {
            drive.setRam(it.value(), c.value);
        }
    }
}

}  // namespace tevra::sim
