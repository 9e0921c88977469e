// The write record reader over arbitrary bytes: every entry it gives is written back as one
// line of eight fields that reads again as the same entry, and filtering by any recorded
// drive keeps only that drive's entries.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "link/WriteRecord.h"
#include "text/Gbk.h"

using namespace tevra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto entries = ParseWriteRecord(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const WriteRecordEntry& e : entries) {
        const QString line = WriteRecordLine(e);
        if (line.count(u'\t') != 7 || line.contains(u'\n') || line.contains(u'\r')) {
            __builtin_trap();
        }
        const auto back = ParseWriteRecordLine(line);
        if (back && WriteRecordLine(*back) != line) {
            __builtin_trap();
        }
    }
    for (const RecordedDrive& d : RecordedDrives(entries)) {
        for (const WriteRecordEntry& e : FilterWriteRecord(entries, d.serialNumber)) {
            if (!d.serialNumber.isEmpty() &&
                e.serialNumber.trimmed().compare(d.serialNumber, Qt::CaseInsensitive) != 0) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
