#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

#include "description/DriveDescription.h"

namespace tevra {

class DriveLink;
class StatusProgress;
class UserDialogs;

// The EEPROM tool without its windows: single words, the dump, the parameter check with its
// repairs, and the parameter error record.

// A hexadecimal field of the tool (address, value, end address): at most 8 digits, and a
// value that does not fit 16 bits is refused rather than cut.
std::optional<uint16_t> ParseEepromHex(QStringView text);
// A value typed for a repair: decimal (0..65535) or hexadecimal (at most 16 bits).
std::optional<uint16_t> ParseEepromValue(QStringView text, bool decimal);
// A dump or check cell: decimal, or at least four upper-case hexadecimal digits.
QString EepromValueText(uint16_t value, bool decimal);
// The confirmation of a single write (message 21 with "0x" + address and the value).
QString EepromWriteQuestion(uint16_t address, uint16_t value);

// The dump: the words at 0, 2, .., 2·trunc(end / 2), in order, up to the first failed read.
struct EepromDumpResult {
    QVector<uint16_t> words;
    bool complete = false;
    uint32_t failedAddress = 0;
};
EepromDumpResult DumpEeprom(DriveLink& link, uint16_t endAddress, StatusProgress* progress);
// Rows a dump grid needs for `words` words (8 per row, at least 512).
int EepromDumpRows(qsizetype words);

// The parameter error record: one word per image block at 0x800, 0x802, 0x804.
inline constexpr std::array<uint32_t, 3> kErrorRecordAddresses = {0x800, 0x802, 0x804};

// One parameter whose three images differ, with the three words as they were read.
struct ImageMismatch {
    int index = 0;  // 1, 2, ... in the order found
    uint16_t pr = 0;
    std::array<uint16_t, 3> values{};
    uint32_t address(int area) const;  // area 0..2
};

// The highest parameter word the check covers: the model's highest parameter number (its
// high word for a 32-bit parameter), at most 0x1FF (the second image ends at 0x17FF); 255
// when the model has no parameters.
uint16_t HighestParameterWord(const ParameterList& parameters);

// The parameter check window's state: the mismatches of the last check, with the values as
// read (repairs take them from here, never from the grid's text).
class ParameterCheck {
  public:
    // CheckParameterImages: reads the three images of every parameter 0..highest; a row for
    // every parameter whose words differ. Stops at the first failed read (failedAddress,
    // complete false): what was found before it stays; nothing read by a failed transaction
    // becomes a row.
    bool Check(DriveLink& link, uint16_t highest, StatusProgress* progress);
    const QVector<ImageMismatch>& mismatches() const { return rows_; }
    // The index the next row would get: valid indexes are 1 .. CheckCount() - 1.
    int CheckCount() const { return static_cast<int>(rows_.size()) + 1; }
    bool complete() const { return complete_; }
    uint32_t failedAddress() const { return failedAddress_; }
    int checkedTo() const { return checkedTo_; }
    const ImageMismatch* row(int index) const;

    // Repair from area 1..3, or with a new value: refuses an index outside 1..CheckCount-1
    // ("序号输入错误！", caption "警告"), a capture and a lost link; asks once; writes the value
    // into the three images in order, stopping at the first failure, and reads them back.
    // The row is updated to what was written.
    bool RepairFromArea(DriveLink& link, UserDialogs& dialogs, int index, int area,
                        bool captureRunning);
    bool RepairWithValue(DriveLink& link, UserDialogs& dialogs, int index, uint16_t value,
                         bool captureRunning, const QString& successText);

  private:
    bool repair(DriveLink& link, UserDialogs& dialogs, int index, std::optional<uint16_t> value,
                int area, bool captureRunning, const QString& successText);

    QVector<ImageMismatch> rows_;
    bool complete_ = false;
    uint32_t failedAddress_ = 0;
    int checkedTo_ = -1;
};

// ReadErrorRecord: the three words; a failed read leaves its word unknown.
std::array<std::optional<uint16_t>, 3> ReadErrorRecord(DriveLink& link);
// Clears the record (asks once; 0 at the three words, stopping at the first failure, read
// back). Failure: "写EEPROM出错！" with the address.
bool ClearErrorRecord(DriveLink& link, UserDialogs& dialogs, bool captureRunning);

// The refusals every sending tool shares: no connection (message 2, `caption`, error icon)
// and a running capture (message 46). True when refused.
bool ToolRefused(DriveLink& link, UserDialogs& dialogs, bool captureRunning,
                 const QString& caption);

}  // namespace tevra
