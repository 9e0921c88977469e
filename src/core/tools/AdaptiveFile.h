#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tevra {

class DriveLink;
class UserDialogs;

// The adaptive filter values: 24 double words in EEPROM, value k with its low word at
// 0x63F + 4·k and its high word at 0x641 + 4·k. Their backup file (*.txt) has exactly 25
// lines: "[Adaptive]", then each value as 8 upper-case hexadecimal digits.
namespace adaptive {
inline constexpr int kCount = 24;
inline uint32_t lowAddress(int k) {
    return 0x63F + 4 * static_cast<uint32_t>(k);
}
inline uint32_t highAddress(int k) {
    return 0x641 + 4 * static_cast<uint32_t>(k);
}
}  // namespace adaptive

using AdaptiveValues = std::array<uint32_t, adaptive::kCount>;

QStringList FormatAdaptiveFile(const AdaptiveValues& values);

// Reads the whole file before anything is written. `damaged`: the line count is not 25 or
// the first line, trimmed, is not "[Adaptive]" (any case); otherwise `badLine` names the
// first line (1-based) that is not a hexadecimal number of at most 32 bits.
struct AdaptiveParse {
    std::optional<AdaptiveValues> values;
    bool damaged = false;
    int badLine = 0;
};
AdaptiveParse ParseAdaptiveFile(const QStringList& lines);

// Reads the 48 words; nothing when a read fails (`failedAddress` says where).
std::optional<AdaptiveValues> ReadAdaptiveValues(DriveLink& link, uint32_t* failedAddress);

// AdaptiveBackup after the file was chosen: refuses without a connection (message 2) and
// during a capture (46); reads every value, then writes the file atomically. A failed read
// writes nothing ("读EEPROM错误，错误代码：0x789A！" with the address); a failed save is
// reported as a failure. Success: "操作成功，数据已备份！".
bool AdaptiveBackup(DriveLink& link, const QString& path, UserDialogs& dialogs,
                    bool captureRunning);

// AdaptiveImport after the file was chosen: refuses as above; reads and checks all 25 lines
// before anything is sent ("文件损坏，数据被禁止导入！", "数据格式出错，操作被终止，请检查文件
// 是否损坏！" naming the line); asks once; writes the 48 words (stopping at the first failure,
// naming what was written) and reads them back. Success: "操作成功，数据已导入！".
bool AdaptiveImport(DriveLink& link, const QString& path, UserDialogs& dialogs,
                    bool captureRunning);

}  // namespace tevra
