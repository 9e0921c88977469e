/*
 * Replaces each zero-drift register's signal with a function that subtracts the offset parameter
 * read from RAM at that sample, and binds the bus voltage's AD and voltage registers to functions
 * of the drive's actual bus voltage. The voltage register's function calls the same AD function,
 * so both follow one voltage source and one ripple spec.
 */
#include "CalibrationSignals.h"

#include <algorithm>
#include <cmath>

#include "SimulatedDrive.h"

namespace tevra::sim {

void bindCalibrationSignals(SimulatedDrive& drive, const CalibrationSettings& settings) {
    // A copy taken before any rebinding, so a register listed twice still wraps the drift bound
    // before this call rather than its own function.
    const SignalGenerators bound = drive.signalBindings();
    for (const CalibrationSettings::ZeroDrift& z : settings.zeroDrift) {
        const SignalSpec* drift = bound.find(z.registerAddress);
        SignalSpec base;
        if (drift) {
            base = *drift;
        } else {
            base.kind = SignalKind::Noise;
            base.offset = 0;
            base.amplitude = 0;
        }
        SignalSpec spec;
        spec.kind = SignalKind::Function;
        const uint16_t parameter = z.parameter;
        spec.function = [base, parameter](uint64_t n, const uint16_t* ram) -> int64_t {
            const int64_t raw = base.value(n, ram);
            const int64_t offset = ram ? static_cast<int16_t>(ram[parameter]) : 0;
            // Clamped to the signed 16-bit range, then returned as a word: raw 5 with offset 12
            // gives -7, returned as 0xFFF9.
            return std::clamp<int64_t>(raw - offset, -32768, 32767) & 0xFFFF;
        };
        drive.bindSignal(z.registerAddress, spec);
    }

    // The voltage register is bound only together with its AD register.
    if (!settings.voltageAdRegister) {
        return;
    }
    // The actual voltage with a little ripple, and the AD value it gives.
    SignalSpec ripple;
    ripple.kind = SignalKind::Noise;
    ripple.offset = 0;
    ripple.amplitude = 15;
    ripple.seed = 97;
    // A pointer to the atomic, so each sample reads the voltage set at that moment rather than the
    // one at binding.
    const std::atomic<int32_t>* actual = &drive.busVoltageSource();
    auto ad = [ripple, actual](uint64_t n) -> int64_t {
        const double volts = actual->load() + static_cast<double>(ripple.value(n));
        // With 310 V and no ripple: 31 + 310·4096/6553 ≈ 224.77, rounded to 225.
        const double value = kTrueVoltageZero + volts * 4096.0 / kTrueVoltageCoefficient;
        return std::clamp<int64_t>(std::llround(value), 0, 65535);
    };
    SignalSpec adSpec;
    adSpec.kind = SignalKind::Function;
    adSpec.function = [ad](uint64_t n, const uint16_t*) { return ad(n); };
    drive.bindSignal(*settings.voltageAdRegister, adSpec);
    if (settings.voltageRegister) {
        SignalSpec voltage;
        voltage.kind = SignalKind::Function;
        const uint16_t zeroPr = settings.voltageZeroParameter;
        const uint16_t coefficientPr = settings.voltageCoefficientParameter;
        voltage.function = [ad, zeroPr, coefficientPr](uint64_t n, const uint16_t* ram) {
            const int64_t zero = ram ? static_cast<int16_t>(ram[zeroPr]) : 0;
            const int64_t coefficient = ram ? ram[coefficientPr] : 0;
            // With the zero parameter at 31 and the coefficient at 6553, AD 225 gives
            // 6553·194/4096 = 310 after integer division; a zero above the AD value clamps to 0.
            return std::clamp<int64_t>(coefficient * (ad(n) - zero) / 4096, 0, 65535);
        };
        drive.bindSignal(*settings.voltageRegister, voltage);
    }
}

}  // namespace tevra::sim
