// The INI layer and the reading of parameter backup files (".dpm") over arbitrary bytes.
// The file is written back byte for byte (each line ended by CR LF) and reads the same
// again; every listed key has a value; a key written is read back while the other keys
// keep theirs; a backup's header, note and values are read as an import and a view read
// them. Never a crash, undefined behaviour or a hang.

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "ini/IniFile.h"
#include "parameters/BackupFile.h"
#include "parameters/ParameterFiles.h"
#include "parameters/ParameterValues.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

using namespace tevra;

namespace {

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The sections and keys looked at: the first few of each, enough to reach every rule.
constexpr qsizetype kSections = 4;
constexpr qsizetype kKeys = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniFile file = IniFile::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    const QByteArray written = file.toBytes();
    const IniFile again = IniFile::fromBytes(written);
    check(again.toBytes() == written);
    const QStringList sections = file.sections();
    check(again.sections() == sections);
    for (qsizetype s = 0; s < sections.size() && s < kSections; ++s) {
        const QString& section = sections.at(s);
        check(file.hasSection(section));
        const QStringList keys = file.keys(section);
        for (qsizetype k = 0; k < keys.size() && k < kKeys; ++k) {
            const std::optional<QString> value = file.value(section, keys.at(k));
            check(value.has_value() && again.value(section, keys.at(k)) == value);
            (void)file.readInt(section, keys.at(k), 0);
            (void)file.readFloat(section, keys.at(k), 0.0);
        }
    }

    IniFile edited = file;
    const QString section = sections.isEmpty() ? QStringLiteral("ParaNote") : sections.first();
    const QString key = QStringLiteral("FuzzKey");
    edited.writeString(section, key, QStringLiteral("a value"));
    check(edited.value(section, key) == QStringLiteral("a value"));
    const QStringList keys = file.keys(section);
    for (qsizetype k = 0; k < keys.size() && k < kKeys; ++k) {
        check(equalsNoCase(keys.at(k), key) ||
              edited.value(section, keys.at(k)) == file.value(section, keys.at(k)));
    }
    edited.deleteKey(section, key);

    // A parameter backup: its header and note as the note viewer shows them, and the values
    // of the first parameters as an import and a view take them.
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
