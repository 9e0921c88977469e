#pragma once

#include <QVector>

#include <cstdint>
#include <optional>

namespace tevra::sim {

class SimulatedDrive;

// The analogue front end the calibration tools work on:
// - a zero-drift register reads its generated drift minus its offset parameter, so adding
//   the measured average to the parameter brings the register's average to about 0;
// - the bus voltage's AD register follows the drive's actual bus voltage
//   (SimulatedDrive::setBusVoltage) through the power stage's true zero point and scale
//   (AD = kTrueZero + V·4096 / kTrueCoefficient, with noise), and the voltage register
//   shows what the drive computes from it with its parameters: Pr06·(AD − Pr04) / 4096.
struct CalibrationSettings {
    struct ZeroDrift {
        uint16_t registerAddress = 0;
        uint16_t parameter = 0;
    };
    QVector<ZeroDrift> zeroDrift;
    std::optional<uint16_t> voltageAdRegister;
    std::optional<uint16_t> voltageRegister;
    uint16_t voltageZeroParameter = 0x04;
    uint16_t voltageCoefficientParameter = 0x06;
};

inline constexpr int32_t kTrueVoltageZero = 31;
inline constexpr int32_t kTrueVoltageCoefficient = 6553;

// Binds the registers; call after the demo signals (a zero-drift register keeps the drift
// generated there).
void bindCalibrationSignals(SimulatedDrive& drive, const CalibrationSettings& settings);

}  // namespace tevra::sim
