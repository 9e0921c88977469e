#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>
#include <utility>

#include "parameters/BackupFile.h"
#include "parameters/ParameterFiles.h"

namespace tevra {

class IniFile;

// The encoder's version, a read-only parameter: never written, not imported.
inline constexpr uint16_t kEncoderVersionPr = 0x1A0;
// The start address an encoder parameter file records in [ID] ParaStrAdr.
inline constexpr uint32_t kEncoderFileStart = 0x1A0;
inline constexpr char16_t kEncoderFileFilter[] = u"编码器参数文件(*.edp)|*.edp|*.*|*.*";

// The lines of an encoder parameter file (".edp"): the header of a parameter backup with
// an empty line after "LineNum=" and after "BottomSoftDate=", [ID] without "PraLen=" and
// with "ParaStrAdr=1A0" and an empty line, then [PraVal] with "PraLen=" and the number of
// values, and one line per value: the Pr number in hexadecimal, "=", the unsigned value.
QStringList EncoderFileLines(const BackupHeader& header,
                             const QVector<std::pair<uint16_t, uint16_t>>& values);

// Reads the RAM value of each Pr into a new encoder parameter file, after the note editor
// was confirmed. A value is read with ReadWordReported and once more after 10 ms; a second
// failure ends the backup with "通信出错！参数号: XX,参数备份失败！请稍候重试！". The file is
// written (atomically) only when every value was read, so no half backup can be imported.
bool BackupEncoderParameters(ParameterFileContext& ctx, const QString& fileName,
                             const QVector<uint16_t>& prs, const DriveIdentityTexts& identity,
                             const QString& lastConfirmedDriveType, const NoteEditor& editNote);

// What an import of an encoder parameter file writes: for each grid key (column 0, "pr"
// removed, hexadecimal) other than the encoder's version, the [PraVal] value of that key,
// unless it is empty. Every value must be an integer in -32768..65535: otherwise `error`
// names the first that is not, and nothing is to be written.
struct EncoderImportPlan {
    QVector<std::pair<uint16_t, uint16_t>> writes;
    QString error;
};
EncoderImportPlan PlanEncoderImport(const IniFile& file, const QStringList& gridKeys);

// Imports an encoder parameter file into the drive's RAM: the checks of a parameter file
// (note viewer, drive type, ParaStrAdr 1A0, version), then every value is checked before
// the first is written, then each is written with WriteWord. A failed write ends the import
// with a message naming the Pr. True when every value was written.
bool ImportEncoderFile(ParameterFileContext& ctx, const QString& fileName,
                       const QStringList& gridKeys, const DriveIdentityTexts& identity,
                       ConfirmedFileIdentity& confirmed, const NoteViewer& viewNote);

// Config.ini SystemSet/EncoderPraOpenPath and EncoderPraSavePath: the start folders of the
// import and backup dialogs, by default the folder "PraSave" in the program folder.
QString EncoderPraOpenPath(const IniFile& config, const ProgramFolders& folders);
QString EncoderPraSavePath(const IniFile& config, const ProgramFolders& folders);
void StoreEncoderPraOpenPath(IniFile& config, const QString& fileName);
void StoreEncoderPraSavePath(IniFile& config, const QString& fileName);

}  // namespace tevra
