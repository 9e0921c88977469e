#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>

#include "description/DriveDescription.h"

namespace tevra {

class DriveLink;
class IniFile;
class StatusProgress;
class UserDialogs;

// The comparison of a parameter backup file against the connected drive, or of two backup
// files: which of the listed parameters differ, before an import or after a day on site.
//
// Both sides are taken as the backup file stores them: one 16-bit word per Pr number, a
// 32-bit parameter P in the words of P (low half) and P + 1 (high half). A drive is read
// parameter by parameter, a word or a double word by the parameter's width.

// Words by Pr number.
using ParameterWords = QMap<uint32_t, uint16_t>;

// The [PraVal] section of a backup file: every key that is a Pr number in hexadecimal with
// a decimal integer value (its low 16 bits, as the import writes it). Keys that are not Pr
// numbers (or past the last parameter's high half, 10000) and values that are not integers
// are left out: such a parameter is missing.
ParameterWords ReadBackupWords(const IniFile& file);

// Words a parameter occupies: 2 for Int32, Uint32, the 32-bit fixed-point types, "_IQ" and
// Float32; 1 for everything else.
int ParameterWordCount(const ParameterEntry& entry);

// Reads the listed parameters from the drive's RAM, each with one ReadWord or ReadDWord.
// Stops at the first failed read and gives nothing, with its Pr number in `failedPr`.
// The status window, when given, advances its bar once per parameter (the caller shows
// it with a bar of entries.size() steps).
std::optional<ParameterWords> ReadDriveWords(DriveLink& link, const ParameterList& entries,
                                             StatusProgress* progress, uint32_t* failedPr);

// One parameter whose two sides differ. The left side is the file that would be written
// into the drive; the right side the drive, or the second file.
struct ParameterDifference {
    ParameterEntry entry;
    // The value: 16 or 32 bits by the parameter's width; nothing when that side lacks it.
    std::optional<uint32_t> left;
    std::optional<uint32_t> right;
    // In the barred list: an import never writes it, and neither does the comparison.
    bool barred = false;

    // The left value can be written: present, a width the parameter page writes, not barred.
    bool writable() const;
    // The value as a number of the parameter's type (signed or unsigned), for the range check
    // and the write.
    std::optional<int64_t> leftValue() const;
};

// The listed parameters whose sides differ, in list order. A side that lacks a parameter
// differs from one that has it; a parameter both sides lack is not listed.
QVector<ParameterDifference> CompareParameterWords(const ParameterList& entries,
                                                   const ParameterWords& left,
                                                   const ParameterWords& right,
                                                   const TNoImportPr& barred);

// The entries the parameter page lists: all for the administrator, without those of access
// level "2" for a user.
ParameterList ListedParameters(const ParameterList& entries, bool administrator);

// A value as the comparison shows it: the decimal of the parameter's type, "未知" when the
// side lacks it.
QString ComparedValueText(const ParameterEntry& entry, const std::optional<uint32_t>& raw);

// The columns: "参数号", "名称", the two sides' titles, "范围", "单位", "生效方式", "备注".
QStringList ComparisonHeaders(const QString& leftTitle, const QString& rightTitle);
// A row in these columns. The note says why a value will not be written: "禁止导入"
// (barred), "文件中无此参数" (the left side lacks it), "不可写入" (a type that is not written).
QStringList ComparisonRow(const ParameterDifference& difference);
// The window's caption: "参数比较 - N 个参数不同", or "参数比较 - 参数一致" when none differ.
QString ComparisonCaption(int differences);
// The list as text, for the clipboard and the command line: the header and one line per
// difference, columns separated by tabs, each line ended by "\n".
QString ComparisonText(const QVector<ParameterDifference>& differences, const QString& leftTitle,
                       const QString& rightTitle);

// The titles of the two sides.
inline constexpr char16_t kFileSideTitle[] = u"文件值";
inline constexpr char16_t kDriveSideTitle[] = u"驱动器值";
inline constexpr char16_t kFirstFileSideTitle[] = u"文件1值";
inline constexpr char16_t kSecondFileSideTitle[] = u"文件2值";

// A comparison made from the parameter page.
struct ParameterComparisonResult {
    QString leftFile;
    // Empty when the right side is the drive.
    QString rightFile;
    QString leftTitle;
    QString rightTitle;
    QVector<ParameterDifference> differences;

    bool againstDrive() const { return rightFile.isEmpty(); }
};

// A backup file against the drive's RAM: the drive is read with the status window
// ("读取驱动器参数..." and a bar over the parameters); a failed read ends the comparison
// with the box "读取参数失败，参数号: XX" and gives nothing.
std::optional<ParameterComparisonResult> CompareFileWithDrive(DriveLink& link, UserDialogs& dialogs,
                                                              StatusProgress& progress,
                                                              const ParameterList& listed,
                                                              const TNoImportPr& barred,
                                                              const QString& fileName);
// Two backup files.
ParameterComparisonResult CompareFiles(const ParameterList& listed, const TNoImportPr& barred,
                                       const QString& leftFile, const QString& rightFile);

// The outcome of writing chosen differences.
struct DifferenceWriteResult {
    // The user refused (the range question) or a user's value was out of range: nothing
    // was sent.
    bool refused = false;
    // Pr numbers written, in order.
    QVector<uint16_t> written;
    // The first write that failed; nothing after it was sent.
    std::optional<uint16_t> failed;
};

// Writes the left values of the chosen differences into the drive, in order, through the
// parameter page's writer and rules: before anything is sent, values beyond their range
// stop a user with message 30 and ask the administrator once (message 29); a power-up
// parameter goes into the EEPROM images only, any other into RAM and, with the EEPROM
// target, into the images too. Differences that are not writable are skipped. The chain
// stops at the first failed write and reports once; success is reported with the count.
DifferenceWriteResult WriteDifferences(DriveLink& link, UserDialogs& dialogs, bool administrator,
                                       const QVector<ParameterDifference>& chosen,
                                       bool eepromTarget);

}  // namespace tevra
