#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "description/DriveDescription.h"

namespace tevra {

class DriveLink;
class UserDialogs;

// The two-point calibration of the bus voltage measurement: parameter 4 holds the zero
// point (in AD units) and parameter 6 the coefficient (the voltage, in 0.1 V, of 4096 AD
// units above the zero), so the drive shows V = Pr06·(AD − Pr04) / 4096.
namespace voltage_calibration {
inline constexpr uint16_t kZeroPr = 0x04;
inline constexpr uint16_t kCoefficientPr = 0x06;
}  // namespace voltage_calibration

struct VoltageCoefficients {
    int64_t K = 0;  // coefficient
    int64_t Z = 0;  // zero point
};

// From two measurements (V in 0.1 V, AD the measured AD value), in 64-bit integers and
// floating-point divisions, truncating toward zero:
//   Z = trunc((V1·AD2 − V2·AD1) / (V1 − V2)); m = V2·4096 / (AD2 − Z);
//   o = trunc((V1·4096 / (AD1 − Z) + m) / 2); K = trunc((m + o) / 2).
// Nothing when an input is 0, V1 = V2, or an AD value equals the zero point (no line
// through the two points, or a division by zero).
std::optional<VoltageCoefficients> ComputeVoltageCoefficients(int64_t V1, int64_t AD1, int64_t V2,
                                                              int64_t AD2);

// Why a computed result may not be written (empty when it may): a coefficient of 0 or
// below, or a value outside its parameter's range (`zero` and `coefficient` are the
// model's parameters 4 and 6 when it lists them; else 16-bit ranges).
QString VoltageResultProblem(const VoltageCoefficients& c, const ParameterEntry* zero,
                             const ParameterEntry* coefficient);

// "写入": refuses without a connection (message 2, caption "错误") and during a capture;
// asks (message 11); reads the words it will change, then writes K to parameter 6 and Z to
// parameter 4, each in RAM and (with `eeprom`) the three images, in that order, each only
// after the one before succeeded, and reads the EEPROM words back. Success: message 12;
// failure: message 7 naming the words already written with their old values.
bool WriteVoltageCoefficients(DriveLink& link, UserDialogs& dialogs, const VoltageCoefficients& c,
                              bool eeprom, bool captureRunning);

// "清零": asks "确认清零吗？"; writes 0 to parameter 4 in RAM (message 7 on failure, else 6),
// then with `eeprom` the three images (message 5, or 7 with the failure).
bool ClearVoltageZero(DriveLink& link, UserDialogs& dialogs, bool eeprom, bool captureRunning);

}  // namespace tevra
