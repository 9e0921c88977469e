// The INI layer over arbitrary bytes. The file is written back byte for byte (each line
// ended by CR LF) and reads the same again; every listed key has a value; a key written is
// read back while the other keys keep theirs. Never a crash, undefined behaviour or a hang.

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "ini/IniFile.h"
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
            // The number readers over every value; the lookups that wrap them once a section.
            (void)parseIntSetting(*value);
            (void)parseDouble(*value);
            if (k == 0) {
                (void)file.readInt(section, keys.at(k), 0);
                (void)file.readFloat(section, keys.at(k), 0.0);
            }
        }
    }

    IniFile edited = file;
    const QString section = sections.isEmpty() ? QStringLiteral("Section") : sections.first();
    const QString key = QStringLiteral("FuzzKey");
    const bool added = !sections.isEmpty() && !file.hasKey(section, key);
    edited.writeString(section, key, QStringLiteral("a value"));
    check(edited.value(section, key) == QStringLiteral("a value"));
    const QStringList keys = file.keys(section);
    for (qsizetype k = 0; k < keys.size() && k < kKeys; ++k) {
        check(equalsNoCase(keys.at(k), key) ||
              edited.value(section, keys.at(k)) == file.value(section, keys.at(k)));
    }
    edited.deleteKey(section, key);
    // A key added and deleted again leaves the file as it was, every line whole.
    check(!added || edited.toBytes() == written);
    for (qsizetype k = 0; added && k < keys.size() && k < kKeys; ++k) {
        check(edited.value(section, keys.at(k)) == file.value(section, keys.at(k)));
    }
    return 0;
}
