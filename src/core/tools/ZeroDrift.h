#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

#include "description/DriveDescription.h"

namespace tevra {

class DriveLink;
class ReadFailureReporter;
class StatusProgress;
class UserDialogs;

// One row of the zero-drift page: an entry of the system description with the number of
// its register (the first register of the list whose name equals RegisterName exactly).
// An entry without a known register or without "Para=" cannot be calibrated and shows
// "未知".
struct ZeroDriftRow {
    ZeroEntry entry;
    std::optional<uint16_t> registerNumber;
    bool calibratable() const { return registerNumber.has_value() && entry.HasPara; }
};

// The rows a user sees: entries of Permission "2" only for the administrator.
QVector<ZeroDriftRow> ZeroDriftRows(const ZeroList& entries, const RegisterList& registers,
                                    bool administrator);

// The mean of the samples rounded to the nearest integer, ties to even.
int64_t RoundedMean(int64_t sum, int64_t count);

inline constexpr int kZeroDriftSamples = 100;
inline constexpr int64_t kZeroDriftQuestionAbove = 500;

// The correction of one row (btnConnect "校正"):
//   refuses without a connection (message 2), during a capture (46) and for a row that
//   cannot be calibrated;
//   reads the register 100 times (status window "正在校正..", bar 0..100); a failed read
//   stops the correction and nothing is written;
//   reads the parameter with ReadWordReported (its own message on failure);
//   new = parameter + rounded mean; a value outside the parameter's range (from `parameter`
//   when the model lists it, else signed 16 bits) is refused; above 500 it asks first;
//   writes RAM; with `eeprom`, and only after RAM succeeded, the three images, read back.
//   Messages 25 (RAM), 24 (RAM and EEPROM) or 22 (failure, naming the address).
struct ZeroDriftResult {
    bool written = false;
    int64_t mean = 0;
    int64_t newValue = 0;
};
ZeroDriftResult CorrectZeroDrift(DriveLink& link, UserDialogs& dialogs,
                                 ReadFailureReporter& readFailures, StatusProgress* progress,
                                 const ZeroDriftRow& row, const ParameterEntry* parameter,
                                 bool eeprom, bool captureRunning);

// The live columns of a row: parameter and register as signed 16-bit decimals (empty when
// the read failed or the row is unknown).
struct ZeroDriftReading {
    std::optional<int16_t> parameter;
    std::optional<int16_t> current;
};
ZeroDriftReading ReadZeroDriftRow(DriveLink& link, const ZeroDriftRow& row);

}  // namespace tevra
