// The encoder parameter file reader over arbitrary bytes: what an import would write is
// either refused as a whole or a list of 16-bit values that never touches the encoder's
// version; written into a new file and read again it gives the same list.

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "ini/IniFile.h"
#include "parameters/BackupFile.h"
#include "parameters/EncoderFile.h"
#include "parameters/ParameterValues.h"

using namespace tevra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniFile file = IniFile::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const BackupFileInfo info = ReadBackupFileInfo(file);
    (void)info.noteLines();
    // The demo encoder's keys, written as the grid writes them and as a file may.
    QStringList keys;
    for (uint32_t pr = 0x190; pr <= 0x1A0; ++pr) {
        keys << PrNumberText(pr);
    }
    keys << QStringLiteral("pr1A1") << QStringLiteral(" 1a2 ") << QStringLiteral("xyz");
    const EncoderImportPlan plan = PlanEncoderImport(file, keys);
    if (!plan.error.isEmpty()) {
        if (!plan.writes.isEmpty()) {
            __builtin_trap();
        }
        return 0;
    }
    for (const auto& [pr, value] : plan.writes) {
        (void)value;
        if (pr == kEncoderVersionPr || pr < 0x190 || pr > 0x1A2) {
            __builtin_trap();
        }
    }
    BackupHeader header;
    header.NoteLines = info.noteLines();
    const IniFile again =
        IniFile::fromBytes(BackupFileBytes(EncoderFileLines(header, plan.writes)));
    QStringList written;
    for (const auto& [pr, value] : plan.writes) {
        written << PrNumberText(pr);
    }
    const EncoderImportPlan back = PlanEncoderImport(again, written);
    if (!back.error.isEmpty() || back.writes != plan.writes) {
        __builtin_trap();
    }
    return 0;
}
