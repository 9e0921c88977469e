// The DSP register definition file (Source/reg28xx.mit) over arbitrary bytes: at most 2000
// rows, each typed "Uint16", whose address is either refused or a 16-bit number that reads
// back the same; looking the rows up by name and by address finds them or refuses them,
// and never reaches an address a row did not give.

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "debug/RegisterDefinitionFile.h"
#include "debug/RegisterDirectory.h"
#include "debug/RegisterLookup.h"
#include "text/Gbk.h"
#include "text/TextUtil.h"

using namespace tevra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = splitLines(fromGbk(QByteArray::fromRawData(
        reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    const QVector<RegisterRow> rows = parseRegisterDefinitions(lines);
    if (rows.size() > 2000 || rows.size() >= std::max<qsizetype>(lines.size(), 1)) {
        __builtin_trap();
    }
    for (const RegisterRow& row : rows) {
        if (row.TypeName != QStringLiteral("Uint16")) {
            __builtin_trap();
        }
        if (const auto address = parseRegisterAddress(row.Address)) {
            if (parseRegisterAddress(registerAddressText(*address)) != address) {
                __builtin_trap();
            }
        }
    }
    // A few lookups as the debug page and the command line make them: the first and last
    // rows by name, by address and as an array element.
    const QVector<RegisterRow> none;
    for (qsizetype i : {qsizetype(0), rows.size() - 1}) {
        if (i < 0 || i >= rows.size()) {
            continue;
        }
        const RegisterRow& row = rows.at(i);
        const RegisterLookup byName = lookupRegister(none, rows, row.Name);
        if (byName.target) {
            if (parseRegisterAddress(byName.target->row.Address) != byName.target->address) {
                __builtin_trap();
            }
        } else if (byName.error.isEmpty()) {
            __builtin_trap();
        }
        const RegisterLookup byAddress = lookupRegister(none, rows, row.Address);
        const auto address = parseRegisterAddress(row.Address);
        if (address && (!byAddress.target || byAddress.target->address != *address)) {
            __builtin_trap();
        }
        (void)lookupRegister(none, rows, trimText(row.Name) + QStringLiteral("[1]"));
    }
    return 0;
}
