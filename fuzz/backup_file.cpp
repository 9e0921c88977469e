// The reading of parameter backup files (".dpm") over arbitrary bytes: a backup's header
// and note as the note viewers show them, and the values of the first parameters as an
// import and a view take them. Never a crash, undefined behaviour or a hang.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "ini/IniFile.h"
#include "parameters/BackupFile.h"
#include "parameters/ParameterFiles.h"
#include "parameters/ParameterValues.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

using namespace tevra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniFile file = IniFile::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const BackupFileInfo info = ReadBackupFileInfo(file);
    (void)ImportNoteContent(info);
    (void)ViewNoteContent(info, QStringLiteral("fuzz.dpm"), QString());
    const QString values = QStringLiteral("PraVal");
    for (uint32_t pr = 0; pr < 32; ++pr) {
        if (const std::optional<QString> text = file.value(values, PrNumberText(pr))) {
            (void)parseInt32(trimText(*text));
            (void)GridValueText(trimText(*text));
        }
    }
    return 0;
}
