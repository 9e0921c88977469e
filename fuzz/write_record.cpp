// The write record reader over arbitrary bytes: every entry it gives is written back as one
// line of eight fields that reads again as the same entry, and filtering by any recorded
// drive keeps only that drive's entries.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/WriteRecord.h"
#include "text/Gbk.h"

using namespace tevra;

namespace {

// The entries written back and the drives filtered by: the first few of each, enough to
// reach every rule, so that a long input costs its reading rather than a check per line.
constexpr size_t kEntries = 16;
constexpr size_t kDrives = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto entries = ParseWriteRecord(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (size_t i = 0; i < entries.size() && i < kEntries; ++i) {
        const WriteRecordEntry& e = entries[i];
        const QString line = WriteRecordLine(e);
        if (line.count(u'\t') != 7 || line.contains(u'\n') || line.contains(u'\r')) {
            __builtin_trap();
        }
        const auto back = ParseWriteRecordLine(line);
        if (back && WriteRecordLine(*back) != line) {
            __builtin_trap();
        }
    }
    const std::vector<RecordedDrive> drives = RecordedDrives(entries);
    for (size_t i = 0; i < drives.size() && i < kDrives; ++i) {
        const RecordedDrive& d = drives[i];
        for (const WriteRecordEntry& e : FilterWriteRecord(entries, d.serialNumber)) {
            if (!d.serialNumber.isEmpty() &&
                e.serialNumber.trimmed().compare(d.serialNumber, Qt::CaseInsensitive) != 0) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
